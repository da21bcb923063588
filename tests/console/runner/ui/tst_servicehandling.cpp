/*
 * Drives the service control installed on a console main window through Apply, removal and the
 * service check box. Each case checks four things: the calls a scripted service manager records,
 * the consoles reported through consoleClosed, the message boxes shown and the pauses requested.
 * init writes a runnable script under a folder whose name holds a space, rebuilds the window and
 * session, installs the control and swaps its pause for a recorder, so only the test that clears
 * the hook really waits. applySettings fills what Apply reads, and closedConsoles and boxTexts
 * turn the spy and the shown boxes into lists that tests compare whole. One case runs Apply over
 * the systemd back end, with a systemctl script placed first on PATH.
 */
#include "common/platform/systemdservicemanager.h"
#include "console/app/installservicecontrol.h"
#include "console/base/ui/messagebox.h"
#include "console/runner/ui/serviceconsole.h"
#include "console/runner/ui/servicehandling.h"
#include "console/shell/ui/mainwindow.h"
#include "support/consolefixture.h"
#include "support/manualserviceclock.h"
#include "support/scriptedservicemanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace qv;

// The console's handling of the Snort service on a main window and session built on a
// temporary folder, over a scripted service manager.
class TestServiceHandling : public QObject
{
    Q_OBJECT

private slots:
    // Order matters here: the handling is absent until installServiceControl adds it, the spy and
    // the pause hook are set on that very object, and m_pauses is cleared last so only pauses from
    // the test body are counted.
    void init();
    // The spy goes first, while the handling it watches still exists; the handling is a child of
    // the fixture's window and goes with it.
    void cleanup();

    void installedOnTheWindow();
    void applyInServiceModeRemovesInstallsAndSetsAutostart();
    void applyOutsideServiceModeOnlySetsAutostart_data();
    void applyOutsideServiceModeOnlySetsAutostart();
    void firstInstallationFindsNothingToRemove();
    void runningServiceIsStoppedBeforeItIsRemoved();
    void failedInstallationIsReported();
    void failedRemovalIsReportedAndInstallationGoesOn();
    void unsplittableCommandLineIsNotInstalled();
    void serviceBox_data();
    void serviceBox();
    void applyOverSystemdWritesTheUnit();
    void consoleWindowLooksLikeAConsole();
    void removalWaitsFiveSecondsByDefault();

private:
    // One consoleClosed emission: argument 0 is the console's title and argument 1 the lines it
    // showed.
    struct Closed
    {
        QString title;
        QStringList lines;
    };

    // The folder name holds a space, so any command line naming this path must quote it, as
    // applySettings does.
    QString snortExe() const { return m_console->dir.filePath(QStringLiteral("snort bin/snort")); }
    void applySettings(bool serviceMode);
    QList<Closed> closedConsoles() const;
    // Looked up by object name on each call, so it always finds the box of the window built by the
    // last restart.
    QCheckBox *box() const
    {
        return m_console->window->findChild<QCheckBox *>(QStringLiteral("snortservicebox"));
    }
    QStringList boxTexts() const;

    std::unique_ptr<ConsoleFixture> m_console;
    std::unique_ptr<ScriptedServiceManager> m_manager;
    // Not owned here: installedOnTheWindow shows the window is its parent, so the window deletes
    // it.
    ServiceHandling *m_handling = nullptr;
    std::unique_ptr<QSignalSpy> m_closed;
    // Each pause the handling asks for, in milliseconds, recorded instead of waited.
    QList<int> m_pauses;
};

void TestServiceHandling::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    QVERIFY(m_console->dir.isValid());
    // The executable must exist with the owner's execute bit; its content is only a shell line.
    QVERIFY(QDir().mkpath(m_console->dir.filePath(QStringLiteral("snort bin"))));
    QFile exe(snortExe());
    QVERIFY(exe.open(QIODevice::WriteOnly));
    exe.write("#!/bin/sh\n");
    exe.close();
    QVERIFY(exe.setPermissions(exe.permissions() | QFileDevice::ExeOwner));

    m_manager = std::make_unique<ScriptedServiceManager>();
    m_console->restart();
    // A freshly restarted window carries no service handling; only installServiceControl attaches
    // one.
    QVERIFY(serviceHandling(m_console->window.get()) == nullptr);
    m_handling = installServiceControl(m_console->window.get(), m_console->session.get());
    // Pauses are recorded, not slept, so tests finish at once; removalWaitsFiveSecondsByDefault
    // clears this hook to see the real wait.
    m_handling->setPause([this](int milliseconds) { m_pauses << milliseconds; });
    m_closed = std::make_unique<QSignalSpy>(m_handling, &ServiceHandling::consoleClosed);
    m_pauses.clear();
}

void TestServiceHandling::cleanup()
{
    m_closed.reset();
    m_console.reset();
    m_manager.reset();
}

// Sets every field Apply reads, including configapplied, which the check box consults before
// acting.
void TestServiceHandling::applySettings(bool serviceMode)
{
    TConsoleSettings &settings = m_console->window->settings();
    settings.Snortexeedit = snortExe();
    // Both the double-quoted program path and the single-quoted log folder hold spaces; splitting
    // must yield the program plus six arguments with "/var/log/snort logs" kept whole and
    // unquoted.
    settings.Commandline = QLatin1Char('"') + snortExe() +
                           QStringLiteral("\" -c /etc/snort/snort.conf -l '/var/log/snort logs' "
                                          "-i eth0");
    settings.Snortservice = serviceMode;
    settings.configapplied = true;
}

QList<TestServiceHandling::Closed> TestServiceHandling::closedConsoles() const
{
    QList<Closed> closed;
    // Each spy entry is the argument list of one emission, in order.
    for (const QList<QVariant> &arguments : *m_closed)
        closed << Closed{arguments.at(0).toString(), arguments.at(1).toStringList()};
    return closed;
}

QStringList TestServiceHandling::boxTexts() const
{
    QStringList texts;
    for (const MessageBox::Shown &shown : MessageBox::shown())
        texts << shown.text;
    return texts;
}

void TestServiceHandling::installedOnTheWindow()
{
    QCOMPARE(serviceHandling(m_console->window.get()), m_handling);
    QCOMPARE(m_handling->parent(), m_console->window.get());
}

// An existing service is queried, removed, reinstalled and then set to start automatically;
// removal and installation each open one console that reports its lines as it closes.
void TestServiceHandling::applyInServiceModeRemovesInstallsAndSetsAutostart()
{
    m_manager->addService(QStringLiteral("SnortSvc"));
    applySettings(true);
    m_handling->applyservice();

    QCOMPARE(
        m_manager->calls(),
        (QStringList{QStringLiteral("query SnortSvc"), QStringLiteral("uninstall SnortSvc"),
                     QStringLiteral("install SnortSvc"), QStringLiteral("autostart SnortSvc")}));
    const ServiceDefinition definition = m_manager->definition(QStringLiteral("SnortSvc"));
    QCOMPARE(definition.program, snortExe());
    QCOMPARE(definition.arguments,
             (QStringList{QStringLiteral("-c"), QStringLiteral("/etc/snort/snort.conf"),
                          QStringLiteral("-l"), QStringLiteral("/var/log/snort logs"),
                          QStringLiteral("-i"), QStringLiteral("eth0")}));
    QCOMPARE(definition.workingFolder, m_console->dir.filePath(QStringLiteral("snort bin")));
    QVERIFY(m_manager->autoStart(QStringLiteral("SnortSvc")));

    const QList<Closed> closed = closedConsoles();
    QCOMPARE(closed.size(), 2);
    QCOMPARE(closed.at(0).title, QStringLiteral("Quorvane Snort service uninstall"));
    QCOMPARE(closed.at(0).lines,
             (QStringList{QStringLiteral("|> Quorvane Snort service uninstall <|"),
                          QStringLiteral("Please wait while the service is uninstalled"),
                          QStringLiteral("Service SnortSvc removed")}));
    QCOMPARE(closed.at(1).title, QStringLiteral("Quorvane Snort service install"));
    QCOMPARE(closed.at(1).lines,
             (QStringList{QStringLiteral("|> Quorvane Snort service install/update <|"),
                          QStringLiteral("Service SnortSvc installed")}));
    // Exactly one 5000 ms pause, asked for during removal; installation asks for none.
    QCOMPARE(m_pauses, QList<int>{5000});
    QVERIFY(MessageBox::shown().isEmpty());
    // The console windows are gone once the commands have ended.
    QVERIFY(m_console->window->findChildren<ServiceConsole *>().isEmpty());
}

void TestServiceHandling::applyOutsideServiceModeOnlySetsAutostart_data()
{
    QTest::addColumn<bool>("serviceExists");
    QTest::newRow("service left from an earlier mode") << true;
    QTest::newRow("no service") << false;
}

// Outside service mode nothing is queried, removed or installed; the autostart call still runs,
// and autoStart ends up true only when a service was already there.
void TestServiceHandling::applyOutsideServiceModeOnlySetsAutostart()
{
    QFETCH(bool, serviceExists);
    if (serviceExists)
        m_manager->addService(QStringLiteral("SnortSvc"));
    applySettings(false);
    m_handling->applyservice();
    QCOMPARE(m_manager->calls(), QStringList{QStringLiteral("autostart SnortSvc")});
    QCOMPARE(m_manager->autoStart(QStringLiteral("SnortSvc")), serviceExists);
    QVERIFY(m_closed->isEmpty());
    QVERIFY(MessageBox::shown().isEmpty());
}

// With no service present, removal still opens its console, and its last line reports that nothing
// was installed; installation follows as usual.
void TestServiceHandling::firstInstallationFindsNothingToRemove()
{
    applySettings(true);
    m_handling->applyservice();
    QVERIFY(m_manager->exists(QStringLiteral("SnortSvc")));
    QVERIFY(m_manager->autoStart(QStringLiteral("SnortSvc")));
    const QList<Closed> closed = closedConsoles();
    QCOMPARE(closed.size(), 2);
    QCOMPARE(closed.at(0).lines.last(), QStringLiteral("Service SnortSvc is not installed"));
    QVERIFY(MessageBox::shown().isEmpty());
}

// A running service is stopped through the session's start/stop action before removal.
void TestServiceHandling::runningServiceIsStoppedBeforeItIsRemoved()
{
    m_manager->addService(QStringLiteral("SnortSvc"), ServiceRunning);
    applySettings(true);
    // The caption starts as Start so that the handling must change it.
    m_console->window->setSnortControlCaption(QStringLiteral("&Start Snort"));
    QString captionAtToggle;
    // The seam replaces the toggle: it records the caption it sees, marks the service stopped and
    // wipes the call log, so only calls made after the stop remain.
    m_console->session->seams().startOrStopSnort = [&] {
        captionAtToggle = m_console->window->snortControlCaption();
        m_manager->setStatus(QStringLiteral("SnortSvc"), ServiceStatus{ServiceStopped, 0, 0});
        m_manager->clearCalls();
    };
    m_handling->uninstsnortservice();
    // The handling set the caption to Stop before calling the toggle, so the toggle stops the
    // service rather than starting it.
    QCOMPARE(captionAtToggle, QStringLiteral("&Stop Snort"));
    QCOMPARE(m_manager->calls(), QStringList{QStringLiteral("uninstall SnortSvc")});
    QVERIFY(!m_manager->exists(QStringLiteral("SnortSvc")));
}

void TestServiceHandling::failedInstallationIsReported()
{
    m_manager->setInstallFails(true);
    applySettings(true);
    m_handling->applyservice();
    QCOMPARE(boxTexts(), QStringList{QStringLiteral("Error: Snort service not installed")});
    QCOMPARE(closedConsoles().last().lines.last(), QStringLiteral("Cannot install SnortSvc"));
    // Apply's autostart step still runs.
    QCOMPARE(m_manager->calls().last(), QStringLiteral("autostart SnortSvc"));
}

// A failed removal shows its error box but does not stop Apply: the pause, install and autostart
// still follow, and mid(1) skips the leading query.
void TestServiceHandling::failedRemovalIsReportedAndInstallationGoesOn()
{
    m_manager->addService(QStringLiteral("SnortSvc"));
    m_manager->setUninstallFails(true);
    applySettings(true);
    m_handling->applyservice();
    QCOMPARE(boxTexts(), QStringList{QStringLiteral("Error: Snort service not uninstalled")});
    QCOMPARE(m_pauses, QList<int>{5000});
    QCOMPARE(m_manager->calls().mid(1),
             (QStringList{QStringLiteral("uninstall SnortSvc"), QStringLiteral("install SnortSvc"),
                          QStringLiteral("autostart SnortSvc")}));
}

// The added "-l" opens a double quote that never closes, so the line cannot be split and install
// is never called.
void TestServiceHandling::unsplittableCommandLineIsNotInstalled()
{
    applySettings(true);
    m_console->window->settings().Commandline += QStringLiteral(" -l \"/var/log/open");
    m_handling->applyservice();
    QVERIFY(!m_manager->calls().contains(QStringLiteral("install SnortSvc")));
    QCOMPARE(boxTexts(), QStringList{QStringLiteral("Error: Snort service not installed")});
    const Closed install = closedConsoles().last();
    QCOMPARE(install.title, QStringLiteral("Quorvane Snort service install"));
    // The install console shows two lines, the last a non-empty message about the split.
    QCOMPARE(install.lines.size(), 2);
    QVERIFY(!install.lines.last().isEmpty());
}

// applied sets configapplied; checkedBefore is the state before the change; uninstalled and notice
// are the expected removal and message box; byClick picks a mouse click over setChecked.
// Unchecking once applied removes the service, while before any Apply either change only shows the
// notice.
void TestServiceHandling::serviceBox_data()
{
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<bool>("uninstalled");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<bool>("byClick");
    QTest::newRow("unchecked before any Apply") << false << true << false << true << true;
    QTest::newRow("checked before any Apply") << false << false << false << true << true;
    QTest::newRow("unchecked once applied") << true << true << true << false << true;
    QTest::newRow("checked once applied") << true << false << false << false << true;
    // A load or the Snort 1.7 choice sets the box; a change runs the same handler.
    QTest::newRow("set unchecked once applied") << true << true << true << false << false;
    QTest::newRow("set checked once applied") << true << false << false << false << false;
    QTest::newRow("set unchecked before any Apply") << false << true << false << true << false;
}

// The box is first put in checkedBefore, and anything that triggers is wiped from the call log,
// the spy and the shown boxes, so only the change under test is counted.
void TestServiceHandling::serviceBox()
{
    QFETCH(bool, applied);
    QFETCH(bool, checkedBefore);
    QFETCH(bool, uninstalled);
    QFETCH(bool, notice);
    QFETCH(bool, byClick);
    m_manager->addService(QStringLiteral("SnortSvc"));
    box()->setChecked(checkedBefore);
    m_manager->clearCalls();
    m_closed->clear();
    MessageBox::clearShown();
    m_console->window->settings().configapplied = applied;

    if (byClick)
        QTest::mouseClick(box(), Qt::LeftButton);
    else
        box()->setChecked(!checkedBefore);

    // The box keeps the state it was given.
    QCOMPARE(box()->isChecked(), !checkedBefore);
    QCOMPARE(m_manager->exists(QStringLiteral("SnortSvc")), !uninstalled);
    QCOMPARE(m_closed->size(), uninstalled ? 1 : 0);
    QCOMPARE(MessageBox::shown().size(), notice ? 1 : 0);
    if (notice)
        QCOMPARE(MessageBox::shown().first().text,
                 QStringLiteral("Setup a configuration first by clicking on \"Apply\""));
    // Service mode itself changes only at the next Apply.
    QCOMPARE(m_console->window->settings().Snortservice, false);
}

void TestServiceHandling::applyOverSystemdWritesTheUnit()
{
    // The same Apply step over the systemd back end, with a stand-in systemctl that only logs.
    m_manager.reset();
    // One folder goes first on PATH and holds the systemctl script; the other receives unit files
    // through the manager's environment variable.
    QTemporaryDir bin;
    QTemporaryDir units;
    const QString script = bin.filePath(QStringLiteral("systemctl"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script appends its arguments to calls.log beside itself and answers show with
    // LoadState=not-found, so the service counts as absent and no stop or removal is logged.
    file.write("#!/bin/sh\n"
               "printf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/calls.log\"\n"
               "[ \"$1\" = show ] && printf 'LoadState=not-found\\n'\n"
               "exit 0\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);
    qputenv(SystemdServiceManager::UnitFolderVariable, QFile::encodeName(units.path()));
    // Restores PATH and unsets the unit variable on every exit, including an early return from a
    // failed QVERIFY.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", oldPath);
        qunsetenv(SystemdServiceManager::UnitFolderVariable);
    });

    applySettings(true);
    m_handling->applyservice();

    QFile log(bin.filePath(QStringLiteral("calls.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The unit is named snortsvc.service: one state query, a reload once the unit file is written,
    // and enable as the autostart step.
    QCOMPARE(QString::fromUtf8(log.readAll()),
             QStringLiteral("show --property=LoadState,ActiveState snortsvc.service\n"
                            "daemon-reload\n"
                            "enable snortsvc.service\n"));
    QFile unit(units.filePath(QStringLiteral("snortsvc.service")));
    QVERIFY(unit.open(QIODevice::ReadOnly));
    // ExecStart quotes the program and each argument, so the log folder keeps its space as one
    // argument.
    QVERIFY(QString::fromUtf8(unit.readAll())
                .contains(QStringLiteral("\nExecStart=\"%1\" \"-c\" \"/etc/snort/snort.conf\" "
                                         "\"-l\" \"/var/log/snort logs\" \"-i\" \"eth0\"\n")
                              .arg(snortExe())));
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestServiceHandling::consoleWindowLooksLikeAConsole()
{
    m_manager->addService(QStringLiteral("SnortSvc"));
    applySettings(true);
    // The hook runs while the removal console is open, so it inspects that live window: only one
    // console, visible, top-level and titled for uninstall.
    m_handling->setPause([&](int) {
        const auto consoles = m_console->window->findChildren<ServiceConsole *>();
        QCOMPARE(consoles.size(), 1);
        ServiceConsole *console = consoles.first();
        QVERIFY(console->isVisible());
        QVERIFY(console->isWindow());
        QCOMPARE(console->windowTitle(), QStringLiteral("Quorvane Snort service uninstall"));
        const QImage image = console->grab().toImage();
        QVERIFY(!image.isNull());
        // Light text on black, as a console shows it.
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 40), QColor(Qt::black));
    });
    m_handling->uninstsnortservice();
    QCOMPARE(m_closed->size(), 1);
}

void TestServiceHandling::removalWaitsFiveSecondsByDefault()
{
    // An empty hook makes the handling wait RemovalPause itself; the upper bound allows 3000 ms of
    // slack.
    m_handling->setPause({});
    bool timerRan = false;
    // A zero-delay timer that has not fired after the call shows that the wait never runs the
    // event loop.
    QTimer::singleShot(0, this, [&timerRan] { timerRan = true; });
    QElapsedTimer timer;
    timer.start();
    m_handling->uninstsnortservice();
    QVERIFY(timer.elapsed() >= ServiceHandling::RemovalPause);
    QVERIFY(timer.elapsed() < ServiceHandling::RemovalPause + 3000);
    // The wait serves no events.
    QVERIFY(!timerRan);
    QCOMPARE(m_closed->size(), 1);
}

// A full QApplication is needed, since the tests click the box, show console windows and grab
// their images.
QTEST_MAIN(TestServiceHandling)
#include "tst_servicehandling.moc"
