#include "runninglock.h"

#include "xdgfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QUrl>
#include <cerrno>
#include <csignal>

namespace qv {

RunningConsoleLock::RunningConsoleLock(const QString &registrySuffix)
{
    // Suffixes name settings keys, which ignore case; any character may appear in them.
    const QByteArray name = QUrl::toPercentEncoding(registrySuffix.toLower());
    m_path = runtimeFolder() + QLatin1String("/quorvane") + QString::fromLatin1(name) +
             QLatin1String(".lock");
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
    if (m_lock->isLocked())
        return true;
    QDir().mkpath(runtimeFolder());
    return m_lock->tryLock(0);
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
