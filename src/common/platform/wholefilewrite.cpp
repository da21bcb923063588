/*
 * Replaces a file atomically. The bytes go into a sibling temporary file, are flushed with fsync
 * and renamed over the target, and the folder is synced so the rename survives a crash. An
 * existing target's mode, and its owner when run as root, carry over to the new file. A symbolic
 * link is kept, and the file it points to is replaced.
 */
#include "wholefilewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

bool failWith(const QString &path, QString *error)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                              QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString wholeFileTemporary(const QString &path)
{
    return path + QLatin1String(".saving");
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    // For a link whose target exists, the canonical path is written. A dangling link gives the
    // path itself, and the rename then replaces the link.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    const QByteArray nativeTarget = QFile::encodeName(target);
    const QString temporary = wholeFileTemporary(target);
    const QByteArray nativeTemporary = QFile::encodeName(temporary);

    struct stat old = {};
    const bool existed = ::stat(nativeTarget.constData(), &old) == 0;
    // rename() needs only write access to the folder, so without this check a read-only file would
    // still be replaced.
    if (existed && ::access(nativeTarget.constData(), W_OK) != 0)
        return failWith(target, error);

    // A temporary left by a killed save is removed first, because O_EXCL refuses an existing name
    // and O_NOFOLLOW refuses a link there.
    if (::unlink(nativeTemporary.constData()) != 0 && errno != ENOENT)
        return failWith(temporary, error);
    const int fd = ::open(nativeTemporary.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return failWith(temporary, error);
    if (existed) {
        if (::geteuid() == 0) {
            // Best effort: a file root saves for a user stays the user's.
            [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        }
        ::fchmod(fd, old.st_mode & 07777);
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() may change errno, so the error of a failed write or fsync is kept for the message.
    const int savedErrno = errno;
    ::close(fd);
    if (!written || ::rename(nativeTemporary.constData(), nativeTarget.constData()) != 0) {
        const int failure = written ? errno : savedErrno;
        ::unlink(nativeTemporary.constData());
        errno = failure;
        return failWith(target, error);
    }
    syncFolder(target);
    return true;
}

} // namespace qv
