#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace qv {

class RunningConsoleLock;
class TForm1;
class Tidssplash;

// The console's start, from the application title to the first idle moment in the tray. It
// creates the windows, shows the splash, finds the registry suffix and the user name, loads the
// settings and records the start; the caller then runs the event loop.
class ConsoleStartup : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The program folder, with a trailing separator.
        std::function<QString()> programFolder;
        // The desktop log-on name; empty when it cannot be read.
        std::function<QString()> userName;
        // Loads the settings into the main window and its pages.
        std::function<void()> readsettings;
    };

    static QString baseRegistryKey();

    explicit ConsoleStartup(QObject *parent = nullptr);
    ~ConsoleStartup() override;

    Hooks &hooks();
    void setSplashWaitMs(int milliseconds);

    // Sets the application up and creates the windows; the rest of the console connects to the
    // main window between this and run(). run() calls it when it has not run yet.
    void createWindows();
    // Runs the remaining start-up steps. Afterwards the main window waits hidden in the tray, or
    // shown when the desktop has no notification area.
    void run();

    // A termination signal: every open dialog is closed unanswered and the console ends through
    // the Exit path, during the start or afterwards.
    void endFromSignal();

    TForm1 *mainWindow() const;
    QString programFolder() const;
    QString registrySuffix() const;
    // "Software\Tallowmere\Quorvane" followed directly by the suffix.
    QString registryKey() const;
    QString userName() const;
    bool splashWasClicked() const;
    // The lock that tells the setup tool this console runs, held from the start to the end.
    RunningConsoleLock *runningLock() const;

signals:
    // The splash is on screen and the wait begins.
    void splashShown(qv::Tidssplash *splash);

private:
    void showSplash();
    void readRegistrySuffix();

    Hooks m_hooks;
    int m_splashWaitMs;
    std::unique_ptr<TForm1> m_window;
    std::unique_ptr<RunningConsoleLock> m_runningLock;
    QString m_programFolder;
    QString m_registrySuffix;
    QString m_userName;
    bool m_splashClicked = false;
};

} // namespace qv
