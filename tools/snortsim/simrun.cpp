/*
 * Drives the IDS-mode run. start installs the SIGTERM and SIGINT handlers, reads the control file
 * and any database output, then starts a 50 ms timer whose poll does all later work. The handler
 * only records the signal, and poll turns it into a delayed end. Otherwise poll rereads the
 * control file when its modification time changes, checks the self-ending time and writes the next
 * alert when due, appending it to the alert file and, when configured, to the database.
 */
#include "simrun.h"

#include "alertformat.h"
#include "simsay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>

namespace qv {

namespace {

// Set by the handler and read by poll; a volatile sig_atomic_t is the standard type for a value
// that a signal handler assigns.
volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void onTerminationSignal(int signal)
{
    receivedSignal = signal;
}

} // namespace

SimRun::SimRun(SimOptions options, QString controlPath, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_controlPath(std::move(controlPath))
{
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &SimRun::poll);
}

void SimRun::start()
{
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    m_controlStamp = QFileInfo(m_controlPath).lastModified();
    m_control = readSimControl(m_controlPath);
    if (const DatabaseOutput output = readDatabaseOutput(m_options.confFile); output.configured) {
        m_database = std::make_unique<AlertDatabaseWriter>();
        QString error;
        if (!m_database->open(output, &error)) {
            say(QStringLiteral("FATAL ERROR: database: mysql_error: ") + error);
            // QCoreApplication::exit does nothing before the event loop runs, so the exit is
            // queued to take effect once app.exec starts.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
            return;
        }
    }
    say(QStringLiteral("Running in IDS mode"));
    say(QString());
    say(QStringLiteral("        --== Initialization Complete ==--"));
    say(QStringLiteral("Commencing packet processing (pid=%1)")
            .arg(QCoreApplication::applicationPid()));
    // exitafter, enddelay and alert spacing are all measured from this start.
    m_clock.start();
    m_timer.start();
}

void SimRun::poll()
{
    // The end time is set only once, so a second signal during the delay does not extend it. For
    // example, enddelay=2000 and a signal at 5000 ms end the run at the first poll at or after
    // 7000 ms.
    if (receivedSignal && m_endAt < 0) {
        say(QStringLiteral("*** Caught %1-Signal")
                .arg(receivedSignal == SIGTERM ? QStringLiteral("Term") : QStringLiteral("Int")));
        m_endAt = m_clock.elapsed() + m_control.endDelay;
    }
    if (m_endAt >= 0) {
        if (m_clock.elapsed() >= m_endAt) {
            say(QStringLiteral("Snort exiting"));
            QCoreApplication::exit(0);
        }
        // While ending, no alerts are written and the control file is not reread.
        return;
    }
    reloadControl();
    if (m_control.exitAfter >= 0 && m_clock.elapsed() >= m_control.exitAfter) {
        say(QStringLiteral("Fatal Error, Quitting.."));
        QCoreApplication::exit(m_control.exitCode);
        return;
    }
    // The first alert comes at the first poll and later ones once the interval has passed. With
    // alerts=3 and interval=1000, that is about 0, 1000 and 2000 ms, rounded up to 50 ms ticks;
    // raising alerts in the file resumes writing.
    if (m_written < m_control.alerts &&
        (m_written == 0 || m_clock.elapsed() - m_lastAlertAt >= m_control.interval))
        writeAlert();
}

void SimRun::reloadControl()
{
    // A removed file gives a different (invalid) stamp, so the next read falls back to the
    // defaults.
    const QDateTime stamp = QFileInfo(m_controlPath).lastModified();
    if (stamp == m_controlStamp)
        return;
    m_controlStamp = stamp;
    m_control = readSimControl(m_controlPath);
}

void SimRun::writeAlert()
{
    SimAlert alert;
    alert.time = QDateTime::currentDateTime();
    alert.message = m_control.message;
    alert.protocol = m_control.protocol;
    // Both lists always hold at least one item, since the defaults have one and setList never
    // assigns an empty list, so the modulo is safe. Sources A,B give A, B, A and so on.
    alert.source = m_control.sources.at(m_written % m_control.sources.size());
    alert.destination = m_control.destinations.at(m_written % m_control.destinations.size());
    alert.yearInTimestamp = m_options.yearInTimestamp;
    // Snort's default alert mode is the full one.
    const QString text = m_options.alertMode == QLatin1String("fast") ? formatFastAlert(alert)
                                                                      : formatFullAlert(alert);
    // The file is reopened in append mode for each alert; an empty -l resolves against the current
    // directory.
    QFile file(QDir(m_options.logFolder).filePath(m_control.alertFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        say(QStringLiteral("ERROR: Unable to open alert file \"%1\": %2")
                .arg(file.fileName(), file.errorString()));
        QCoreApplication::exit(1);
        return;
    }
    const QByteArray bytes = text.toLocal8Bit();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        say(QStringLiteral("ERROR: Unable to write alert file \"%1\": %2")
                .arg(file.fileName(), file.errorString()));
        QCoreApplication::exit(1);
        return;
    }
    file.close();
    QString error;
    // A database failure is reported but does not stop the run, and the alert still counts because
    // the file already has it.
    if (m_database && !m_database->write(alert, &error))
        say(QStringLiteral("database: mysql_error: ") + error);
    ++m_written;
    m_lastAlertAt = m_clock.elapsed();
}

} // namespace qv
