#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// Moves a log folder into a ZIP archive without ever losing a log. The archive is written under
// a temporary name beside its final name, closed, synced and verified (reopened; entry count and
// sizes equal to what was added), renamed into place, and only then are the archived sources
// removed - each one only when it is still the file that was archived (same size and time).
// A failed or cancelled archive removes nothing. Links are stored as links and never followed;
// what is not a file, a folder or a link (a FIFO, a socket, a device) and files that cannot be
// read stay in the log folder. Safe to run on a worker thread: the events are called on it.
class LogArchiver
{
public:
    struct Events
    {
        std::function<void(qint64 files)> totalfiles;
        std::function<void(qint64 bytes)> totalsize;
        // The number of files written so far.
        std::function<void(qint64 done)> filesdone;
        std::function<void(const QString &message)> message;
        // Polled while the archive is written; true ends it, nothing removed.
        std::function<bool()> cancelled;
    };

    struct Result
    {
        bool archived = false; // the archive is complete under its final name
        bool cancelled = false;
        QString error;
        qint64 filesadded = 0;
        // Sources left in the log folder, with the reason, one line each.
        QStringList kept;
    };

    // Compression is level 9 except for suffixes whose contents are already compressed.
    static bool storedwithoutcompression(const QString &filename);
    // The temporary name the archive has until it is complete.
    static QString temporaryname(const QString &archivepath);

    static Result archive(const QString &logfolder, const QString &archivepath,
                          const Events &events);
};

} // namespace qv
