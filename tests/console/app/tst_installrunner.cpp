/*
 * Drives the Snort runner that installRunner attaches to a main window and its session, using the
 * program prepared by SnortSimSetup. Each test gets a fresh console fixture and runner from init.
 * It starts Snort through the toolbar button, the tray or the session's snortcontrol. It then
 * checks the process id, the control caption, the tray's image and actions, the console windows
 * and the Snort entries of the activity log. Message boxes and file dialogs are read back through
 * their recorded lists.
 */
#include "console/app/installrunner.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/runner/snortrunner.h"
#include "console/runner/ui/consolewindow.h"
#include "console/shell/activitylog.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/mainwindow.h"
#include "support/consolefixture.h"
#include "support/snortsimsetup.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <memory>

using namespace qv;

// The runner installed on a main window: the toolbar, tray and session drive it, its consoles
// show Snort's output, and the console's state follows Snort's.
class TestInstallRunner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonAndTrayStartAndStop();
    void notAppliedIsRefusedBySession();
    void killedSnortIsRestartedAndLogged();
    void killedSnortWithNorestartShowsStopped();
    void snortConsoleWindow_data();
    void snortConsoleWindow();
    void testConsoleWindowShowsTheTestAndClosesWithEnter();
    void testConsoleClosedByItsCloseBox();
    void exitStopsSnort();
    void sessionEndLeavesSnortRunning();
    void executableChooser_data();
    void executableChooser();

private:
    QStringList snortActivities() const;

    // Rebuilt in init for every test and destroyed in cleanup, so no window or session carries
    // over from one test to the next.
    std::unique_ptr<ConsoleFixture> m_console;
    std::unique_ptr<SnortSimSetup> m_snort;
    // Raw pointer returned by installRunner; it is used only while m_console exists.
    SnortRunner *m_runner = nullptr;
};

void TestInstallRunner::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    QVERIFY(m_console->dir.isValid());
    m_snort = std::make_unique<SnortSimSetup>();
    QVERIFY(m_snort->isValid());
    // Dialog records persist across tests, so without this the single-dialog count in
    // executableChooser could include dialogs asked earlier.
    FileDialog::clearAsked();
    m_console->restart();
    // The runner is installed on the window and session only after restart has built them.
    m_runner = installRunner(m_console->window.get(), m_console->session.get());
    QVERIFY(m_runner);
    // Points the window's settings at the simulated Snort; tests then change single settings such
    // as configapplied or Norestart before starting.
    m_snort->applyTo(m_console->window->settings());
}

// The console, with the window and session the runner was installed on, is torn down before the
// Snort setup it was pointed at.
void TestInstallRunner::cleanup()
{
    m_console.reset();
    m_snort.reset();
}

// Collects the details of the log entries whose event is "Snort", in log order, so comparisons
// check both which events were logged and their sequence.
QStringList TestInstallRunner::snortActivities() const
{
    QStringList details;
    for (const ActivityLogEntry &entry : m_console->session->activityLog()->entries())
        if (entry.event == QLatin1String("Snort"))
            details.append(entry.details);
    return details;
}

// The toolbar button starts Snort, the tray's stop action stops it and its start action starts it
// again; after each step the caption, the tray's actions and image and the log must all agree.
void TestInstallRunner::buttonAndTrayStartAndStop()
{
    ConsoleTray *tray = m_console->window->tray();
    QVERIFY(tray->showsStoppedImage());
    m_console->control<QToolButton>("snortcontrolbutton")->click();
    const qint64 pid = m_runner->snortProcessId();
    QVERIFY(pid > 0);
    QCOMPARE(m_console->window->snortControlCaption(), QStringLiteral("&Stop Snort"));
    QVERIFY(m_console->window->snortrunning());
    QVERIFY(!tray->startSnortAction()->isEnabled());
    QVERIFY(tray->stopSnortAction()->isEnabled());
    QVERIFY(!tray->showsStoppedImage());
    QCOMPARE(snortActivities(), QStringList{QStringLiteral("Snort IDS started")});

    tray->stopSnortAction()->trigger();
    QCOMPARE(m_runner->snortProcessId(), 0);
    // Signal 0 sends nothing and only tests whether the process exists, so a non-zero result shows
    // the stopped process is gone.
    QVERIFY(::kill(pid_t(pid), 0) != 0);
    QCOMPARE(m_console->window->snortControlCaption(), QStringLiteral("&Start Snort"));
    QVERIFY(!m_console->window->snortrunning());
    QVERIFY(tray->startSnortAction()->isEnabled());
    QVERIFY(!tray->stopSnortAction()->isEnabled());
    QVERIFY(tray->showsStoppedImage());
    QCOMPARE(snortActivities(), (QStringList{QStringLiteral("Snort IDS started"),
                                             QStringLiteral("Snort IDS stopped")}));

    // Restarting from the tray after a stop must work, and the whole cycle must raise no message
    // box.
    tray->startSnortAction()->trigger();
    QVERIFY(m_runner->snortProcessId() > 0);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestInstallRunner::notAppliedIsRefusedBySession()
{
    // With configapplied false the session refuses to start: no process, and exactly one message
    // box with the refusal text.
    m_console->window->settings().configapplied = false;
    m_console->control<QToolButton>("snortcontrolbutton")->click();
    QCOMPARE(m_runner->snortProcessId(), 0);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text,
             QStringLiteral("Setup a configuration first by clicking on \"Apply\""));
}

// After SIGKILL the runner is polled for up to two one-second waits; checksnortalive answering
// false marks the tick on which the dead process was noticed, and afterwards a new process id, a
// true answer and the running caption show Snort was started again, with the stop logged between
// two starts.
void TestInstallRunner::killedSnortIsRestartedAndLogged()
{
    m_console->session->snortcontrol();
    const qint64 first = m_runner->snortProcessId();
    QCOMPARE(::kill(pid_t(first), SIGKILL), 0);
    bool restarted = false;
    // Example: if the first check after one second already answers false, restarted becomes true
    // and the loop ends after tick 0; if both checks answer true, the test fails.
    for (int tick = 0; tick < 2 && !restarted; ++tick) {
        QTest::qWait(1000);
        restarted = !m_runner->checksnortalive();
    }
    QVERIFY(restarted);
    QVERIFY(m_runner->snortProcessId() != first);
    QVERIFY(m_runner->checksnortalive());
    QCOMPARE(m_console->window->snortControlCaption(), QStringLiteral("&Stop Snort"));
    QVERIFY(!m_console->window->tray()->showsStoppedImage());
    QCOMPARE(snortActivities(),
             (QStringList{QStringLiteral("Snort IDS started"), QStringLiteral("Snort IDS stopped"),
                          QStringLiteral("Snort IDS started")}));
}

void TestInstallRunner::killedSnortWithNorestartShowsStopped()
{
    // With Norestart set the same kill leaves Snort stopped: after one wait the check is false,
    // the process id is 0, every stopped indicator shows and a single stop is logged.
    m_console->window->settings().Norestart = true;
    m_console->session->snortcontrol();
    QCOMPARE(::kill(pid_t(m_runner->snortProcessId()), SIGKILL), 0);
    QTest::qWait(1000);
    QVERIFY(!m_runner->checksnortalive());
    QCOMPARE(m_runner->snortProcessId(), 0);
    QCOMPARE(m_console->window->snortControlCaption(), QStringLiteral("&Start Snort"));
    QVERIFY(!m_console->window->snortrunning());
    QVERIFY(m_console->window->tray()->showsStoppedImage());
    QVERIFY(m_console->window->tray()->startSnortAction()->isEnabled());
    QCOMPARE(snortActivities(), (QStringList{QStringLiteral("Snort IDS started"),
                                             QStringLiteral("Snort IDS stopped")}));
}

// Rows: Noprocess false keeps the console hidden; Noprocess true shows it; adding Minimizeconsole
// shows it minimized, and the no-activation attribute is expected exactly when it is minimized.
void TestInstallRunner::snortConsoleWindow_data()
{
    QTest::addColumn<bool>("noprocess");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("minimized");
    QTest::newRow("hidden") << false << false << false << false;
    QTest::newRow("shown") << true << false << true << false;
    QTest::newRow("minimised") << true << true << true << true;
}

void TestInstallRunner::snortConsoleWindow()
{
    QFETCH(bool, noprocess);
    QFETCH(bool, minimize);
    QFETCH(bool, visible);
    QFETCH(bool, minimized);
    m_console->window->settings().Noprocess = noprocess;
    m_console->window->settings().Minimizeconsole = minimize;
    // The console is found by object name before Snort starts, so the same window is checked
    // before and after.
    auto *console = m_console->window->findChild<ConsoleWindow *>(QStringLiteral("snortconsole"));
    QVERIFY(console);
    m_console->session->snortcontrol();
    QCOMPARE(console->isVisible(), visible);
    QCOMPARE(console->isMinimized(), minimized);
    QCOMPARE(console->testAttribute(Qt::WA_ShowWithoutActivating), minimized);
    // The title is the executable's path in every row.
    QCOMPARE(console->windowTitle(), m_snort->exePath());
    // The output is there whether or not the window shows.
    QTRY_VERIFY(console->text().contains(QStringLiteral("Commencing packet processing")));

    // The caption is set to the stop text before the second snortcontrol call, which must leave
    // the console hidden in every row, including the rows where starting showed it.
    m_console->window->setSnortControlCaption(QStringLiteral("&Stop Snort"));
    m_console->session->snortcontrol();
    QVERIFY(!console->isVisible());
}

// The configuration test button opens the test console, which stays open until Enter is pressed in
// its text; while it is open, the start button is refused with a message and no process.
void TestInstallRunner::testConsoleWindowShowsTheTestAndClosesWithEnter()
{
    auto *console = m_console->window->findChild<ConsoleWindow *>(QStringLiteral("testconsole"));
    QVERIFY(console);
    QVERIFY(!console->isVisible());
    m_console->control<QToolButton>("testconfigbutton")->click();
    QVERIFY(console->isVisible());
    QCOMPARE(console->windowTitle(),
             QStringLiteral("Quorvane Snort console - Press ENTER to close this console"));
    // QTRY_VERIFY polls until the output ends with the exit line, so the header and the success
    // line are checked only on complete output.
    QTRY_VERIFY(console->text().endsWith(QStringLiteral("Snort exiting\n")));
    QVERIFY(console->text().startsWith(QStringLiteral("|> Quorvane test console <|\n")));
    QVERIFY(console->text().contains(
        QStringLiteral("Snort successfully validated the configuration!\n")));

    // Start is refused while the console is open.
    m_console->control<QToolButton>("snortcontrolbutton")->click();
    QCOMPARE(MessageBox::shown().last().text, QStringLiteral("Close the configuration test first"));
    QCOMPARE(m_runner->snortProcessId(), 0);

    // An ordinary key leaves the console open; only Return closes it and clears testconsoleopen.
    QTest::keyClick(console->findChild<QWidget *>(QStringLiteral("consoletext")), Qt::Key_A);
    QVERIFY(m_runner->testconsoleopen());
    QTest::keyClick(console->findChild<QWidget *>(QStringLiteral("consoletext")), Qt::Key_Return);
    QVERIFY(!m_runner->testconsoleopen());
    QVERIFY(!console->isVisible());

    // Once the test console is closed, the same start click succeeds.
    m_console->control<QToolButton>("snortcontrolbutton")->click();
    QVERIFY(m_runner->snortProcessId() > 0);
}

void TestInstallRunner::testConsoleClosedByItsCloseBox()
{
    auto *console = m_console->window->findChild<ConsoleWindow *>(QStringLiteral("testconsole"));
    QVERIFY(console);
    // The signal is emitted directly instead of through the toolbar button; closing the window
    // with close() must clear testconsoleopen just as Enter does.
    emit m_console->window->starttestconfig();
    QVERIFY(m_runner->testconsoleopen());
    QVERIFY(console->isVisible());
    console->close();
    QVERIFY(!console->isVisible());
    QVERIFY(!m_runner->testconsoleopen());
}

void TestInstallRunner::exitStopsSnort()
{
    m_console->session->snortcontrol();
    const qint64 pid = m_runner->snortProcessId();
    // formexit ends the running process, and the log shows its stop after the start.
    m_console->window->formexit();
    QVERIFY(::kill(pid_t(pid), 0) != 0);
    QCOMPARE(snortActivities(), (QStringList{QStringLiteral("Snort IDS started"),
                                             QStringLiteral("Snort IDS stopped")}));
}

void TestInstallRunner::sessionEndLeavesSnortRunning()
{
    m_console->session->snortcontrol();
    const qint64 pid = m_runner->snortProcessId();
    QVERIFY(pid > 0);
    // sessionEnding followed by destroying the whole console must leave the Snort process alive.
    m_console->window->sessionEnding();
    m_console.reset();

    // The process is killed before QVERIFY so it ends whether the check passes or fails; QVERIFY
    // returns from the test on failure and would skip a later kill.
    const bool alive = ::kill(pid_t(pid), 0) == 0;
    ::kill(pid_t(pid), SIGKILL);
    QVERIFY(alive);
}

// '@' stands for the simulated Snort's root and '#' for its executable path. dir is where the
// dialog opens: the folder of the current entry when it exists, empty otherwise. result is the
// edit's text afterwards: the chosen file, or the current entry when the dialog is cancelled or
// names a file that is not there.
void TestInstallRunner::executableChooser_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("dir");

    QTest::newRow("chosen") << QStringLiteral("@/etc/old") << QStringLiteral("#")
                            << QStringLiteral("#") << QStringLiteral("@/etc");
    QTest::newRow("cancelled") << QStringLiteral("@/etc/old") << QString()
                               << QStringLiteral("@/etc/old") << QStringLiteral("@/etc");
    QTest::newRow("chosen file vanished")
        << QStringLiteral("@/etc/old") << QStringLiteral("@/gone/snort")
        << QStringLiteral("@/etc/old") << QStringLiteral("@/etc");
    QTest::newRow("current folder missing")
        << QStringLiteral("@/nowhere/snort") << QStringLiteral("#") << QStringLiteral("#")
        << QString();
    QTest::newRow("nothing entered")
        << QString() << QStringLiteral("#") << QStringLiteral("#") << QString();
}

void TestInstallRunner::executableChooser()
{
    QFETCH(QString, current);
    QFETCH(QString, answer);
    QFETCH(QString, result);
    QFETCH(QString, dir);
    // Takes its argument by value, so replace edits a copy; an empty QString stays empty.
    const auto fill = [this](QString text) {
        return text.replace(QLatin1Char('@'), m_snort->root())
            .replace(QLatin1Char('#'), m_snort->exePath());
    };
    auto *edit = m_console->control<QLineEdit>("snortexeedit");
    edit->setText(fill(current));
    // Apply is disabled first so that its state afterwards shows whether the chooser changed the
    // entry.
    m_console->window->setApplyEnabled(false);
    FileDialog::setNextFileName(fill(answer));
    m_console->control<QToolButton>("setsnortexe")->click();

    QCOMPARE(FileDialog::asked().size(), 1);
    QCOMPARE(FileDialog::asked().first().kind, FileDialog::Kind::Open);
    QCOMPARE(FileDialog::asked().first().title, QStringLiteral("Snort IDS program"));
    QCOMPARE(FileDialog::asked().first().dir, fill(dir));
    QVERIFY(FileDialog::asked().first().filter.startsWith(QStringLiteral("Snort EXE (")));
    QCOMPARE(edit->text(), fill(result));
    // Example: in "chosen" the entry changes from the old path to the executable, so Apply becomes
    // enabled; in "cancelled" the text stays the old path and Apply stays disabled.
    QCOMPARE(m_console->control<QToolButton>("applybutton")->isEnabled(),
             fill(result) != fill(current));
}

QTEST_MAIN(TestInstallRunner)
#include "tst_installrunner.moc"
