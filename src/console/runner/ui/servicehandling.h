#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

namespace qv {

class ConsoleSession;
class TForm1;

// The console's handling of the Snort service: installing it at Apply in service mode, removing
// it when service mode is switched off, and setting it to start automatically. The installation
// and the removal show their progress in a console window of their own.
class ServiceHandling : public QObject
{
    Q_OBJECT

public:
    static constexpr int RemovalPause = 5000;

    ServiceHandling(TForm1 *window, ConsoleSession *session);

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
    TForm1 *m_window;
    ConsoleSession *m_session;
    std::function<void(int)> m_pause;
};

// Creates the service handling for the window and connects the page 1 box "Snort service mode"
// to it.
ServiceHandling *installServiceControl(TForm1 *window, ConsoleSession *session);
// The service handling installed on the window, nullptr when none is.
ServiceHandling *serviceHandling(TForm1 *window);

} // namespace qv
