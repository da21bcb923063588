#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace qv {

struct FileStatus
{
    qint64 size = 0;
    qint64 modifiedMsecs = 0; // last write, milliseconds since the epoch
};

// Size and last-write time of a regular file the caller may read, from one stat call: nothing
// is opened, so a FIFO or a locked file never blocks. A missing file, a directory, a device, a
// symlink loop or a file without read permission gives nothing.
std::optional<FileStatus> readableFileStatus(const QString &path);

} // namespace qv
