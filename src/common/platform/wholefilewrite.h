#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// Replaces a file whole and atomically: the bytes go to "<file>.saving", are flushed to disk and
// renamed over the file, so a reader sees the old or the new file, never a torn one. The caller
// holds a lock that keeps other writers of the same file away: the temporary name is fixed, and
// one left behind by a killed writer is removed by the next write. The replacement keeps the
// mode (and, for root, the owner) of the file it replaces; a file the caller may not write is
// refused. A symbolic link is followed, so the file it names is replaced.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error);

// The temporary file writeWholeFile uses for path.
QString wholeFileTemporary(const QString &path);

} // namespace qv
