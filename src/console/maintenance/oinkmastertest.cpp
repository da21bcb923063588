/*
 * Runs Oinkmaster for the "Test online update" console. start() marks the console open, emits
 * opened() with the title, and launches the same program and arguments that RuleUpdate builds from
 * the settings. Each chunk of merged output then goes out through output(). close() ends the
 * process and emits closed(). m_open guards both methods, so each acts once per opening.
 */
#include "console/maintenance/oinkmastertest.h"

#include "console/maintenance/ruleupdate.h"

#include <QFileInfo>

namespace qv {

OinkmasterTest::OinkmasterTest(QObject *parent) : QObject(parent) {}

OinkmasterTest::~OinkmasterTest()
{
    // Closing here kills a still running Oinkmaster and emits closed() before the object goes
    // away.
    close();
}

bool OinkmasterTest::isopen() const
{
    return m_open;
}

void OinkmasterTest::start(const TConsoleSettings &settings)
{
    if (m_open)
        return;
    m_open = true;
    // opened() is emitted before the process exists, so the console is shown before any output can
    // arrive.
    emit opened(title);
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(RuleUpdate::program(settings));
    m_process->setArguments(RuleUpdate::arguments(settings));
    m_process->setWorkingDirectory(QFileInfo(settings.OinkPerl).absolutePath());
    // Merged channels make stderr arrive through readyReadStandardOutput as well, and the null
    // input keeps Oinkmaster from waiting on a read.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    QProcess *process = m_process.get();
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        emit output(QString::fromLocal8Bit(process->readAllStandardOutput()));
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Only a failed start produces text; other process errors add nothing to the console.
        if (error == QProcess::FailedToStart)
            emit output(QStringLiteral("Oinkmaster could not be started: ") +
                        process->errorString() + QLatin1Char('\n'));
    });
    m_process->start();
}

void OinkmasterTest::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_process) {
        // Disconnecting first keeps the kill from sending more output into a console that is
        // closing.
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            // Waits at most 5 seconds for the killed process before it is destroyed.
            m_process->waitForFinished(5000);
        }
        m_process.reset();
    }
    emit closed();
}

} // namespace qv
