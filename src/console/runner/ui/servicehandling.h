#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QWidget;

namespace qv {

struct TConsoleSettings;

// The console's handling of the Snort service: installing it at Apply in service mode, removing
// it when service mode is switched off, and setting it to start automatically. The installation
// and the removal show their progress in a console window of their own.
class ServiceHandling : public QObject
{
    Q_OBJECT

public:
    // What the handling asks of the rest of the console; empty hooks do nothing (and a missing
    // serviceModeChecked counts as a checked box).
    struct Hooks
    {
        // Stops the running Snort through the console's start/stop toggle, before its service
        // is removed.
        std::function<void()> stopRunningSnort;
        std::function<void()> shownotapplied;
        std::function<void()> enableapply;
        // Whether the "Snort service mode" box of page 1 is checked.
        std::function<bool()> serviceModeChecked;
    };

    static constexpr int RemovalPause = 5000;

    // settings: the applied settings of the window, which owns the handling and parents its
    // console windows and message boxes.
    ServiceHandling(const TConsoleSettings *settings, QWidget *window);

    Hooks &hooks();

    // Apply's service steps, after the settings were saved: in service mode the service is
    // reinstalled (removed, then installed with the applied command line); then, in every mode,
    // it is set to start automatically (which does nothing when there is no such service).
    void applyservice();
    // Removal and installation of the Snort service with the window's current settings.
    void installsnortservice();
    void uninstsnortservice();
    // The "Snort service mode" box was clicked.
    void servicebuttonclick();

    // Replaces the removal's wait before its console window closes (5000 ms, without serving
    // events, like the console command it stands for); tests make it short.
    void setPause(std::function<void(int milliseconds)> pause);

signals:
    // A service console window closes, with its title and every line it showed.
    void consoleClosed(const QString &title, const QStringList &lines);

private:
    const TConsoleSettings *m_settings;
    QWidget *m_window;
    Hooks m_hooks;
    std::function<void(int)> m_pause;
};

// The service handling installed on the window, nullptr when none is.
ServiceHandling *serviceHandling(QWidget *window);

} // namespace qv
