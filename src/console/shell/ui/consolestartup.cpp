/*
 * Runs the console's start-up sequence on top of the main window. The program folder, the user
 * name and the settings load come from replaceable Hooks. createWindows sets application-wide
 * behaviour, builds the main window and ties both its end and the desktop session's end to the
 * application. run then shows the splash, reads the registry suffix, takes the running lock, reads
 * the user name and settings, and records the start. run reaches the suffix through the window's
 * configuration page, so the window must exist first, and run creates it when it does not.
 */
#include "consolestartup.h"

#include "common/platform/programfolder.h"
#include "common/platform/runninglock.h"
#include "common/platform/username.h"
#include "configpage.h"
#include "console/shell/inisuffix.h"
#include "console/shell/settingsstore.h"
#include "consoletray.h"
#include "idssplash.h"
#include "mainwindow.h"

#include <QApplication>
#include <QSessionManager>
#include <QSystemTrayIcon>

namespace qv {

QString ConsoleStartup::baseRegistryKey()
{
    return SettingsStore::productKey();
}

ConsoleStartup::ConsoleStartup(QObject *parent)
    : QObject(parent), m_splashWaitMs(Tidssplash::DefaultWaitMs)
{
    // The default hook only warns when the folder cannot be found, and still returns whatever it
    // got, which may be empty.
    m_hooks.programFolder = [] {
        QString error;
        const QString folder = qv::programFolder(&error);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return folder;
    };
    m_hooks.userName = [] { return qv::userName(); };
}

ConsoleStartup::~ConsoleStartup() = default;

ConsoleStartup::Hooks &ConsoleStartup::hooks()
{
    return m_hooks;
}

void ConsoleStartup::setSplashWaitMs(int milliseconds)
{
    m_splashWaitMs = milliseconds;
}

void ConsoleStartup::run()
{
    if (!m_window)
        createWindows();
    showSplash();
    readRegistrySuffix();
    if (m_hooks.userName)
        m_userName = m_hooks.userName().left(256);
    if (m_hooks.readsettings)
        m_hooks.readsettings();

    const TConsoleSettings &settings = m_window->settings();
    // The start is recorded only when both activity logging and start logging are on and an
    // activity hook is installed. It is read after readsettings, so it sees the loaded values.
    if (settings.ActivityLog && settings.ActLogStart && m_window->hooks().addactivity)
        m_window->hooks().addactivity(QStringLiteral("Quorvane started"),
                                      QStringLiteral("Logged in user ") + m_userName);

    // Without a notification area the window is the only way back to the console.
    if (!m_window->trayAvailable())
        m_window->showFromTray();
}

RunningConsoleLock *ConsoleStartup::runningLock() const
{
    return m_runningLock.get();
}

TForm1 *ConsoleStartup::mainWindow() const
{
    return m_window.get();
}

QString ConsoleStartup::programFolder() const
{
    return m_programFolder;
}

QString ConsoleStartup::registrySuffix() const
{
    return m_registrySuffix;
}

QString ConsoleStartup::registryKey() const
{
    // The suffix is appended without a separator, so an empty suffix gives the base key itself.
    return baseRegistryKey() + m_registrySuffix;
}

QString ConsoleStartup::userName() const
{
    return m_userName;
}

bool ConsoleStartup::splashWasClicked() const
{
    return m_splashClicked;
}

void ConsoleStartup::createWindows()
{
    // A second call changes nothing, which lets run call it whenever no window exists.
    if (m_window)
        return;
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    // The console lives in the tray: closing its last visible window must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    m_programFolder = m_hooks.programFolder ? m_hooks.programFolder() : QString();
    m_window = std::make_unique<TForm1>();
    TForm1 *window = m_window.get();
    // The queued connection makes quit run from the event loop, after the handlers of ended have
    // returned.
    connect(window, &TForm1::ended, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // A commit-data request from the desktop session sends the window down its session-ending
    // path.
    connect(qApp, &QGuiApplication::commitDataRequest, window,
            [window](QSessionManager &) { window->sessionEnding(); });
    window->tray()->trayIcon()->show();
}

void ConsoleStartup::showSplash()
{
    auto splash = std::make_unique<Tidssplash>();
    splash->showAndPaint();
    emit splashShown(splash.get());
    // This blocks until a click or until m_splashWaitMs passes. The splash is destroyed when the
    // method returns.
    m_splashClicked = splash->waitForClickOrTimeout(m_splashWaitMs);
}

void ConsoleStartup::readRegistrySuffix()
{
    m_registrySuffix = readinisuffix(m_programFolder);
    // The suffix reaches the configuration page here, which is why run needs the window first.
    m_window->configPage()->setRegistrySuffix(m_registrySuffix);

    // Tells the setup tool that this console runs.
    m_runningLock = std::make_unique<RunningConsoleLock>(m_registrySuffix);
    // A failed lock only produces a warning, and start-up continues.
    if (!m_runningLock->tryLock())
        qWarning("%s", qPrintable(m_runningLock->errorString()));
}

} // namespace qv
