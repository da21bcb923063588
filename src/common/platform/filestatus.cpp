/*
 * Checks a path with stat and access without opening it, and returns the file's size and its
 * modification time in milliseconds.
 */
#include "common/platform/filestatus.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

std::optional<FileStatus> readableFileStatus(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QByteArray native = QFile::encodeName(path);
    struct stat status
    {
    };
    if (::stat(native.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    if (::access(native.constData(), R_OK) != 0)
        return std::nullopt;
    // The time is seconds times 1000 plus nanoseconds divided by a million; for example, 5 s and
    // 250000000 ns give 5250.
    return FileStatus{qint64(status.st_size),
                      qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000};
}

} // namespace qv
