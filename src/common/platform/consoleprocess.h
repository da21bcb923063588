#pragma once

#include "common/platform/processpriority.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringDecoder>

namespace qv {

// A console program started from a command line, whose output (standard output and error
// together) is handed on as text: what the program would have written into its console window.
class ConsoleProcess : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // The first word names the program; the line is split as a shell would split it.
        QString commandLine;
        QString workingFolder;
        ProcessPriority priority = ProcessPriority::Normal;
        // Keeps the program out of the console's process group, so that signals meant for
        // the console (an interrupt in its terminal) do not reach it.
        bool newProcessGroup = false;
    };

    // How long a program may take to end after it was asked to, before it is killed.
    static constexpr int TerminateGraceMs = 3000;

    explicit ConsoleProcess(QObject *parent = nullptr);
    // Ends the program if it still runs.
    ~ConsoleProcess() override;

    // Starts the program and waits until it runs. On failure error says why.
    bool start(const Options &options, QString *error);
    // Why the requested priority was not given; empty when it was (or nothing was started).
    QString priorityRefusal() const;
    qint64 processId() const;
    // Still running: not ended, and the console may still send it signals.
    bool isAlive();
    // The exit code of the ended program.
    int exitCode() const;
    // Asks the program to end, kills it when it does not within the grace time, and waits for
    // it. Nothing happens when it has already ended.
    void terminate();

signals:
    void output(const QString &text);

private:
    void readOutput();

    QProcess m_process;
    QStringDecoder m_decoder;
    QString m_priorityRefusal;
    qint64 m_pid = 0;
};

} // namespace qv
