#pragma once

#include "console/shell/activitylogentry.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace qv {

// The console's event history: rows of time, event and details in the order they were added,
// mirrored to the activity log file after every change. Whether an event is recorded at all is
// decided by the caller (the master switch and the switch of its event kind).
class ActivityLog : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        TimeColumn,
        EventColumn,
        DetailsColumn,
        ColumnCount
    };

    using Clock = std::function<QDateTime()>;

    // filePath is the file every change is written to (the program folder's "idsactivity.log").
    explicit ActivityLog(QString filePath, QObject *parent = nullptr);

    QString filePath() const;
    // The clock that stamps new rows; the local time unless replaced.
    void setClock(Clock clock);

    // Purging: when on and the log holds at least limit rows (or the limit is negative), the
    // next entry empties the log first.
    void setPurge(bool on, int limit);
    bool purgeEnabled() const;
    int purgeLimit() const;

    // Records one entry: purges, appends the row stamped with the system's short date and long
    // time format, announces it with rowAppended and rewrites the file. A failed write keeps
    // the row (the next successful write saves it) and returns false; errorString() says why.
    bool addactivity(const QString &event, const QString &details);
    // Removes every row; save() makes it persistent.
    void clear();
    bool save();
    // Replaces the rows by those of the file at path. A missing file leaves the rows as they
    // are. A damaged file leaves the rows read before the damage and returns false; when it is
    // the log's own file, it is kept as "<file>.damaged" (replacing an older one) and the log
    // goes on in a new file that records this.
    bool load(const QString &path);
    // The event kind of the log's own entries.
    static const QString ownEvent;
    QString errorString() const;

    const QList<ActivityLogEntry> &entries() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // A row was added by addactivity; the view makes it the focused row.
    void rowAppended(int row);

private:
    QString timestamp() const;
    void keepDamagedFile();

    QString m_filePath;
    Clock m_clock;
    bool m_purge = false;
    int m_purgeLimit = 2;
    QList<ActivityLogEntry> m_rows;
    QString m_error;
};

} // namespace qv
