#pragma once

#include "databaseoutput.h"
#include "simcontrol.h"
#include "simoptions.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

namespace qv {

// The stand-in running as Snort in IDS mode: it writes the alerts the control file asks for,
// ends when told to, and ends cleanly on SIGTERM or SIGINT.
class SimRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollMs = 50;

    SimRun(SimOptions options, QString controlPath, QObject *parent = nullptr);

    // Installs the signal handlers and starts the work; the event loop ends with the exit code.
    void start();

private:
    void poll();
    void reloadControl();
    void writeAlert();

    SimOptions m_options;
    QString m_controlPath;
    QDateTime m_controlStamp;
    SimControl m_control;
    QElapsedTimer m_clock;
    qint64 m_lastAlertAt = 0;
    int m_written = 0;
    // When a termination signal was seen, the time to end at; -1 before.
    qint64 m_endAt = -1;
    QTimer m_timer;
    std::unique_ptr<AlertDatabaseWriter> m_database;
};

} // namespace qv
