#pragma once

#include "servicemanager.h"

namespace qv {

// The service manager on Linux: systemd, driven through `systemctl` (found on PATH, run with
// argument lists, never through a shell). A service name maps to the unit
// "<name in lower case>.service" (SnortSvc -> snortsvc.service); names that are not valid unit
// names are refused. Installing writes that unit into the unit folder and reloads systemd;
// only the local machine is served.
class SystemdServiceManager : public ServiceManager
{
public:
    static constexpr const char *UnitFolderVariable = "QUORVANE_SYSTEMD_UNIT_DIR";
    static constexpr const char *DefaultUnitFolder = "/etc/systemd/system";
    // How long to wait before asking again while a unit is not active: systemd reports no wait
    // hints of its own.
    static constexpr quint32 PollInterval = 250;
    // How long one systemctl call may take.
    static constexpr int CommandTimeout = 30000;

    // An empty folder means QUORVANE_SYSTEMD_UNIT_DIR, or /etc/systemd/system without it.
    explicit SystemdServiceManager(QString unitFolder = {});

    QString unitFolder() const;
    // The unit of a service name, empty for a name that cannot be one.
    static QString unitName(const QString &name);

    bool queryStatus(const QString &machine, const QString &name, ServiceStatus &status) override;
    bool requestStart(const QString &machine, const QString &name) override;
    bool requestStop(const QString &machine, const QString &name) override;
    bool setAutoStart(const QString &machine, const QString &name) override;
    ServiceCommandResult install(const QString &machine,
                                 const ServiceDefinition &definition) override;
    ServiceCommandResult uninstall(const QString &machine, const QString &name) override;

private:
    struct Run
    {
        bool ok = false;
        QString output;
    };
    // Runs systemctl with the arguments; ok when it ran and ended with code 0.
    static Run systemctl(const QStringList &arguments);
    static void addOutput(ServiceCommandResult &result, const QString &output);

    QString m_unitFolder;
};

} // namespace qv
