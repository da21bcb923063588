/*
 * Drives SnortRunner against a simulated Snort (snortsim, prepared by SnortSimSetup) and checks
 * what it does through a FakeConsole whose lambdas are installed as the runner's hooks. init
 * builds a fresh simulator, settings, fake console and runner for every test function, and cleanup
 * tears them down runner first. snortcontrol is a toggle that reads the caption through a hook, so
 * tests set the caption to pick start or stop. The tests cover process mode (start, stop, restarts
 * from checksnortalive after kills or early exits), service mode through scripted service hooks,
 * and the test console for configuration tests. Real processes are probed with POSIX calls and
 * /proc, so the test assumes a Linux system.
 */
#include "common/platform/consoleprocess.h"
#include "console/runner/snortrunner.h"
#include "support/snortsimsetup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace qv;

namespace {

// Marker appended to boxes when the shownotapplied hook fires, so a refusal for an unapplied
// configuration can be compared like any message text.
const QString NotApplied = QStringLiteral("shownotapplied");

// What the runner did to the window and the other parts of the console.
struct FakeConsole
{
    // snortcontrol reads this through snortControlCaption to decide whether to start or stop, so
    // it must start as StartCaption.
    QString caption = SnortRunner::StartCaption;
    // One entry per showSnortRunning call in order, e.g. {true, false} after a start and a stop.
    QList<bool> shownRunning;
    bool snortrunning = false;
    QList<int> trayIcons;
    // Holds both the shownotapplied marker and information texts in one list, so tests can check
    // their relative order.
    QStringList boxes;
    QStringList configErrors;
    QStringList activities;
    int enableapplyCalls = 0;
    int lastcountClears = 0;
    int snapshots = 0;
    bool detection = false;
    QList<bool> rotationTimer;
    bool testMail = false;
    bool soundTest = false;
    // The scripted service "SnortSvc".
    bool serviceRunning = false;
    // These script the service: a start sets serviceRunning to serviceStarts, and a stop sets it
    // to the opposite of serviceStops, so a failed stop leaves the service running.
    bool serviceStarts = true;
    bool serviceStops = true;
    // Logs "running X", "start X" and "stop X" in call order, which lets tests check which service
    // calls the runner made.
    QStringList serviceCalls;

    // Every lambda captures this, so the FakeConsole must keep its address while the runner lives;
    // init assigns into the member m_console instead of replacing it, and then wires it again.
    void wire(SnortRunner::Hooks &hooks)
    {
        hooks.snortControlCaption = [this] { return caption; };
        hooks.setSnortControlCaption = [this](const QString &text) { caption = text; };
        // Also flips the caption, as the real button text would follow the state, so the next
        // snortcontrol call toggles the other way.
        hooks.showSnortRunning = [this](bool running) {
            shownRunning.append(running);
            caption = running ? SnortRunner::StopCaption : SnortRunner::StartCaption;
        };
        hooks.setSnortrunning = [this](bool running) { snortrunning = running; };
        hooks.settrayicon = [this](int state) { trayIcons.append(state); };
        hooks.shownotapplied = [this] { boxes.append(NotApplied); };
        hooks.enableapply = [this] { ++enableapplyCalls; };
        hooks.information = [this](const QString &text) { boxes.append(text); };
        hooks.addconfigerror = [this](const QString &text) { configErrors.append(text); };
        hooks.addactivity = [this](const QString &event, const QString &details) {
            activities.append(event + QLatin1Char('|') + details);
        };
        hooks.servicerunning = [this](const QString &name) {
            serviceCalls.append(QStringLiteral("running ") + name);
            return serviceRunning;
        };
        hooks.servicestart = [this](const QString &name) {
            serviceCalls.append(QStringLiteral("start ") + name);
            serviceRunning = serviceStarts;
            return serviceStarts;
        };
        hooks.servicestop = [this](const QString &name) {
            serviceCalls.append(QStringLiteral("stop ") + name);
            serviceRunning = !serviceStops;
            return serviceStops;
        };
        hooks.clearLastcount = [this] { ++lastcountClears; };
        hooks.snapshotlogfiles = [this] { ++snapshots; };
        hooks.setDetectionEnabled = [this](bool on) { detection = on; };
        hooks.testMailSending = [this] { return testMail; };
        hooks.soundTestRunning = [this] { return soundTest; };
        hooks.setRotationTimerEnabled = [this](bool on) { rotationTimer.append(on); };
    }
};

// Signal 0 sends nothing and only checks whether the process exists; the pid > 0 guard matters
// because kill with 0 or a negative pid addresses process groups instead of a single process.
bool processExists(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Activity entries in the "event|details" form built by the addactivity hook.
const QString Started = QStringLiteral("Snort|Snort IDS started");
const QString Stopped = QStringLiteral("Snort|Snort IDS stopped");

} // namespace

// Starting, stopping, watching and testing Snort, with snortsim as Snort.
class TestSnortRunner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toggleRefusals_data();
    void toggleRefusals();
    void startAndStopInProcessMode();
    void snortActivityOnlyWithBothSwitches_data();
    void snortActivityOnlyWithBothSwitches();
    void noDetectionModeLeavesTheTickDisarmed();
    void executablePathWithBlanks();
    void consoleDisplayFollowsTheSettings_data();
    void consoleDisplayFollowsTheSettings();
    void priorityClassReachesSnort();
    void outputReachesTheConsole();
    void startFailures_data();
    void startFailures();
    void killedSnortIsRestartedWithinTwoTicks();
    void killedSnortWithNorestartStopsWatching();
    void snortDyingAtEveryStartIsGivenUpAfterThreeTries();
    void snortEndingLateIsRestartedEveryTime();
    void aliveSnortNeedsNothing();
    void forcedStartReplacesAHeldProcess();
    void stopsnortRecordsOnlyARealStop();
    void serviceStart_data();
    void serviceStart();
    void serviceStop_data();
    void serviceStop();
    void serviceDeathRestartsOrStops_data();
    void serviceDeathRestartsOrStops();
    void testConsoleShowsTheConfigurationTest_data();
    void testConsoleShowsTheConfigurationTest();
    void testConsoleRefusals();
    void testConsolePausesTheRotation();
    void testConsoleWithAMissingProgram();
    void testConsoleEndsASnortThatStillRuns();

private:
    // Both helpers force the caption first, so snortcontrol takes the wanted branch whatever the
    // earlier state was; start can therefore be called while Snort already runs.
    void start();
    void stop();

    std::unique_ptr<SnortSimSetup> m_snort;
    TConsoleSettings m_settings;
    FakeConsole m_console;
    std::unique_ptr<SnortRunner> m_runner;
};

// The simulator must exist before the settings are filled from it, and the runner is built on
// m_settings, which tests change later and which it reads when it acts (see
// noDetectionModeLeavesTheTickDisarmed).
void TestSnortRunner::init()
{
    m_snort = std::make_unique<SnortSimSetup>();
    QVERIFY(m_snort->isValid());
    m_settings = TConsoleSettings();
    m_snort->applyTo(m_settings);
    m_console = FakeConsole();
    m_runner = std::make_unique<SnortRunner>(&m_settings);
    m_console.wire(m_runner->hooks());
}

void TestSnortRunner::cleanup()
{
    // The runner is destroyed before the simulator setup it was started from.
    m_runner.reset();
    m_snort.reset();
}

void TestSnortRunner::start()
{
    m_console.caption = SnortRunner::StartCaption;
    m_runner->snortcontrol();
    QVERIFY(m_runner->snortrunning());
    QVERIFY(processExists(m_runner->snortProcessId()));
}

void TestSnortRunner::stop()
{
    m_console.caption = SnortRunner::StopCaption;
    m_runner->snortcontrol();
    QVERIFY(!m_runner->snortrunning());
}

// Each row names a busy state and the single box that both a start and a stop must show instead of
// acting.
void TestSnortRunner::toggleRefusals_data()
{
    QTest::addColumn<QString>("busy");
    QTest::addColumn<QString>("box");

    QTest::newRow("not applied") << QStringLiteral("notapplied") << NotApplied;
    QTest::newRow("test console open")
        << QStringLiteral("testconsole") << QStringLiteral("Close the configuration test first");
    QTest::newRow("test mail") << QStringLiteral("testmail")
                               << QStringLiteral("You are sending a test mail... please wait or "
                                                 "cancel the transfer!");
    QTest::newRow("sound test") << QStringLiteral("soundtest")
                                << QStringLiteral("Sound test is still running... stop it first");
}

void TestSnortRunner::toggleRefusals()
{
    QFETCH(QString, busy);
    QFETCH(QString, box);
    // Only the not-applied case changes the settings; test mail and sound test are reported
    // through the fake hooks.
    if (busy == QLatin1String("notapplied"))
        m_settings.configapplied = false;
    m_console.testMail = busy == QLatin1String("testmail");
    m_console.soundTest = busy == QLatin1String("soundtest");
    // An open test console is itself a reason to refuse.
    if (busy == QLatin1String("testconsole")) {
        m_runner->starttestconfig();
        QVERIFY(m_runner->testconsoleopen());
    }
    // Boxes from opening the test console are dropped, so only those from the toggles are counted.
    m_console.boxes.clear();

    // Both captions are tried because the refusal applies to starting and stopping alike; takeLast
    // plus the isEmpty check below prove there is exactly one box per call and that the caption
    // stays as it was.
    for (const QString &caption : {SnortRunner::StartCaption, SnortRunner::StopCaption}) {
        m_console.caption = caption;
        m_runner->snortcontrol();
        QCOMPARE(m_console.boxes.takeLast(), box);
        QCOMPARE(m_console.caption, caption);
    }
    QVERIFY(m_console.boxes.isEmpty());
    // enableapply is called once per refused toggle only for the unapplied configuration, hence 2
    // for two calls and 0 otherwise.
    QCOMPARE(m_console.enableapplyCalls, busy == QLatin1String("notapplied") ? 2 : 0);
    QCOMPARE(m_runner->snortProcessId(), 0);
    QVERIFY(!m_runner->snortrunning());
    QCOMPARE(m_console.lastcountClears, 0);
    QVERIFY(m_console.trayIcons.isEmpty());
    QVERIFY(m_console.activities.isEmpty());
}

void TestSnortRunner::startAndStopInProcessMode()
{
    // Checks the full effect of one start and one stop in process mode, hook by hook.
    QSignalSpy started(m_runner.get(), &SnortRunner::snortProcessStarted);
    QSignalSpy released(m_runner.get(), &SnortRunner::snortProcessReleased);
    start();
    const qint64 pid = m_runner->snortProcessId();
    QCOMPARE(m_console.caption, SnortRunner::StopCaption);
    QCOMPARE(m_console.shownRunning, QList<bool>{true});
    QVERIFY(m_console.snortrunning);
    QCOMPARE(m_console.trayIcons, QList<int>{7});
    QCOMPARE(m_console.activities, QStringList{Started});
    QCOMPARE(m_console.lastcountClears, 1);
    QCOMPARE(m_console.snapshots, 1);
    QVERIFY(m_console.detection);
    QVERIFY(m_console.configErrors.isEmpty());
    QCOMPARE(started.size(), 1);
    // The first argument of snortProcessStarted is the pid the runner reports.
    QCOMPARE(started.first().first().toLongLong(), pid);
    // Snort works in the folder of its executable.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).canonicalFilePath(),
             QFileInfo(QFileInfo(m_snort->exePath()).absolutePath()).canonicalFilePath());
    // checksnortalive returns true while the process it watches still exists.
    QVERIFY(m_runner->checksnortalive());

    stop();
    // The stop ends the process itself, not just the runner's hold on it.
    QVERIFY(!processExists(pid));
    QCOMPARE(m_runner->snortProcessId(), 0);
    QCOMPARE(m_console.caption, SnortRunner::StartCaption);
    QCOMPARE(m_console.shownRunning, (QList<bool>{true, false}));
    QVERIFY(!m_console.snortrunning);
    QCOMPARE(m_console.trayIcons, (QList<int>{7, 8}));
    QCOMPARE(m_console.activities, (QStringList{Started, Stopped}));
    QVERIFY(!m_console.detection);
    QCOMPARE(released.size(), 1);

    // A second stop finds nothing to stop and records nothing.
    stop();
    QCOMPARE(m_console.activities, (QStringList{Started, Stopped}));
}

void TestSnortRunner::snortActivityOnlyWithBothSwitches_data()
{
    QTest::addColumn<bool>("activityLog");
    QTest::addColumn<bool>("actLogSnort");
    QTest::newRow("both") << true << true;
    QTest::newRow("log off") << false << true;
    QTest::newRow("snort events off") << true << false;
    QTest::newRow("neither") << false << false;
}

void TestSnortRunner::snortActivityOnlyWithBothSwitches()
{
    QFETCH(bool, activityLog);
    QFETCH(bool, actLogSnort);
    // Snort start and stop entries are written only when both ActivityLog and ActLogSnort are on,
    // so three of the four rows expect an empty list.
    m_settings.ActivityLog = activityLog;
    m_settings.ActLogSnort = actLogSnort;
    start();
    stop();
    QCOMPARE(m_console.activities,
             (activityLog && actLogSnort ? QStringList{Started, Stopped} : QStringList()));
}

void TestSnortRunner::noDetectionModeLeavesTheTickDisarmed()
{
    // With neither Logtodir nor Logistodb set, Snort still starts but no log snapshot is taken and
    // detection stays off; setting Logistodb between stop and start shows that the settings are
    // read at start time.
    m_settings.Logtodir = false;
    m_settings.Logistodb = false;
    start();
    QCOMPARE(m_console.snapshots, 0);
    QVERIFY(!m_console.detection);
    m_settings.Logistodb = true;
    stop();
    start();
    QCOMPARE(m_console.snapshots, 1);
    QVERIFY(m_console.detection);
}

void TestSnortRunner::executablePathWithBlanks()
{
    // The runner is dropped before the simulator is rebuilt in a folder whose name has blanks, and
    // a new runner is built and wired on the same settings.
    m_runner.reset();
    m_snort = std::make_unique<SnortSimSetup>(QStringLiteral("Snort Program Files"));
    QVERIFY(m_snort->isValid());
    m_snort->applyTo(m_settings);
    m_runner = std::make_unique<SnortRunner>(&m_settings);
    m_console.wire(m_runner->hooks());
    // The closing quote right after the program name shows the path is quoted in the command line.
    QVERIFY(m_settings.Commandline.contains(QStringLiteral("Snort Program Files/snortsim\"")));
    start();
    QVERIFY(m_console.configErrors.isEmpty());
    QVERIFY(m_runner->checksnortalive());
}

void TestSnortRunner::consoleDisplayFollowsTheSettings_data()
{
    // With Noprocess false the console is hidden whatever Minimizeconsole says; with it true,
    // Minimizeconsole chooses between shown and shown minimised without activation.
    QTest::addColumn<bool>("noprocess");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<ConsoleDisplay>("display");
    QTest::newRow("console off") << false << false << ConsoleDisplay::Hidden;
    QTest::newRow("console off, minimised") << false << true << ConsoleDisplay::Hidden;
    QTest::newRow("console on") << true << false << ConsoleDisplay::Shown;
    QTest::newRow("console on, minimised")
        << true << true << ConsoleDisplay::ShownMinimizedNoActivate;
}

void TestSnortRunner::consoleDisplayFollowsTheSettings()
{
    QFETCH(bool, noprocess);
    QFETCH(bool, minimize);
    QFETCH(ConsoleDisplay, display);
    m_settings.Noprocess = noprocess;
    m_settings.Minimizeconsole = minimize;
    QSignalSpy started(m_runner.get(), &SnortRunner::snortProcessStarted);
    start();
    QCOMPARE(started.size(), 1);
    // The second argument of snortProcessStarted is the ConsoleDisplay the runner chose.
    QCOMPARE(started.first().at(1).value<ConsoleDisplay>(), display);
}

void TestSnortRunner::priorityClassReachesSnort()
{
    // The test expects Priority 1 to give Snort a nice value of -10.
    m_settings.Priority = 1;
    QSignalSpy output(m_runner.get(), &SnortRunner::snortOutput);
    start();
    // getpriority can legitimately return -1, so errno is cleared before the call and checked
    // after it to tell an error from a value.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(m_runner->snortProcessId()));
    QCOMPARE(errno, 0);
    if (nice != -10) {
        // Refused by the system: Snort runs anyway and its console says why.
        QVERIFY(!output.isEmpty());
        QVERIFY(output.first().first().toString().startsWith(
            QStringLiteral("The system refused high priority")));
    }
    QVERIFY(m_console.configErrors.isEmpty());
}

void TestSnortRunner::outputReachesTheConsole()
{
    QString text;
    // Output arrives in parts from the event loop, so the parts are joined and QTRY waits for the
    // line; the pid in it ties the text to this very process.
    connect(m_runner.get(), &SnortRunner::snortOutput, this,
            [&text](const QString &part) { text += part; });
    start();
    QTRY_VERIFY(text.contains(
        QStringLiteral("Commencing packet processing (pid=%1)").arg(m_runner->snortProcessId())));
    stop();
    // The stop lets Snort end through its own signal handling, as its exit message in the output
    // shows.
    QTRY_VERIFY(text.contains(QStringLiteral("*** Caught Term-Signal\nSnort exiting\n")));
}

void TestSnortRunner::startFailures_data()
{
    // '@' in a command line is replaced with the simulator's path, so the unbalanced-quotes row
    // fails on the quoting and not on a missing program; the empty QString row names no program at
    // all.
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing executable")
        << QStringLiteral("\"/nonexistent/snort\" -c \"/etc/snort.conf\"")
        << QStringLiteral("/nonexistent/snort: the program file does not exist");
    QTest::newRow("unbalanced quotes")
        << QStringLiteral("\"@\" -c \"/etc/snort.conf -l \"/var/log\"")
        << QStringLiteral("The command line has an unbalanced double quote");
    QTest::newRow("empty command line")
        << QString() << QStringLiteral("The command line names no program");
}

void TestSnortRunner::startFailures()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, reason);
    m_settings.Commandline = commandLine.replace(QLatin1Char('@'), m_snort->exePath());
    // The working folder is the program's own, which is missing with it.
    m_settings.Snortexeedit = QStringLiteral("/nonexistent/snort");
    m_runner->snortcontrol();
    // Exactly two errors: a fixed headline, then the reason, which is matched by prefix because
    // the message may go on after it.
    QCOMPARE(m_console.configErrors.size(), 2);
    QCOMPARE(m_console.configErrors.at(0), QStringLiteral("Snort couldn\u00b4t be started!"));
    QVERIFY2(m_console.configErrors.at(1).startsWith(reason),
             qPrintable(m_console.configErrors.at(1)));
    // The tray icon is set for the attempt and then set back, while shownRunning stays empty, so
    // the console never shows Snort as running.
    QCOMPARE(m_console.trayIcons, (QList<int>{7, 8}));
    QCOMPARE(m_console.caption, SnortRunner::StartCaption);
    QVERIFY(m_console.shownRunning.isEmpty());
    QVERIFY(!m_runner->snortrunning());
    QVERIFY(!m_console.detection);
    QVERIFY(m_console.activities.isEmpty());
    QCOMPARE(m_runner->snortProcessId(), 0);
}

void TestSnortRunner::killedSnortIsRestartedWithinTwoTicks()
{
    start();
    const qint64 first = m_runner->snortProcessId();
    QVERIFY(m_runner->checksnortalive());
    // SIGKILL gives Snort no chance to end on its own; the runner must notice the death on its
    // next one-second tick.
    QCOMPARE(::kill(pid_t(first), SIGKILL), 0);

    // One detection tick a second.
    bool restarted = false;
    for (int tick = 0; tick < 2 && !restarted; ++tick) {
        QTest::qWait(1000);
        // checksnortalive returns false on the tick where it found Snort dead, even though it has
        // already started a new one, so the loop stops there.
        restarted = !m_runner->checksnortalive();
    }
    QVERIFY(restarted);
    const qint64 second = m_runner->snortProcessId();
    QVERIFY(second != first);
    QVERIFY(processExists(second));
    QVERIFY(m_runner->snortrunning());
    QCOMPARE(m_console.caption, SnortRunner::StopCaption);
    // The death is recorded as a stop, followed by a new start.
    QCOMPARE(m_console.activities, (QStringList{Started, Stopped, Started}));
    QVERIFY(m_console.detection);
    QVERIFY(m_runner->checksnortalive());
}

void TestSnortRunner::killedSnortWithNorestartStopsWatching()
{
    // With Norestart the death is only recorded, and every part of the console returns to the
    // stopped state.
    m_settings.Norestart = true;
    start();
    const qint64 pid = m_runner->snortProcessId();
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QTest::qWait(1000);
    QVERIFY(!m_runner->checksnortalive());
    QCOMPARE(m_runner->snortProcessId(), 0);
    QVERIFY(!m_runner->snortrunning());
    QVERIFY(!m_console.snortrunning);
    QCOMPARE(m_console.caption, SnortRunner::StartCaption);
    QCOMPARE(m_console.shownRunning.last(), false);
    QCOMPARE(m_console.trayIcons.last(), 8);
    QVERIFY(!m_console.detection);
    QCOMPARE(m_console.activities, (QStringList{Started, Stopped}));
}

void TestSnortRunner::snortDyingAtEveryStartIsGivenUpAfterThreeTries()
{
    // snortsim is told to exit soon after every start with exit code 2.
    QVERIFY(m_snort->writeControl("exitafter=100\nexitcode=2\n"));
    start();
    QList<qint64> pids{m_runner->snortProcessId()};
    // Assuming QuickEndLimit is 3, as the report text below expects, ticks 1 and 2 each find a
    // dead Snort and a new pid, and no error is reported yet.
    for (int tick = 1; tick < SnortRunner::QuickEndLimit; ++tick) {
        QTest::qWait(400);
        QVERIFY(!m_runner->checksnortalive());
        QVERIFY(!pids.contains(m_runner->snortProcessId()));
        pids.append(m_runner->snortProcessId());
    }
    QVERIFY(m_console.configErrors.isEmpty());

    // The third quick end makes the runner give up instead of restarting: three Started and
    // Stopped pairs, one error and the stopped state.
    QTest::qWait(400);
    QVERIFY(!m_runner->checksnortalive());
    QCOMPARE(m_runner->snortProcessId(), 0);
    QVERIFY(!m_runner->snortrunning());
    QVERIFY(!m_console.detection);
    QCOMPARE(m_console.caption, SnortRunner::StartCaption);
    QCOMPARE(m_console.trayIcons.last(), 8);
    QCOMPARE(m_console.activities,
             (QStringList{Started, Stopped, Started, Stopped, Started, Stopped}));
    QCOMPARE(m_console.configErrors.size(), 1);
    const QString report = m_console.configErrors.first();
    QVERIFY2(report.startsWith(
                 QStringLiteral("Snort ended 3 times right after its start (exit code 2): ")),
             qPrintable(report));
    // Snort's own last words are quoted, at most the last twenty lines.
    QVERIFY2(report.contains(QStringLiteral("Snort")), qPrintable(report));
    // The quoted output is cut to its tail, so the report has fewer line breaks than
    // OutputTailLines.
    QVERIFY(report.count(QLatin1Char('\n')) < SnortRunner::OutputTailLines);
}

void TestSnortRunner::snortEndingLateIsRestartedEveryTime()
{
    // Ends after running longer than a failed start takes: each end is restarted.
    QVERIFY(m_snort->writeControl(QByteArray("exitafter=") +
                                  QByteArray::number(SnortRunner::QuickEndMs + 300) + "\n"));
    start();
    for (int end = 0; end < SnortRunner::QuickEndLimit; ++end) {
        // One watch tick after another until the end is seen (and answered by a restart).
        QDeadlineTimer deadline(SnortRunner::QuickEndMs + 5000);
        while (m_runner->checksnortalive() && !deadline.hasExpired())
            QTest::qWait(200);
        QVERIFY(!deadline.hasExpired());
        QVERIFY(m_runner->snortrunning());
        QVERIFY(m_runner->snortProcessId() > 0);
    }
    QVERIFY(m_console.configErrors.isEmpty());
}

void TestSnortRunner::aliveSnortNeedsNothing()
{
    start();
    const qint64 pid = m_runner->snortProcessId();
    // Three checks in a row on a live Snort keep the same pid and add no activity.
    for (int tick = 0; tick < 3; ++tick)
        QVERIFY(m_runner->checksnortalive());
    QCOMPARE(m_runner->snortProcessId(), pid);
    QCOMPARE(m_console.activities, QStringList{Started});
}

void TestSnortRunner::forcedStartReplacesAHeldProcess()
{
    start();
    const qint64 first = m_runner->snortProcessId();
    // A caller forcing a start while Snort runs must not leave the first Snort unwatched.
    start();
    QVERIFY(m_runner->snortProcessId() != first);
    QTRY_VERIFY(!processExists(first));
    QCOMPARE(m_console.activities, (QStringList{Started, Stopped, Started}));
}

void TestSnortRunner::stopsnortRecordsOnlyARealStop()
{
    // With nothing running, stopsnort records nothing; after a real stop, a second stopsnort
    // records nothing either.
    m_runner->stopsnort();
    QVERIFY(m_console.activities.isEmpty());
    start();
    m_runner->stopsnort();
    m_runner->stopsnort();
    QCOMPARE(m_console.activities, (QStringList{Started, Stopped}));
    QVERIFY(!m_runner->snortrunning());
}

void TestSnortRunner::serviceStart_data()
{
    // runningBefore is the service state before the toggle, starts is whether servicestart
    // succeeds, and running is the state the runner must end up in.
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("activities");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("started") << false << true << true
                             << QStringList{QStringLiteral("Snort|Snort IDS service is running")}
                             << QStringList();
    // A service that already runs is taken over without a start call or an activity entry.
    QTest::newRow("already running is adopted")
        << true << true << true << QStringList() << QStringList();
    QTest::newRow("start fails") << false << false << false
                                 << QStringList{QStringLiteral("Snort|Starting service failed")}
                                 << QStringList{QStringLiteral("Starting Snort service failed")};
}

void TestSnortRunner::serviceStart()
{
    QFETCH(bool, runningBefore);
    QFETCH(bool, starts);
    QFETCH(bool, running);
    QFETCH(QStringList, activities);
    QFETCH(QStringList, errors);
    // In service mode the runner asks the service hooks under the name SnortSvc instead of
    // launching a process.
    m_settings.Snortservice = true;
    m_console.serviceRunning = runningBefore;
    m_console.serviceStarts = starts;
    m_runner->snortcontrol();

    QCOMPARE(m_runner->snortrunning(), running);
    QCOMPARE(m_console.snortrunning, running);
    QCOMPARE(m_console.activities, activities);
    QCOMPARE(m_console.configErrors, errors);
    QCOMPARE(m_console.caption, running ? SnortRunner::StopCaption : SnortRunner::StartCaption);
    QCOMPARE(m_console.trayIcons, (running ? QList<int>{7} : QList<int>{7, 8}));
    QCOMPARE(m_console.detection, running);
    // The first service call is always a query of whether the service runs.
    QCOMPARE(m_console.serviceCalls.first(), QStringLiteral("running SnortSvc"));
    // servicestart is called only when the query found the service stopped.
    QCOMPARE(m_console.serviceCalls.contains(QStringLiteral("start SnortSvc")), !runningBefore);
    // No process of its own in service mode.
    QCOMPARE(m_runner->snortProcessId(), 0);
}

void TestSnortRunner::serviceStop_data()
{
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<bool>("stops");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("stopped") << true << true << QStringList();
    QTest::newRow("already stopped") << false << false << QStringList();
    QTest::newRow("stop fails") << true << false
                                << QStringList{QStringLiteral(
                                       "Stopping Snort service failed, but monitoring stopped")};
}

void TestSnortRunner::serviceStop()
{
    QFETCH(bool, runningBefore);
    QFETCH(bool, stops);
    QFETCH(QStringList, errors);
    m_settings.Snortservice = true;
    // The service is first reported as running, so the first toggle puts the runner in the running
    // state without a start call.
    m_console.serviceRunning = true;
    m_runner->snortcontrol();
    QVERIFY(m_runner->snortrunning());
    // The service state and the stop outcome are then changed to the row's values before the
    // stopping toggle.
    m_console.serviceRunning = runningBefore;
    m_console.serviceStops = stops;
    m_console.serviceCalls.clear();

    m_console.caption = SnortRunner::StopCaption;
    m_runner->snortcontrol();
    QCOMPARE(m_console.configErrors, errors);
    // servicestop is called only when the service still reports running; in the already-stopped
    // row, no stop call means no error even though stops is false.
    QCOMPARE(m_console.serviceCalls.contains(QStringLiteral("stop SnortSvc")), runningBefore);
    // The console shows the stopped state and stops watching, whatever the service did.
    QVERIFY(!m_runner->snortrunning());
    QCOMPARE(m_console.caption, SnortRunner::StartCaption);
    QCOMPARE(m_console.trayIcons.last(), 8);
    QVERIFY(!m_console.detection);
    QVERIFY(m_console.activities.isEmpty());
}

void TestSnortRunner::serviceDeathRestartsOrStops_data()
{
    QTest::addColumn<bool>("norestart");
    QTest::newRow("restart") << false;
    QTest::newRow("norestart") << true;
}

void TestSnortRunner::serviceDeathRestartsOrStops()
{
    QFETCH(bool, norestart);
    m_settings.Snortservice = true;
    m_settings.Norestart = norestart;
    // Once the service is watched, it is made to stop behind the runner's back; the next
    // checksnortalive returns false and either starts it again or, with Norestart, switches the
    // console to stopped.
    m_console.serviceRunning = true;
    m_runner->snortcontrol();
    QVERIFY(m_runner->checksnortalive());

    m_console.serviceRunning = false;
    m_console.serviceCalls.clear();
    QVERIFY(!m_runner->checksnortalive());
    QCOMPARE(m_console.serviceCalls.contains(QStringLiteral("start SnortSvc")), !norestart);
    QCOMPARE(m_runner->snortrunning(), !norestart);
    QCOMPARE(m_console.caption, norestart ? SnortRunner::StartCaption : SnortRunner::StopCaption);
    QCOMPARE(m_console.detection, !norestart);
}

void TestSnortRunner::testConsoleShowsTheConfigurationTest_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<QString>("last");

    // last is the text the test console output must end with: a success message for a plain
    // configuration, a fatal error for an include of a missing file.
    QTest::newRow("valid") << QByteArray("var HOME_NET any\n")
                           << QStringLiteral("Snort successfully validated the configuration!\n"
                                             "Snort exiting\n");
    QTest::newRow("missing include")
        << QByteArray("include missing.rules\n")
        << QStringLiteral("missing.rules\": No such file or directory.\nFatal Error, Quitting..\n");
}

void TestSnortRunner::testConsoleShowsTheConfigurationTest()
{
    QFETCH(QByteArray, conf);
    QFETCH(QString, last);
    QVERIFY(m_snort->writeConf(conf));
    QSignalSpy opened(m_runner.get(), &SnortRunner::testConsoleOpened);
    QSignalSpy title(m_runner.get(), &SnortRunner::testConsoleTitleChanged);
    QSignalSpy closed(m_runner.get(), &SnortRunner::testConsoleClosed);
    QString text;
    connect(m_runner.get(), &SnortRunner::testConsoleOutput, this,
            [&text](const QString &part) { text += part; });

    // Opening the test console emits opened and the title once each; the configuration test runs
    // without starting Snort itself.
    m_runner->starttestconfig();
    QVERIFY(m_runner->testconsoleopen());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(title.size(), 1);
    QCOMPARE(title.first().first().toString(),
             QStringLiteral("Quorvane Snort console - Press ENTER to close this console"));
    // QTRY waits because the test output arrives from the event loop.
    QTRY_VERIFY2(text.endsWith(last), qPrintable(text));
    QVERIFY(text.startsWith(QStringLiteral("|> Quorvane test console <|\nRunning in Test mode\n")));
    // The console stays open until Enter, even after the test has ended.
    QTest::qWait(100);
    QVERIFY(m_runner->testconsoleopen());
    QCOMPARE(closed.size(), 0);

    // Only closetestconsole closes it, emitting closed once and leaving no boxes and no rotation
    // timer change when Logrotator is off.
    m_runner->closetestconsole();
    QVERIFY(!m_runner->testconsoleopen());
    QCOMPARE(closed.size(), 1);
    QVERIFY(m_console.boxes.isEmpty());
    QVERIFY(m_console.rotationTimer.isEmpty());
    // Snort itself was never started.
    QVERIFY(m_console.activities.isEmpty());
    QVERIFY(!m_runner->snortrunning());
}

void TestSnortRunner::testConsoleRefusals()
{
    QSignalSpy opened(m_runner.get(), &SnortRunner::testConsoleOpened);
    // An unapplied configuration blocks the test console with the same marker that snortcontrol
    // uses.
    m_settings.configapplied = false;
    m_runner->starttestconfig();
    QCOMPARE(m_console.boxes, QStringList{NotApplied});

    m_settings.configapplied = true;
    start();
    m_console.boxes.clear();
    // While Snort runs, the test console is refused with a box and is never opened.
    m_runner->starttestconfig();
    QCOMPARE(m_console.boxes, QStringList{QStringLiteral("Stop Snort first!")});
    QCOMPARE(opened.size(), 0);
    QVERIFY(!m_runner->testconsoleopen());

    stop();
    m_console.boxes.clear();
    // Once Snort is stopped, a second starttestconfig while the console is open neither opens it
    // again nor shows a box.
    m_runner->starttestconfig();
    m_runner->starttestconfig();
    QCOMPARE(opened.size(), 1);
    QVERIFY(m_console.boxes.isEmpty());
}

void TestSnortRunner::testConsolePausesTheRotation()
{
    // With Logrotator on, opening the test console disables the rotation timer and says so, and
    // closing it enables the timer again with a second box.
    m_settings.Logrotator = true;
    m_runner->starttestconfig();
    QCOMPARE(m_console.rotationTimer, QList<bool>{false});
    QCOMPARE(m_console.boxes,
             QStringList{QStringLiteral("Log rotator will be restarted after testing Snort")});
    m_runner->closetestconsole();
    QCOMPARE(m_console.rotationTimer, (QList<bool>{false, true}));
    QCOMPARE(m_console.boxes, (QStringList{QStringLiteral("Log rotator will be restarted after "
                                                          "testing Snort"),
                                           QStringLiteral("Log rotator restarted")}));
    // A second Enter changes nothing.
    m_runner->closetestconsole();
    QCOMPARE(m_console.rotationTimer.size(), 2);
}

void TestSnortRunner::testConsoleWithAMissingProgram()
{
    m_settings.Logrotator = true;
    // When the program cannot be started, the console writes the reason and closes itself within
    // starttestconfig, so the rotation timer is already enabled again when it returns.
    m_settings.Commandline = QStringLiteral("\"/nonexistent/snort\" -c \"/etc/snort.conf\"");
    QSignalSpy closed(m_runner.get(), &SnortRunner::testConsoleClosed);
    QString text;
    connect(m_runner.get(), &SnortRunner::testConsoleOutput, this,
            [&text](const QString &part) { text += part; });
    m_runner->starttestconfig();
    QVERIFY(text.startsWith(QStringLiteral("|> Quorvane test console <|\n/nonexistent/snort: ")));
    QCOMPARE(m_console.boxes,
             (QStringList{QStringLiteral("Log rotator will be restarted after testing Snort"),
                          QStringLiteral("Error: Process was not started"),
                          QStringLiteral("Log rotator restarted")}));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!m_runner->testconsoleopen());
    QCOMPARE(m_console.rotationTimer, (QList<bool>{false, true}));
}

void TestSnortRunner::testConsoleEndsASnortThatStillRuns()
{
    // A Snort that ignores -T keeps running until Enter.
    m_settings.Commandline = QStringLiteral("sh -c 'echo waiting; exec sleep 30'");
    QString text;
    connect(m_runner.get(), &SnortRunner::testConsoleOutput, this,
            [&text](const QString &part) { text += part; });
    m_runner->starttestconfig();
    QTRY_VERIFY(text.contains(QStringLiteral("waiting")));
    QElapsedTimer clock;
    clock.start();
    m_runner->closetestconsole();
    // Closing must end the running child in less than ConsoleProcess::TerminateGraceMs, without
    // waiting out the full grace period.
    QVERIFY(clock.elapsed() < ConsoleProcess::TerminateGraceMs);
    QVERIFY(!m_runner->testconsoleopen());
}

// The runner needs no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestSnortRunner)
#include "tst_snortrunner.moc"
