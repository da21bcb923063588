#pragma once

#include "console/base/consolesettings.h"
#include "console/maintenance/logarchiver.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>

class QThread;

namespace qv {

// The scheduled log rotation: rotationcheck() runs every 5 seconds while the rotator is on. When
// the next rotation is due it stops Snort, moves the log folder into the day's archive below the
// target folder (on a worker thread, so the console stays responsive), creates a fresh alert
// log, starts Snort again when it ran, and advances and stores the schedule. Every rotation,
// complete or not, ends the same way.
class LogRotator : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<bool()> mailpending;
        std::function<bool()> snortrunning;
        // As by pressing "&Stop Snort" / "&Start Snort".
        std::function<void()> stopsnort;
        std::function<void()> startsnort;
        // Locks the tray's "Exit", "Start Snort" and "Stop Snort" entries and the Snort button
        // during a rotation; unlocks them after.
        std::function<void(bool locked)> lockcontrols;
        std::function<void(const QString &message)> addconfigerror;
        std::function<void(const QString &event, const QString &details)> addactivity;
        // Page 9 shown and the main window restored.
        std::function<void()> showerrors;
        // The rotator switched off (timer stopped, its box unchecked).
        std::function<void()> disablerotator;
        // Stores Nextrotate and Lastrotate.
        std::function<void(double next, double last)> storeschedule;
        // The schedule of the page's fields now; an invalid time when there is none.
        std::function<QDateTime()> proposedrotation;
        std::function<QDateTime()> now;
        // The home folder, which is never rotated.
        std::function<QString()> homefolder;
    };

    explicit LogRotator(TConsoleSettings *settings, QObject *parent = nullptr);
    ~LogRotator() override;

    Hooks &hooks();
    bool rotationrunning() const;

    // The 5-second check.
    void rotationcheck();
    // The progress window's Cancel: the archive is abandoned and nothing is removed.
    void abortzipping();
    // Blocks until a running archive has ended (the console's exit waits for it).
    void waitforarchive();

signals:
    // A rotation began archiving; the progress window is shown when showwindow is set.
    void archivestarted(bool showwindow);
    void message(const QString &text);
    void totalfiles(qint64 files);
    void totalsize(qint64 bytes);
    void filesdone(qint64 done);
    void batchended();
    void statuschanged(const QString &status);
    // The rotation is over (successful or not); the progress window hides 10 s later.
    void rotationended();

private:
    void archivefinished();
    void finish();
    void report(const QString &text);
    void log(const QString &details);
    QDateTime now() const;

    TConsoleSettings *m_settings;
    Hooks m_hooks;
    bool m_rotationrunning = false;
    bool m_snortwasrunning = false;
    // Nextrotate as last seen, and its moment in milliseconds since the epoch.
    double m_duedaycount = 0;
    qint64 m_dueMs = std::numeric_limits<qint64>::max();
    QString m_archivepath;
    QString m_logfolder;
    std::atomic<bool> m_cancel{false};
    std::unique_ptr<LogArchiver::Result> m_result;
    QThread *m_worker = nullptr;
};

} // namespace qv
