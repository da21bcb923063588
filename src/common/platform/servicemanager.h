#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The current-state values of a service, as the service functions see them. 0 stands for a
// state that is unknown or a manager or service that cannot be reached.
enum ServiceState : int
{
    ServiceUnknown = 0,
    ServiceStopped = 1,
    ServiceStartPending = 2,
    ServiceStopPending = 3,
    ServiceRunning = 4,
};

// One answer of a status query. A service that makes progress while starting or stopping raises
// its check point and says how long (wait hint, milliseconds) to wait before asking again.
struct ServiceStatus
{
    int state = ServiceUnknown;
    quint32 checkPoint = 0;
    quint32 waitHint = 0;

    bool operator==(const ServiceStatus &) const = default;
};

// What an installed service runs.
struct ServiceDefinition
{
    QString name;        // the service name, e.g. "SnortSvc"
    QString description; // shown by the manager's tools
    QString program;     // absolute path of the executable
    QStringList arguments;
    QString workingFolder;

    bool operator==(const ServiceDefinition &) const = default;
};

// The outcome of installing or removing a service, with the lines that tell the operator what
// happened (shown in the service console windows).
struct ServiceCommandResult
{
    enum Outcome
    {
        Done,
        NotInstalled, // a removal found nothing to remove
        Failed,       // the command could not be carried out
    };

    Outcome outcome = Failed;
    QStringList lines;
};

// The service manager of the machine. Every request is independent and leaves nothing open;
// a request that cannot be carried out is a false result, never an error. The machine name is
// empty for the local machine.
class ServiceManager
{
public:
    virtual ~ServiceManager();

    virtual bool queryStatus(const QString &machine, const QString &name,
                             ServiceStatus &status) = 0;
    // Asks the service to start (no arguments) or to stop; true when the request was accepted.
    virtual bool requestStart(const QString &machine, const QString &name) = 0;
    virtual bool requestStop(const QString &machine, const QString &name) = 0;
    // Sets the service to start automatically with the system; nothing else changes.
    virtual bool setAutoStart(const QString &machine, const QString &name) = 0;
    // Registers the service, replacing an earlier registration of the same name.
    virtual ServiceCommandResult install(const QString &machine,
                                         const ServiceDefinition &definition) = 0;
    // Removes the service's registration (stopping it when it still runs).
    virtual ServiceCommandResult uninstall(const QString &machine, const QString &name) = 0;

    // The manager the service functions use: the system's own, unless a test handed in a double
    // (nullptr gives the system's back).
    static ServiceManager &instance();
    static void setInstance(ServiceManager *manager);
};

} // namespace qv
