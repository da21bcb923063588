/*
 * Runs one scheduled rotation. rotationcheck() compares the stored Nextrotate moment with now;
 * when it is due, it stops Snort, locks the controls, checks the log and target folders, picks a
 * free archive name and starts LogArchiver::archive on a QThread. The worker writes into a Result
 * owned through m_result. When the thread finishes, archivefinished() runs on the rotator's
 * thread, reads that result and recreates the log folder and the alert log. Every path, an early
 * refusal or the end of an archive, ends in finish(), which advances and stores the schedule,
 * unlocks the controls and restarts Snort when it had been running.
 */
#include "console/maintenance/logrotator.h"

#include "console/base/callifset.h"
#include "console/maintenance/archivename.h"
#include "console/maintenance/daycount.h"
#include "console/maintenance/logfolderguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <limits>

namespace qv {

LogRotator::LogRotator(TConsoleSettings *settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{}

LogRotator::~LogRotator()
{
    if (m_worker) {
        // Setting m_cancel makes the worker's polled cancelled event return true; the wait ends
        // the thread before it is deleted, since a running QThread must not be destroyed.
        m_cancel = true;
        m_worker->wait();
        delete m_worker;
    }
}

LogRotator::Hooks &LogRotator::hooks()
{
    return m_hooks;
}

bool LogRotator::rotationrunning() const
{
    return m_rotationrunning;
}

QDateTime LogRotator::now() const
{
    // The now hook lets the clock be set from outside; otherwise the system time is used.
    return m_hooks.now ? m_hooks.now() : QDateTime::currentDateTime();
}

void LogRotator::report(const QString &text)
{
    callifset(m_hooks.addconfigerror, text);
}

void LogRotator::log(const QString &details)
{
    if (m_settings->ActivityLog && m_settings->ActLogRotation)
        callifset(m_hooks.addactivity, QStringLiteral("Log rotation"), details);
}

void LogRotator::rotationcheck()
{
    // A rotation in progress or pending mail postpones the check to the next tick; nothing is
    // changed.
    if (m_rotationrunning || (m_hooks.mailpending && m_hooks.mailpending()))
        return;
    // The stored moment is converted once per change; a tick compares one number.
    if (m_settings->Nextrotate != m_duedaycount) {
        m_duedaycount = m_settings->Nextrotate;
        const QDateTime due = fromdaycount(m_duedaycount);
        // An invalid due moment becomes the largest value, so nowMs never reaches it and no
        // rotation falls due.
        m_dueMs = due.isValid() ? due.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    }
    const qint64 nowMs =
        m_hooks.now ? m_hooks.now().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
    if (nowMs < m_dueMs) {
        // Each tick that is not yet due unlocks the controls again.
        callifset(m_hooks.lockcontrols, false);
        return;
    }

    // Recorded before Snort is stopped, so finish() restarts Snort only when it had been running.
    m_snortwasrunning = m_hooks.snortrunning && m_hooks.snortrunning();
    log(QStringLiteral("Backup started"));
    m_rotationrunning = true;
    // Stopping Snort sets the Snort controls for a stopped Snort; the lock comes after it.
    callifset(m_hooks.stopsnort);
    callifset(m_hooks.lockcontrols, true);

    const QDate today = now().date();
    const QString monthfolder = rotationmonthfolder(m_settings->Rotatedir, today);
    const bool monthfolderok = QDir().mkpath(monthfolder);
    m_logfolder = m_settings->logfolder;
    const QString home = m_hooks.homefolder ? m_hooks.homefolder() : QDir::homePath();
    // Refusals still go through finish(), so the schedule advances and the same refusal is not
    // repeated every 5 seconds.
    if (!monthfolderok || !logfoldermayrotate(m_logfolder, home)) {
        report(monthfolderok
                   ? QStringLiteral("Log rotation: Log rotator does not move your root or Windows "
                                    "directory and blocks directory traversal")
                   : QStringLiteral("Log rotation: Could not create new directory during log "
                                    "rotation"));
        callifset(m_hooks.showerrors);
        finish();
        return;
    }
    // A target at or below the log folder would put the archive inside the folder being archived.
    if (targetinsidelogfolder(m_settings->Rotatedir, m_logfolder)) {
        report(QStringLiteral("Log rotation: Select a folder, which is not a subfolder of your log "
                              "folder or check that you really selected a file in Logs/Alerts"));
        callifset(m_hooks.showerrors);
        finish();
        return;
    }
    // A name counts as taken when the name itself or its temporary name exists, so an unfinished
    // archive from an earlier run is not overwritten; an empty result means no free name was
    // found.
    m_archivepath = rotationarchivename(monthfolder, today, [](const QString &path) {
        return QFileInfo::exists(path) || QFileInfo::exists(LogArchiver::temporaryname(path));
    });
    if (m_archivepath.isEmpty()) {
        callifset(m_hooks.disablerotator);
        report(QStringLiteral("Log rotation: ZIP-File does already exists, more than 1000 files "
                              "have the same name"));
        callifset(m_hooks.showerrors);
        finish();
        return;
    }

    // Cleared here, so a Cancel from an earlier rotation does not end this one at once.
    m_cancel = false;
    emit archivestarted(m_settings->ShowRotation);
    emit message(QStringLiteral("Quorvane - Log rotation started"));
    // The worker gets copies of the paths, the events and a raw pointer to this Result, so only
    // m_cancel (atomic) and the Result are shared across threads; the signals emitted by the event
    // lambdas from the worker reach receivers on other threads as queued calls.
    m_result = std::make_unique<LogArchiver::Result>();
    LogArchiver::Events events;
    events.totalfiles = [this](qint64 files) {
        emit message(QStringLiteral("%1 files to add").arg(files));
        emit statuschanged(QStringLiteral("Please wait..."));
        emit totalfiles(files);
    };
    events.totalsize = [this](qint64 bytes) {
        emit message(QStringLiteral("Uncompressed size: %1 KB").arg(bytes / 1024));
        emit totalsize(bytes);
    };
    events.filesdone = [this](qint64 done) { emit filesdone(done); };
    events.message = [this](const QString &text) { emit message(text); };
    events.cancelled = [this] { return m_cancel.load(); };
    const QString logfolder = m_logfolder;
    const QString archivepath = m_archivepath;
    LogArchiver::Result *result = m_result.get();
    m_worker =
        QThread::create([=] { *result = LogArchiver::archive(logfolder, archivepath, events); });
    // The finished signal is emitted on the worker thread, and this connection with this as
    // context delivers archivefinished() on the rotator's thread.
    connect(m_worker, &QThread::finished, this, &LogRotator::archivefinished);
    m_worker->start();
}

void LogRotator::abortzipping()
{
    m_cancel = true;
}

void LogRotator::waitforarchive()
{
    if (m_worker)
        m_worker->wait();
}

void LogRotator::archivefinished()
{
    // The thread has ended, so it can be deleted, and the Result is copied before the pointer is
    // freed.
    delete m_worker;
    m_worker = nullptr;
    const LogArchiver::Result result = *m_result;
    m_result.reset();

    if (!result.archived) {
        // A cancel reports only the general line below; any other failure also reports the
        // archiver's error.
        if (!result.cancelled)
            report(QStringLiteral("Log rotation: %1 - nothing was removed from the log folder")
                       .arg(result.error));
        report(QStringLiteral("An error occured during rotation! Backup done"));
        callifset(m_hooks.showerrors);
        finish();
        return;
    }
    emit batchended();
    emit message(QStringLiteral("Files added: %1").arg(result.filesadded));
    emit message(QStringLiteral("Removing log directory"));
    if (!result.kept.isEmpty()) {
        report(QStringLiteral("Log rotation: %1 file(s) stayed in the log folder: %2")
                   .arg(result.kept.size())
                   .arg(result.kept.join(QStringLiteral(", "))));
        log(QStringLiteral("Files kept in the log folder: %1").arg(result.kept.size()));
    }

    // mkpath also succeeds when the folder still exists, for example because files were kept in
    // it.
    if (!QDir().mkpath(m_logfolder)) {
        report(QStringLiteral("An error occured during rotation! Check if you have write access in "
                              "the log folder/backup folder"));
        callifset(m_hooks.showerrors);
        finish();
        return;
    }
    // Only the file name of alertfilename is used, so the new alert log always lands in the log
    // folder.
    const QString alertlog =
        QDir(m_logfolder).filePath(QFileInfo(m_settings->alertfilename).fileName());
    QFile file(alertlog);
    // A log that stayed (it changed while it was archived) is kept as it is.
    const bool created = file.exists() || file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    file.close();
    if (!created) {
        report(QStringLiteral("Log rotation: New alert log could not be created during log "
                              "rotation"));
        callifset(m_hooks.showerrors);
    } else {
        emit message(QStringLiteral("New log file created: ") + alertlog);
        emit message(QStringLiteral("Done."));
        emit statuschanged(QStringLiteral("Done."));
    }
    finish();
}

void LogRotator::finish()
{
    // Lastrotate takes the due moment that triggered this rotation, not the current time.
    m_settings->Lastrotate = m_settings->Nextrotate;
    QDateTime proposal = m_hooks.proposedrotation ? m_hooks.proposedrotation() : QDateTime();
    if (!proposal.isValid())
        proposal = QDateTime(now().date().addDays(1), QTime(18, 0));
    m_settings->Nextrotate = todaycount(proposal);
    callifset(m_hooks.storeschedule, m_settings->Nextrotate, m_settings->Lastrotate);
    log(QStringLiteral("Next backup: ") + QLocale().toString(proposal, QLocale::ShortFormat));
    // The running flag is cleared before rotationended is emitted, and the controls are unlocked
    // before Snort is started, the reverse of the order at the start.
    m_rotationrunning = false;
    emit rotationended();
    callifset(m_hooks.lockcontrols, false);
    if (m_snortwasrunning)
        callifset(m_hooks.startsnort);
}

} // namespace qv
