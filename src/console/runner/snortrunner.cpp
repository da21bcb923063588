/*
 * Starts, watches, restarts and stops the IDS, either as a service or as a child console process,
 * and runs the separate configuration test. Every effect on the rest of the console goes through
 * optional hooks, each skipped when unset, plus Qt signals for the process and the test console.
 * snortcontrol is the entry point: it checks preconditions, then starts or stops depending on the
 * control caption. checksnortalive reports whether the IDS still runs and, when it has ended,
 * stops it, restarts it or gives up after repeated quick ends. The settings are read through the
 * borrowed pointer at each call.
 */
#include "snortrunner.h"

#include "common/platform/consoleprocess.h"

#include <QFileInfo>
#include <memory>
#include <type_traits>
#include <vector>

namespace qv {

namespace {

// Calls the hook only when one is set. type_identity_t keeps the arguments out of deduction, so
// Args come from the hook alone and literals convert to its parameter types.
template <typename... Args>
void call(const std::function<void(Args...)> &hook, const std::type_identity_t<Args> &...args)
{
    if (hook)
        hook(args...);
}

// An unset predicate hook answers false, so that check neither blocks nor confirms anything.
bool ask(const std::function<bool()> &hook)
{
    return hook && hook();
}

bool ask(const std::function<bool(const QString &)> &hook, const QString &name)
{
    return hook && hook(name);
}

} // namespace

SnortRunner::SnortRunner(const TConsoleSettings *settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
    // The clock supplies the start and end times compared by the quick-end detection.
    m_clock.start();
}

SnortRunner::~SnortRunner() = default;

SnortRunner::Hooks &SnortRunner::hooks()
{
    return m_hooks;
}

void SnortRunner::snortcontrol()
{
    // Without an applied configuration nothing starts or stops; the user is told and Apply is
    // offered again.
    if (!m_settings->configapplied) {
        call(m_hooks.shownotapplied);
        call(m_hooks.enableapply);
        return;
    }
    if (m_testconsoleopen) {
        call(m_hooks.information, QStringLiteral("Close the configuration test first"));
        return;
    }
    // Each busy state is checked in turn, and the first one found blocks the action with a
    // message.
    if (ask(m_hooks.testMailSending)) {
        call(m_hooks.information, QStringLiteral("You are sending a test mail... please wait or "
                                                 "cancel the transfer!"));
        return;
    }
    if (ask(m_hooks.soundTestRunning)) {
        call(m_hooks.information, QStringLiteral("Sound test is still running... stop it first"));
        return;
    }
    call(m_hooks.clearLastcount);
    // The choice comes from the visible caption text: only an exact StartCaption starts, and any
    // other text, including an empty one, takes the stop path.
    if (caption() == StartCaption)
        startsnort();
    else
        stopPath();
}

void SnortRunner::startsnort()
{
    call(m_hooks.settrayicon, 7);
    // Detection stays off during startup; enterRunningState turns it back on only when logging to
    // a folder or a database.
    call(m_hooks.setDetectionEnabled, false);
    if (m_settings->Snortservice)
        startService();
    else
        startProcess();
}

void SnortRunner::startService()
{
    // A service that already runs is adopted without an entry.
    if (!ask(m_hooks.servicerunning, ServiceName)) {
        if (!ask(m_hooks.servicestart, ServiceName)) {
            setSnortrunning(false);
            call(m_hooks.addconfigerror, QStringLiteral("Starting Snort service failed"));
            recordSnortEvent(QStringLiteral("Starting service failed"));
            call(m_hooks.settrayicon, 8);
            return;
        }
        recordSnortEvent(QStringLiteral("Snort IDS service is running"));
    }
    // m_startedAt is set only after a successful start; endedTooOftenRightAfterStart measures the
    // next end from it.
    m_startedAt = m_clock.elapsed();
    setSnortrunning(true);
    enterRunningState();
}

void SnortRunner::startProcess()
{
    // A start while a process is still held would leave that Snort running unwatched.
    if (m_snort)
        stopsnort();

    auto process = std::make_unique<ConsoleProcess>();
    // Output feeds both the snortOutput signal and the tail buffer quoted when restarting is given
    // up.
    connect(process.get(), &ConsoleProcess::output, this, &SnortRunner::snortOutput);
    connect(process.get(), &ConsoleProcess::output, this, &SnortRunner::keepOutputTail);
    // Cleared before each start so a later give-up message shows only this run's output.
    m_outputTail.clear();
    m_partialLine.clear();
    ConsoleProcess::Options options;
    options.commandLine = m_settings->Commandline;
    options.workingFolder = workingFolder();
    options.priority = processPriorityFor(m_settings->Priority);
    options.newProcessGroup = true;
    QString error;
    if (!process->start(options, &error)) {
        call(m_hooks.addconfigerror, QStringLiteral("Snort couldn\u00b4t be started!"));
        call(m_hooks.addconfigerror, error);
        call(m_hooks.settrayicon, 8);
        return;
    }
    m_snort = std::move(process);
    m_startedAt = m_clock.elapsed();
    setSnortrunning(true);
    recordSnortEvent(QStringLiteral("Snort IDS started"));
    emit snortProcessStarted(m_snort->processId(), consoleDisplayFor(*m_settings));
    // A non-empty priority refusal is passed on as one output line, and the start still counts as
    // successful.
    if (!m_snort->priorityRefusal().isEmpty())
        emit snortOutput(m_snort->priorityRefusal() + QLatin1Char('\n'));
    enterRunningState();
}

void SnortRunner::enterRunningState()
{
    call(m_hooks.showSnortRunning, true);
    if (m_settings->Logtodir || m_settings->Logistodb) {
        call(m_hooks.snapshotlogfiles);
        call(m_hooks.setDetectionEnabled, true);
    }
}

void SnortRunner::stopPath()
{
    if (m_settings->Snortservice) {
        // The console stops watching even when the service does not stop.
        if (ask(m_hooks.servicerunning, ServiceName) && !ask(m_hooks.servicestop, ServiceName))
            call(m_hooks.addconfigerror,
                 QStringLiteral("Stopping Snort service failed, but monitoring stopped"));
        call(m_hooks.setDetectionEnabled, false);
        setSnortrunning(false);
    } else {
        call(m_hooks.setDetectionEnabled, false);
        stopsnort();
    }
    enterStoppedState();
}

void SnortRunner::enterStoppedState()
{
    call(m_hooks.settrayicon, 8);
    call(m_hooks.showSnortRunning, false);
}

void SnortRunner::stopsnort()
{
    setSnortrunning(false);
    if (!m_snort)
        return;
    // Ownership is moved out first, so m_snort is already null when snortProcessReleased is
    // emitted; the object is destroyed after terminate when this function returns.
    const std::unique_ptr<ConsoleProcess> process = std::move(m_snort);
    process->terminate();
    recordSnortEvent(QStringLiteral("Snort IDS stopped"));
    emit snortProcessReleased();
}

void SnortRunner::leavesnortrunning()
{
    if (!m_snort)
        return;
    // Disconnecting keeps the retained process from calling into this runner once the runner is
    // gone.
    m_snort->disconnect(this);
    // Destroying the process object would end Snort. The console is about to end, so the object
    // is kept, never destroyed, for the rest of the program's life.
    static auto *const leftRunning = new std::vector<std::unique_ptr<ConsoleProcess>>;
    leftRunning->push_back(std::move(m_snort));
}

bool SnortRunner::checksnortalive()
{
    const bool alive = m_settings->Snortservice ? ask(m_hooks.servicerunning, ServiceName)
                                                : m_snort && m_snort->isAlive();
    if (alive)
        return true;
    if (!m_settings->Snortservice && m_snort) {
        // Collects the last output and the exit code.
        m_snort->terminate();
        m_lastExitCode = m_snort->exitCode();
    }
    // With Norestart the caption becomes StopCaption, so the snortcontrol call below takes the
    // stop path; otherwise it becomes StartCaption, so snortcontrol starts again, unless one of
    // its preconditions stops it first.
    if (m_settings->Norestart) {
        setCaption(StopCaption);
    } else if (endedTooOftenRightAfterStart()) {
        giveUpRestarting();
        return false;
    } else {
        // For a process, the dead object is released here, before the restart.
        if (!m_settings->Snortservice)
            stopsnort();
        setCaption(StartCaption);
    }
    // Every path past the alive check returns false.
    snortcontrol();
    return false;
}

bool SnortRunner::endedTooOftenRightAfterStart()
{
    const qint64 now = m_clock.elapsed();
    // An end is quick only within QuickEndMs of the last start; a later end, or a negative start
    // time, clears the history. Quick ends older than QuickEndWindowMs before this one are
    // dropped, and QuickEndLimit remaining ends mean giving up.
    if (m_startedAt < 0 || now - m_startedAt > QuickEndMs) {
        m_quickEnds.clear();
        return false;
    }
    m_quickEnds.append(now);
    // The entry just appended keeps the list non-empty, so first() is always valid here.
    while (now - m_quickEnds.first() > QuickEndWindowMs)
        m_quickEnds.removeFirst();
    return m_quickEnds.size() >= QuickEndLimit;
}

void SnortRunner::giveUpRestarting()
{
    // The count is read before clearing, for the message.
    const qsizetype ends = m_quickEnds.size();
    m_quickEnds.clear();
    call(m_hooks.setDetectionEnabled, false);
    QString message = QStringLiteral("Snort ended %1 times right after its start").arg(ends);
    QStringList lines;
    if (m_settings->Snortservice) {
        setSnortrunning(false);
        // For a service, the last lines come from the hook, if one is set.
        if (m_hooks.servicelastlines)
            lines = m_hooks.servicelastlines(ServiceName, OutputTailLines);
    } else {
        stopsnort();
        message += QStringLiteral(" (exit code %1)").arg(m_lastExitCode);
        lines = m_outputTail;
        // The unfinished last line is added so output without a trailing newline still shows.
        if (!m_partialLine.isEmpty())
            lines.append(m_partialLine);
    }
    enterStoppedState();
    call(m_hooks.addconfigerror, message + QStringLiteral(": ") + lines.join(QLatin1Char('\n')));
}

void SnortRunner::keepOutputTail(const QString &text)
{
    // Example: held "ab" plus text "c\r\nde" splits into "abc\r" and "de"; "de" stays held and
    // "abc" enters the tail. Text ending in a newline leaves an empty held line.
    QStringList parts = (m_partialLine + text).split(QLatin1Char('\n'));
    m_partialLine = parts.takeLast();
    for (QString &line : parts) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        m_outputTail.append(line);
    }
    // The tail is capped at OutputTailLines, dropping the oldest lines first.
    while (m_outputTail.size() > OutputTailLines)
        m_outputTail.removeFirst();
}

void SnortRunner::starttestconfig()
{
    if (!m_settings->configapplied) {
        call(m_hooks.shownotapplied);
        return;
    }
    if (m_snortrunning) {
        call(m_hooks.information, QStringLiteral("Stop Snort first!"));
        return;
    }
    if (m_testconsoleopen)
        return;
    // The log rotator is paused for the test, and closetestconsole resumes it only when this flag
    // is set.
    if (m_settings->Logrotator) {
        call(m_hooks.setRotationTimerEnabled, false);
        m_rotationPaused = true;
        call(m_hooks.information,
             QStringLiteral("Log rotator will be restarted after testing Snort"));
    }
    // The flag is set before the process starts, so a failed start must go through
    // closetestconsole to clear it, which also resumes the rotator.
    m_testconsoleopen = true;
    emit testConsoleOpened();
    emit testConsoleOutput(TestConsoleBanner + QLatin1Char('\n'));

    auto process = std::make_unique<ConsoleProcess>();
    connect(process.get(), &ConsoleProcess::output, this, &SnortRunner::testConsoleOutput);
    ConsoleProcess::Options options;
    // The test runs the same command line with " -T" appended, in the same working folder.
    options.commandLine = m_settings->Commandline + QStringLiteral(" -T");
    options.workingFolder = workingFolder();
    QString error;
    if (process->start(options, &error)) {
        m_test = std::move(process);
        emit testConsoleTitleChanged(TestConsoleTitle);
        return;
    }
    // The reason stays readable in the console behind the box.
    emit testConsoleOutput(error + QLatin1Char('\n'));
    call(m_hooks.information, QStringLiteral("Error: Process was not started"));
    closetestconsole();
}

void SnortRunner::closetestconsole()
{
    // Does nothing when no test is open, so repeated closes have no effect.
    if (!m_testconsoleopen)
        return;
    // m_test is null when the test process failed to start.
    if (m_test) {
        m_test->terminate();
        m_test.reset();
    }
    emit testConsoleClosed();
    if (m_rotationPaused) {
        m_rotationPaused = false;
        call(m_hooks.setRotationTimerEnabled, true);
        call(m_hooks.information, QStringLiteral("Log rotator restarted"));
    }
    m_testconsoleopen = false;
}

bool SnortRunner::snortrunning() const
{
    return m_snortrunning;
}

bool SnortRunner::testconsoleopen() const
{
    return m_testconsoleopen;
}

qint64 SnortRunner::snortProcessId() const
{
    // 0 means no held process, which includes running as a service.
    return m_snort ? m_snort->processId() : 0;
}

void SnortRunner::recordSnortEvent(const QString &details)
{
    // Recorded only when both the activity log and its IDS entries are switched on.
    if (m_settings->ActivityLog && m_settings->ActLogSnort)
        call(m_hooks.addactivity, QStringLiteral("Snort"), details);
}

void SnortRunner::setSnortrunning(bool running)
{
    // This is the only place in this file that changes the flag, so the hook always hears every
    // change.
    m_snortrunning = running;
    call(m_hooks.setSnortrunning, running);
}

QString SnortRunner::workingFolder() const
{
    // The folder of the configured executable; a relative path resolves against the current
    // folder.
    return QFileInfo(m_settings->Snortexeedit).absolutePath();
}

QString SnortRunner::caption() const
{
    // An unset hook gives an empty caption, which snortcontrol treats as a stop.
    return m_hooks.snortControlCaption ? m_hooks.snortControlCaption() : QString();
}

void SnortRunner::setCaption(const QString &caption)
{
    call(m_hooks.setSnortControlCaption, caption);
}

} // namespace qv
