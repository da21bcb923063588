/*
 * Drives ConsoleStartup through its start sequence. The sequence reads a registry suffix from the
 * INI file in the program folder, shows the splash, fetches the user name, loads the settings and
 * takes a running-console lock named by the suffix. The start helper wires the folder, tray and
 * activity hooks, sets the splash wait to zero and calls createWindows before run. initTestCase
 * sets the runtime folder once for the whole run, and init deletes the INI file so each data row
 * begins without one.
 */
#include "common/platform/runninglock.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/ui/configpage.h"
#include "console/shell/ui/consolestartup.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/idssplash.h"
#include "console/shell/ui/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

class TestConsoleStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void registrySuffix_data();
    void registrySuffix();
    void startedEntry_data();
    void startedEntry();
    void settingsLoadAfterTheSuffix();
    void windowStaysHiddenWithATray();
    void windowShownWithoutATray();
    void splashClickEndsTheWait();
    void splashWaitsItsTime();
    void exitEndsTheEventLoop();
    void holdsTheRunningLock();

private:
    // Runs the start with the hooks of the test; trayAvailable answers for the desktop.
    void start(ConsoleStartup &startup, bool trayAvailable = true);

    // The program folder handed to startup through the programFolder hook; the INI file is written
    // here.
    QTemporaryDir m_folder;
    // Used as XDG_RUNTIME_DIR for the whole run and restricted to its owner.
    QTemporaryDir m_runtime;
    // Each activity entry as event|details, filled by the window's addactivity hook and cleared in
    // init.
    QStringList m_activity;
};

void TestConsoleStartup::initTestCase()
{
    // The running-console locks of this test stay away from those of other programs.
    QVERIFY(m_runtime.isValid());
    // The XDG base directory rules ask for a runtime folder that only its owner can use, so the
    // permissions are narrowed before the folder is exported.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestConsoleStartup::init()
{
    // Set before every test function so message boxes are recorded for MessageBox::shown.
    MessageBox::setTestMode(true);
    QVERIFY(m_folder.isValid());
    QFile::remove(m_folder.filePath(QStringLiteral("quorvane.ini")));
    m_activity.clear();
}

void TestConsoleStartup::start(ConsoleStartup &startup, bool trayAvailable)
{
    // A zero wait lets the splash close at once, so run needs no click.
    startup.setSplashWaitMs(0);
    startup.hooks().programFolder = [this] { return m_folder.path() + QLatin1Char('/'); };
    // createWindows comes before run so the window hooks set next are in place when run needs
    // them.
    startup.createWindows();
    TForm1 *window = startup.mainWindow();
    window->hooks().trayAvailable = [trayAvailable] { return trayAvailable; };
    window->hooks().addactivity = [this](const QString &event, const QString &details) {
        m_activity.append(event + QLatin1Char('|') + details);
    };
    startup.run();
}

void TestConsoleStartup::registrySuffix_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no INI file
    QTest::addColumn<QString>("suffix");
    QTest::newRow("no INI file") << QByteArray() << "";
    QTest::newRow("suffix 2") << QByteArray("[Quorvane]\r\nRegistrySuffix=2\r\n") << "2";
    // Section and key names match in any letter case, and spaces around the equals sign are
    // dropped.
    QTest::newRow("names in another case")
        << QByteArray("[quorvane]\nregistrysuffix = Lab\n") << "Lab";
    QTest::newRow("no key") << QByteArray("[Quorvane]\r\nOther=1\r\n") << "";
    // The key only counts inside its own section; the same key elsewhere leaves the suffix empty.
    QTest::newRow("other section") << QByteArray("[Other]\r\nRegistrySuffix=3\r\n") << "";
}

void TestConsoleStartup::registrySuffix()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, suffix);
    if (!ini.isEmpty()) {
        QFile file(m_folder.filePath(QStringLiteral("quorvane.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    ConsoleStartup startup;
    start(startup);
    QCOMPARE(startup.programFolder(), m_folder.path() + QLatin1Char('/'));
    QCOMPARE(startup.registrySuffix(), suffix);
    // The suffix is appended to the fixed key path with no separator: suffix 2 adds a trailing 2,
    // and an empty suffix leaves the base key.
    QCOMPARE(startup.registryKey(), QStringLiteral("Software\\Tallowmere\\Quorvane") + suffix);
    QCOMPARE(startup.mainWindow()->configPage()->registrySuffix(), suffix);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestConsoleStartup::startedEntry_data()
{
    QTest::addColumn<bool>("activityLog");
    QTest::addColumn<bool>("startEvents");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("both on") << true << true << "alice"
                             << QStringList{
                                    QStringLiteral("Quorvane started|Logged in user alice")};
    // With an empty user name the details keep the prefix and its trailing space.
    QTest::newRow("no user name") << true << true << ""
                                  << QStringList{
                                         QStringLiteral("Quorvane started|Logged in user ")};
    // The started entry needs both ActivityLog and ActLogStart; with either one off, nothing is
    // logged.
    QTest::newRow("activity log off") << false << true << "alice" << QStringList();
    QTest::newRow("start events off") << true << false << "alice" << QStringList();
}

void TestConsoleStartup::startedEntry()
{
    QFETCH(bool, activityLog);
    QFETCH(bool, startEvents);
    QFETCH(QString, user);
    QFETCH(QStringList, entries);
    ConsoleStartup startup;
    startup.hooks().userName = [user] { return user; };
    // This hook replaces the real load and just sets the two flags, so the entry depends only on
    // the row.
    startup.hooks().readsettings = [&startup, activityLog, startEvents] {
        startup.mainWindow()->settings().ActivityLog = activityLog;
        startup.mainWindow()->settings().ActLogStart = startEvents;
    };
    start(startup);
    QCOMPARE(m_activity, entries);
    QCOMPARE(startup.userName(), user);
}

void TestConsoleStartup::settingsLoadAfterTheSuffix()
{
    QFile file(m_folder.filePath(QStringLiteral("quorvane.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Quorvane]\r\nRegistrySuffix=7\r\n");
    file.close();
    ConsoleStartup startup;
    QStringList order;
    // Every step appends to order, so the comparison proves the splash comes before the user name
    // and the settings load comes last.
    connect(&startup, &ConsoleStartup::splashShown, this,
            [&order](Tidssplash *) { order.append(QStringLiteral("splash")); });
    startup.hooks().userName = [&order] {
        order.append(QStringLiteral("user"));
        return QStringLiteral("bob");
    };
    startup.hooks().readsettings = [&order, &startup] {
        // The suffix is read at load time, so a 7 here proves the INI file was parsed before
        // readsettings.
        order.append(QStringLiteral("readsettings with suffix ") + startup.registrySuffix());
    };
    start(startup);
    QCOMPARE(order, (QStringList{QStringLiteral("splash"), QStringLiteral("user"),
                                 QStringLiteral("readsettings with suffix 7")}));
    // Created on page 1 with the stopped tray image.
    QCOMPARE(startup.mainWindow()->currentPage(), 1);
    QVERIFY(startup.mainWindow()->tray()->showsStoppedImage());
    // The application must not quit when its last window closes, because the window hides to the
    // tray while the console keeps running.
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Quorvane"));
}

void TestConsoleStartup::windowStaysHiddenWithATray()
{
    ConsoleStartup startup;
    start(startup, true);
    QVERIFY(!startup.mainWindow()->isVisible());
}

void TestConsoleStartup::windowShownWithoutATray()
{
    ConsoleStartup startup;
    start(startup, false);
    QVERIFY(startup.mainWindow()->isVisible());
    // Its close box now minimises instead of hiding.
    QVERIFY(!startup.mainWindow()->close());
    QVERIFY(startup.mainWindow()->isVisible());
}

void TestConsoleStartup::splashClickEndsTheWait()
{
    ConsoleStartup startup;
    // The slot runs while the splash is showing; a click queued 50 ms later has to end a 20 second
    // wait early.
    connect(&startup, &ConsoleStartup::splashShown, this, [](Tidssplash *splash) {
        QVERIFY(splash->isVisible());
        QCOMPARE(splash->size(), QSize(520, 317));
        // The splash is the timer's context object, so the queued click is dropped if the splash
        // is destroyed first.
        QTimer::singleShot(50, splash, [splash] { QTest::mouseClick(splash, Qt::LeftButton); });
    });
    startup.hooks().programFolder = [this] { return m_folder.path() + QLatin1Char('/'); };
    // A long wait means that a splash ignoring the click would break the 5 second bound below.
    startup.setSplashWaitMs(20000);
    QElapsedTimer clock;
    clock.start();
    startup.run();
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(startup.splashWasClicked());
}

void TestConsoleStartup::splashWaitsItsTime()
{
    Tidssplash splash;
    splash.showAndPaint();
    QElapsedTimer clock;
    clock.start();
    // waitForClickOrTimeout returns false when the time runs out without a click.
    QVERIFY(!splash.waitForClickOrTimeout(300));
    QVERIFY(clock.elapsed() > 300);
    QVERIFY(!splash.wasClicked());

    // Timers keep running during the wait.
    bool served = false;
    // A timer firing inside the wait proves that the wait keeps the event loop running instead of
    // sleeping.
    QTimer::singleShot(10, &splash, [&served] { served = true; });
    splash.waitForClickOrTimeout(100);
    QVERIFY(served);
}

void TestConsoleStartup::exitEndsTheEventLoop()
{
    ConsoleStartup startup;
    start(startup);
    // formexit is queued until exec has started, so it runs inside the event loop it has to end.
    QTimer::singleShot(0, startup.mainWindow(), [&startup] { startup.mainWindow()->formexit(); });
    // The failsafe exits with code 1 after 5 seconds, so a formexit that does not end the loop
    // fails the comparison instead of hanging the run.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    bool timedOut = false;
    connect(&failsafe, &QTimer::timeout, this, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    failsafe.start(5000);
    // A result of 0 means the loop ended through formexit, not through the failsafe's 1.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!timedOut);
}

void TestConsoleStartup::holdsTheRunningLock()
{
    QFile file(m_folder.filePath(QStringLiteral("quorvane.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Quorvane]\r\nRegistrySuffix=Lock\r\n");
    file.close();
    // A lock object for the same suffix, used only to ask whether another holder has it.
    RunningConsoleLock other(QStringLiteral("Lock"));
    QVERIFY(!other.isHeldByOther());
    {
        ConsoleStartup startup;
        start(startup);
        QVERIFY(startup.runningLock()->isLocked());
        // The lock is named by the registry suffix: the Lock name is taken, while another name
        // stays free.
        QVERIFY(other.isHeldByOther());
        QVERIFY(!RunningConsoleLock(QStringLiteral("Other")).isHeldByOther());
    }
    // Leaving the block destroys the startup, which has to release the lock.
    QVERIFY(!other.isHeldByOther());
}

QTEST_MAIN(TestConsoleStartup)
#include "tst_consolestartup.moc"
