#pragma once

#include "common/platform/servicemanager.h"
#include "setup/bundlefolder.h"
#include "setup/setuprecord.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

class SettingsTree;

inline constexpr const char *ConsoleRunningMessage =
    "Close Quorvane by right-clicking on the tray-icon and then on \"Exit\"";
inline constexpr const char *ServicesStoppedMessage =
    "Note: Marshlight services were temporary stopped for configuration";
inline constexpr const char *SnortServiceFailedMessage = "Error: Snort service not installed";
inline constexpr const char *SetupDoneMessage = "Installation done! May the packets be with you..";
inline constexpr const char *SnortServiceConsoleLine =
    "|> Marshlight Snort service install/update <|";

// One press of "Setup": the checks, the bundle answers, the bundle's services stopped, the eight
// configuration files, the console's settings, the services installed and started, the console's
// log-on start, the Snort service, and finally the console. Every stop ends the run at once and
// leaves what was already done. Services go through the shared service functions and the waits
// through the service clock, so tests script both.
class SetupRun
{
public:
    struct Seams
    {
        std::function<void(const QString &text)> information;
        std::function<void(int value)> progress;
        // The console holds its running lock.
        std::function<bool()> consoleRunning;
        // A line for the Snort service installation's console window; an empty line closes it.
        std::function<void(const QString &line)> serviceConsole;
        // Registers the console to start with the desktop session.
        std::function<bool(const QString &program, QString *error)> enableAutostart;
        // Starts the console program on its own.
        std::function<void(const QString &program)> startConsole;
    };

    // The waits of a run, in milliseconds: after each service installation, before the services
    // are started, after the Snort service installation.
    static constexpr int AfterInstallWait = 5000;
    static constexpr int BeforeStartWait = 3000;
    static constexpr int AfterSnortServiceWait = 4000;

    // adapterNames: the capture devices as listed in the window; the interface number counts in
    // this list.
    SetupRun(BundleFolder folder, SettingsTree &tree, QStringList adapterNames, Seams seams);

    // True when the run went through to the end (the window then closes).
    bool run(const SetupRecord &record);

private:
    bool stop(const QString &message);
    bool save();
    void stopRunningServices();
    void installService(const ServiceDefinition &definition);
    void installsnortservice(const QString &interfaceName);

    BundleFolder m_folder;
    SettingsTree &m_tree;
    QStringList m_adapterNames;
    Seams m_seams;
};

} // namespace qv
