#pragma once

#include <QString>

namespace qv {

// The lock that keeps two programs from saving the settings file at the same time: an exclusive
// flock on the lock file beside it (the settings file's name with ".lock"). The kernel releases the
// lock when its holder ends, however it ends, so a killed program never leaves a lock behind; the
// file itself stays and is reused.
class SettingsFileLock
{
public:
    explicit SettingsFileLock(QString settingsFilePath);
    ~SettingsFileLock(); // releases the lock
    SettingsFileLock(const SettingsFileLock &) = delete;
    SettingsFileLock &operator=(const SettingsFileLock &) = delete;

    // Waits at most waitMs for a living holder to finish. False with error set when the lock
    // file cannot be opened or the holder keeps the lock longer.
    bool acquire(int waitMs, QString *error);

private:
    QString m_settingsFilePath;
    int m_fd = -1;
};

} // namespace qv
