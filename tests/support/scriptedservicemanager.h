#pragma once

#include "common/platform/servicemanager.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace qv {

// A service manager that tests script: which services exist, the status answers after a start
// or stop request (states, check points, wait hints), which requests are refused. Every request
// is recorded as "<request> <name>" (query, start, stop, autostart, install, uninstall).
// While it lives it is the manager of the service functions.
class ScriptedServiceManager : public ServiceManager
{
public:
    // The status of the n-th query (from 0) after a start or stop request.
    using Script = std::function<ServiceStatus(int query)>;

    ScriptedServiceManager();
    ~ScriptedServiceManager() override;

    // A script that answers the given statuses in order and then repeats the last.
    static Script steps(QList<ServiceStatus> statuses);
    // A service that keeps reporting the pending state with a check point raised at every query.
    static Script neverSettles(int pendingState, quint32 waitHint);

    void addService(const QString &name, int state = ServiceStopped);
    void removeService(const QString &name);
    bool exists(const QString &name) const;
    // The status the service reports when no script runs.
    void setStatus(const QString &name, const ServiceStatus &status);
    // Replaces the default answers: a start ends at once in the running state, a stop in the
    // stopped state.
    void setStartScript(const QString &name, Script script);
    void setStopScript(const QString &name, Script script);
    // From the given query on (after the last start or stop request), queries fail.
    void failQueriesFrom(const QString &name, int query);

    void setRefuseStart(bool refuse);
    void setRefuseStop(bool refuse);
    // Installations fail as if the registration could not be written.
    void setInstallFails(bool fails);
    // Removals fail as if the registration could not be removed.
    void setUninstallFails(bool fails);

    bool autoStart(const QString &name) const;
    // The definition of the last installation of the service.
    ServiceDefinition definition(const QString &name) const;
    QStringList calls() const;
    void clearCalls();
    // A hook run at every request, after it was recorded (e.g. to move a clock).
    void setOnCall(std::function<void(const QString &call)> onCall);

    bool queryStatus(const QString &machine, const QString &name, ServiceStatus &status) override;
    bool requestStart(const QString &machine, const QString &name) override;
    bool requestStop(const QString &machine, const QString &name) override;
    bool setAutoStart(const QString &machine, const QString &name) override;
    ServiceCommandResult install(const QString &machine,
                                 const ServiceDefinition &definition) override;
    ServiceCommandResult uninstall(const QString &machine, const QString &name) override;

private:
    struct Service
    {
        ServiceStatus status;
        Script startScript;
        Script stopScript;
        Script running; // the script of the last request, until it settles
        int queries = 0;
        int failFrom = -1;
        bool autoStart = false;
        ServiceDefinition definition;
    };

    Service *find(const QString &name);
    const Service *find(const QString &name) const;
    void record(const QString &request, const QString &name);

    QHash<QString, Service> m_services;
    QStringList m_calls;
    std::function<void(const QString &)> m_onCall;
    bool m_refuseStart = false;
    bool m_refuseStop = false;
    bool m_installFails = false;
    bool m_uninstallFails = false;
};

} // namespace qv
