/*
 * Holds the activity log as a three-column table model of time, event and details, and writes the
 * whole list to its file after each added entry. Entries are stamped from a replaceable clock in
 * the system locale's short date and long time without the zone. load replaces the rows from a
 * file; when the log's own file reads as damaged, that file is renamed aside and the first entry
 * of a new log says so. With purging on, the log is emptied once it holds the limit.
 */
#include "console/shell/activitylog.h"

#include "console/shell/activitylogfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qv {

const QString ActivityLog::ownEvent = QStringLiteral("Activity log");

ActivityLog::ActivityLog(QString filePath, QObject *parent)
    : QAbstractTableModel(parent), m_filePath(std::move(filePath)),
      m_clock([] { return QDateTime::currentDateTime(); })
{}

QString ActivityLog::filePath() const
{
    return m_filePath;
}

void ActivityLog::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void ActivityLog::setPurge(bool on, int limit)
{
    m_purge = on;
    m_purgeLimit = limit;
}

bool ActivityLog::purgeEnabled() const
{
    return m_purge;
}

int ActivityLog::purgeLimit() const
{
    return m_purgeLimit;
}

bool ActivityLog::addactivity(const QString &event, const QString &details)
{
    // The log is emptied completely on reaching the limit, not trimmed row by row.
    if (m_purge && (m_rows.size() >= m_purgeLimit || m_purgeLimit < 0))
        clear();

    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append({timestamp(), event, details});
    endInsertRows();
    // Emitted after endInsertRows, so views already hold the new row.
    emit rowAppended(row);
    // The row stays in the model even when writing fails; the result is the save's, with the
    // reason in errorString.
    return save();
}

void ActivityLog::clear()
{
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

bool ActivityLog::save()
{
    m_error.clear();
    return ActivityLogFile::write(m_filePath, m_rows, &m_error);
}

bool ActivityLog::load(const QString &path)
{
    m_error.clear();
    // A missing file is not an error and leaves the current rows untouched.
    if (!QFileInfo::exists(path))
        return true;
    ActivityLogFile::ReadResult result = ActivityLogFile::read(path);
    beginResetModel();
    m_rows = std::move(result.rows);
    endResetModel();
    m_error = result.error;
    // Only the log's own file is renamed aside; a damaged file at another path is left where it
    // is.
    if (result.damaged &&
        QFileInfo(path).absoluteFilePath() == QFileInfo(m_filePath).absoluteFilePath())
        keepDamagedFile();
    return result.ok();
}

void ActivityLog::keepDamagedFile()
{
    // Renamed, not copied: the next entry can never overwrite what could not be read.
    const QString kept = m_filePath + QLatin1String(".damaged");
    if (std::rename(QFile::encodeName(m_filePath).constData(),
                    QFile::encodeName(kept).constData()) != 0) {
        // When the rename fails, its reason is appended to the read error and no entry is added.
        m_error +=
            QStringLiteral("; it cannot be kept as %1: %2")
                .arg(QDir::toNativeSeparators(kept), QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // addactivity saves, and save clears m_error; after a good save the damage report is put back,
    // after a failed one the save's error stays.
    const QString damage = m_error;
    if (addactivity(ownEvent, QStringLiteral("The damaged activity log was kept as %1 (%2); a "
                                             "new log was started")
                                  .arg(QDir::toNativeSeparators(kept), damage)))
        m_error = damage;
}

QString ActivityLog::errorString() const
{
    return m_error;
}

const QList<ActivityLogEntry> &ActivityLog::entries() const
{
    return m_rows;
}

int ActivityLog::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ActivityLog::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ActivityLog::data(const QModelIndex &index, int role) const
{
    // Only display text is given; checkIndex turns away indexes outside the rows and columns.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ActivityLogEntry &entry = m_rows.at(index.row());
    switch (index.column()) {
    case TimeColumn:
        return entry.time;
    case EventColumn:
        return entry.event;
    case DetailsColumn:
        return entry.details;
    }
    return {};
}

QVariant ActivityLog::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeColumn:
        return QStringLiteral("Time");
    case EventColumn:
        return QStringLiteral("Event");
    case DetailsColumn:
        return QStringLiteral("Details");
    }
    return {};
}

QString ActivityLog::timestamp() const
{
    // The long time format of a Linux locale carries the time zone, which a desktop's own
    // "long time" does not show; the entries keep the hours, minutes and seconds only.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    const QLocale locale = QLocale::system();
    const QString time = locale.timeFormat(QLocale::LongFormat).replace(zone, QString()).trimmed();
    // The stamp is the short date format, a space, then the trimmed time format, applied to the
    // clock's current value.
    return locale.toString(m_clock(),
                           locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + time);
}

} // namespace qv
