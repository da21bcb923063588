#include "runninglock.h"

#include "xdgfolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QUrl>
#include <cerrno>
#include <csignal>

namespace qv {

namespace {

// The longest file name the file systems of the runtime folder take.
constexpr qsizetype maxFileNameLength = 255;

// Suffixes name settings keys, which ignore case; any character may appear in them. A suffix too
// long for a file name is named by its hash instead.
QString lockFileName(const QString &registrySuffix)
{
    const QString lowered = registrySuffix.toLower();
    const QString name = QLatin1String("quorvane") +
                         QString::fromLatin1(QUrl::toPercentEncoding(lowered)) +
                         QLatin1String(".lock");
    if (name.size() <= maxFileNameLength)
        return name;
    return QLatin1String("quorvane-") +
           QString::fromLatin1(
               QCryptographicHash::hash(lowered.toUtf8(), QCryptographicHash::Sha256).toHex()) +
           QLatin1String(".lock");
}

} // namespace

RunningConsoleLock::RunningConsoleLock(const QString &registrySuffix) : m_suffix(registrySuffix)
{
    m_path = runtimeFolder() + QLatin1Char('/') + lockFileName(registrySuffix);
    m_lock = std::make_unique<QLockFile>(m_path);
    // Held for the whole run: only a dead holder makes it stale, never its age.
    m_lock->setStaleLockTime(0);
}

RunningConsoleLock::~RunningConsoleLock() = default;

QString RunningConsoleLock::lockFilePath() const
{
    return m_path;
}

bool RunningConsoleLock::tryLock()
{
    m_error.clear();
    if (m_lock->isLocked())
        return true;
    const QString folder = runtimeFolder();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("The running-console lock %1 cannot be taken: the folder %2 "
                                 "cannot be created")
                      .arg(QDir::toNativeSeparators(m_path), QDir::toNativeSeparators(folder));
        return false;
    }
    if (m_lock->tryLock(0))
        return true;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        m_error = QStringLiteral("Another console with the registry key suffix \"%1\" is running")
                      .arg(m_suffix);
        break;
    case QLockFile::PermissionError:
        m_error = QStringLiteral("The running-console lock %1 cannot be taken: permission denied")
                      .arg(QDir::toNativeSeparators(m_path));
        break;
    default:
        m_error = QStringLiteral("The running-console lock %1 cannot be written")
                      .arg(QDir::toNativeSeparators(m_path));
        break;
    }
    return false;
}

QString RunningConsoleLock::errorString() const
{
    return m_error;
}

void RunningConsoleLock::unlock()
{
    if (m_lock->isLocked())
        m_lock->unlock();
}

bool RunningConsoleLock::isLocked() const
{
    return m_lock->isLocked();
}

bool RunningConsoleLock::isHeldByOther() const
{
    if (m_lock->isLocked())
        return false;
    // Read the holder without touching the lock, so that asking never gets in the way of a
    // console that is just starting.
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock->getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    // The same test as QLockFile's: a process id taken over by another program is no holder.
    const QString running = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid))
                                .symLinkTarget()
                                .section(QLatin1Char('/'), -1);
    QFileInfo holder(application);
    if (holder.isSymLink())
        holder.setFile(holder.symLinkTarget());
    return running.isEmpty() || application.isEmpty() || running == holder.fileName();
}

} // namespace qv
