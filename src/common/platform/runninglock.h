#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace qv {

// "Is the console running?": the console holds this lock, one per registry suffix, for its whole
// run; the setup tool asks isHeldByOther(). The lock file lives in the runtime folder and is
// released by the system when the holder dies.
class RunningConsoleLock
{
public:
    explicit RunningConsoleLock(const QString &registrySuffix);
    ~RunningConsoleLock();
    RunningConsoleLock(const RunningConsoleLock &) = delete;
    RunningConsoleLock &operator=(const RunningConsoleLock &) = delete;

    QString lockFilePath() const;

    // False when another console holds the lock or it cannot be taken; errorString() says which.
    bool tryLock();
    QString errorString() const;
    void unlock();
    bool isLocked() const; // held by this object
    // Held by a living process (or another object of this one), not by this object.
    bool isHeldByOther() const;

private:
    QString m_suffix;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QString m_error;
};

} // namespace qv
