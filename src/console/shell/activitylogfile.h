#pragma once

#include "console/shell/activitylogentry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qv {

// The activity log file ("idsactivity.log"): the tree stream of the log's list view, little-endian.
//
//   signature  45 20 56 00 54 00 VV 00 20 00 46 20   (VV: stream version, written as 2)
//   row count  32 bits (version 2 only; version 1 files hold node chunks up to the end)
//   per row    node chunk (type 1, size 33 + n) = base chunk (type 2, size 17) + user data chunk
//              (type 4, size n) holding time, event and details, each a 32-bit byte count and
//              that many bytes of text (UTF-8, the system code page here)
//
// A reader needs only the signature, the count and the three texts; chunks of other types are
// skipped by their size.
class ActivityLogFile
{
public:
    struct ReadResult
    {
        QList<ActivityLogEntry> rows; // the rows read before any error
        QString error;                // empty when the whole stream was read
        bool damaged = false;         // the bytes were read but are not a whole log
        bool ok() const { return error.isEmpty(); }
    };

    static QByteArray serialise(const QList<ActivityLogEntry> &rows);
    static ReadResult parse(const QByteArray &data);

    // Replaces the file atomically. On failure the file is unchanged and *error says why.
    static bool write(const QString &path, const QList<ActivityLogEntry> &rows,
                      QString *error = nullptr);
    static ReadResult read(const QString &path);
};

} // namespace qv
