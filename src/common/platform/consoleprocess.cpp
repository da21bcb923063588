/*
 * Runs a program from a command line through QProcess, with output and errors merged into one
 * channel. Each readyRead, and each terminate, reads what is available and emits it as text
 * decoded with the system encoding. start splits and checks the line before starting, then records
 * the process id and applies the requested priority.
 */
#include "consoleprocess.h"

#include "common/platform/commandlinesplit.h"

#include <QFileInfo>
#include <csignal>
#include <unistd.h>

namespace qv {

// The decoder is a member so that a multi-byte character split across two reads is still decoded
// whole.
ConsoleProcess::ConsoleProcess(QObject *parent) : QObject(parent), m_decoder(QStringDecoder::System)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    connect(&m_process, &QProcess::readyRead, this, &ConsoleProcess::readOutput);
}

ConsoleProcess::~ConsoleProcess()
{
    // Destroying the object ends a running program: it waits up to the grace time, and longer if
    // the program has to be killed.
    terminate();
}

bool ConsoleProcess::start(const Options &options, QString *error)
{
    const CommandLineSplit split = splitCommandLine(options.commandLine);
    if (!split.ok()) {
        *error = split.error;
        return false;
    }
    if (split.words.isEmpty() || split.words.first().isEmpty()) {
        *error = QStringLiteral("The command line names no program");
        return false;
    }
    // QProcess blames the working folder for a program that is missing, so say it first.
    const QString program = split.words.first();
    // Only a path containing a slash is checked here; a bare name is left for QProcess to find.
    if (program.contains(QLatin1Char('/')) && !QFileInfo(program).isFile()) {
        *error = QStringLiteral("%1: the program file does not exist").arg(program);
        return false;
    }
    if (!options.workingFolder.isEmpty() && !QFileInfo(options.workingFolder).isDir()) {
        *error = QStringLiteral("%1: the working folder does not exist").arg(options.workingFolder);
        return false;
    }
    m_process.setProgram(program);
    m_process.setArguments(split.words.mid(1));
    m_process.setWorkingDirectory(options.workingFolder);
    if (options.newProcessGroup)
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    else
        m_process.setChildProcessModifier({});
    // Cleared before starting, so a failed start leaves no refusal from an earlier run.
    m_priorityRefusal.clear();
    m_process.start(QIODevice::ReadOnly);
    if (!m_process.waitForStarted()) {
        *error = QStringLiteral("%1: %2").arg(split.words.first(), m_process.errorString());
        return false;
    }
    m_pid = m_process.processId();
    m_priorityRefusal = setProcessPriority(m_pid, options.priority).refusal;
    return true;
}

QString ConsoleProcess::priorityRefusal() const
{
    return m_priorityRefusal;
}

qint64 ConsoleProcess::processId() const
{
    return m_pid;
}

bool ConsoleProcess::isAlive()
{
    if (m_process.state() == QProcess::NotRunning)
        return false;
    // Takes note of an end that the event loop has not delivered yet.
    if (m_process.waitForFinished(0))
        return false;
    // Signal 0 only checks that the process id exists and may be signalled.
    return ::kill(pid_t(m_pid), 0) == 0;
}

int ConsoleProcess::exitCode() const
{
    return m_process.exitCode();
}

void ConsoleProcess::terminate()
{
    if (m_process.state() == QProcess::NotRunning) {
        // What an ended program wrote last may still wait to be read.
        readOutput();
        return;
    }
    m_process.terminate();
    if (!m_process.waitForFinished(TerminateGraceMs)) {
        m_process.kill();
        m_process.waitForFinished();
    }
    readOutput();
}

void ConsoleProcess::readOutput()
{
    const QByteArray bytes = m_process.readAll();
    if (!bytes.isEmpty())
        emit output(m_decoder.decode(bytes));
}

} // namespace qv
