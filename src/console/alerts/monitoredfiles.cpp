/*
 * Watches a list of files by date and size. setFiles fixes the list; snapshotlogfiles records a
 * baseline for each file; each checklogfiles call compares a fresh read with that baseline and
 * moves the baseline forward for the files that changed. Every read is a single stat call. Since
 * an unreadable file reads as date 0 and size 0, a file that vanishes or reappears counts as
 * changed.
 */
#include "console/alerts/monitoredfiles.h"

#include "common/platform/filestatus.h"

#include <QSet>

namespace qv {

namespace {

constexpr qint64 DateStepMsecs = 2000;

// The file's date and size in one stat call, both 0 when it cannot be read.
std::pair<qint64, qint64> dateAndSize(const QString &path)
{
    const auto status = readableFileStatus(path);
    if (!status)
        return {0, 0};
    // Steps are counted from 1 so that no readable file shares the missing file's date.
    const qint64 steps = status->modifiedMsecs >= 0
                             ? status->modifiedMsecs / DateStepMsecs + 1
                             : (status->modifiedMsecs - DateStepMsecs + 1) / DateStepMsecs;
    return {steps, status->size};
}

} // namespace

qint64 getfilesize(const QString &path)
{
    return dateAndSize(path).second;
}

qint64 getfiledate(const QString &path)
{
    return dateAndSize(path).first;
}

QStringList removeduplicatefiles(const QStringList &files)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString &file : files) {
        if (seen.contains(file))
            continue;
        seen.insert(file);
        kept.append(file);
    }
    return kept;
}

void MonitoredFiles::setFiles(const QStringList &files)
{
    m_records.clear();
    // Names past the first MaxFiles are dropped without notice.
    for (const QString &file : files.mid(0, MaxFiles))
        m_records.push_back(logfile{file});
}

void MonitoredFiles::snapshotlogfiles()
{
    for (logfile &record : m_records) {
        const auto [date, size] = dateAndSize(record.filename);
        record.lastdate = date;
        record.lastsize = size;
    }
}

QStringList MonitoredFiles::checklogfiles()
{
    QStringList changed;
    for (logfile &record : m_records) {
        const auto [date, size] = dateAndSize(record.filename);
        record.currentdate = date;
        record.currentsize = size;
        // A change in either the date or the size is enough.
        if (date != record.lastdate || size != record.lastsize) {
            record.lastdate = date;
            record.lastsize = size;
            changed.append(record.filename);
        }
    }
    return changed;
}

} // namespace qv
