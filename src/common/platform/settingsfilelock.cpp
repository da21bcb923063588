/*
 * Keeps saves of the settings file from overlapping between processes with flock on the lock file
 * beside it. acquire opens or creates that file, then retries a non-blocking exclusive lock until
 * it succeeds or waitMs passes. The destructor closes the descriptor, which drops the lock, so the
 * lock lasts from a successful acquire until the object is destroyed.
 */
#include "settingsfilelock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv {

namespace {

// The pause between tries; a wait of 10000 ms makes about 500 tries.
constexpr int retryMs = 20;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

SettingsFileLock::SettingsFileLock(QString settingsFilePath)
    : m_settingsFilePath(std::move(settingsFilePath))
{}

SettingsFileLock::~SettingsFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the descriptor releases the flock
}

bool SettingsFileLock::acquire(int waitMs, QString *error)
{
    const QString lockFilePath = m_settingsFilePath + QLatin1String(".lock");
    const QString shown = QDir::toNativeSeparators(lockFilePath);
    const QByteArray native = QFile::encodeName(lockFilePath);
    // O_NOFOLLOW refuses a symbolic link at the lock path, and O_CLOEXEC keeps started programs
    // from inheriting the descriptor and, with it, the lock.
    m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) // a lock file made by another user may still be locked for reading
        m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (m_fd < 0) {
        if (error)
            *error =
                QStringLiteral("%1: the lock file cannot be opened: %2").arg(shown, systemError());
        return false;
    }
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            if (error)
                *error =
                    QStringLiteral("%1: the file cannot be locked: %2").arg(shown, systemError());
            break;
        }
        // Checked only after a failed try, so a waitMs of 0 still tries once.
        if (deadline.hasExpired()) {
            if (error)
                *error = QStringLiteral("%1 is being saved by another program")
                             .arg(QDir::toNativeSeparators(m_settingsFilePath));
            break;
        }
        QThread::msleep(retryMs);
    }
    ::close(m_fd);
    // Reset so the destructor does not close the descriptor a second time.
    m_fd = -1;
    return false;
}

} // namespace qv
