/*
 * Resolves the XDG base folders from the environment. Each folder falls back when its variable is
 * unset, empty or relative: the config and data folders to a fixed place under the home folder,
 * the runtime folder to Qt's runtime location.
 */
#include "xdgfolders.h"

#include <QDir>
#include <QStandardPaths>

namespace qv {

namespace {

QString absoluteFromEnvironment(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty() || QDir::isRelativePath(value))
        return fallback;
    // cleanPath removes doubled separators and a trailing "/", so "/tmp//cfg/" comes back as
    // "/tmp/cfg".
    return QDir::cleanPath(value);
}

} // namespace

QString xdgConfigHome()
{
    return absoluteFromEnvironment("XDG_CONFIG_HOME", QDir::homePath() + QLatin1String("/.config"));
}

QString xdgDataHome()
{
    return absoluteFromEnvironment("XDG_DATA_HOME",
                                   QDir::homePath() + QLatin1String("/.local/share"));
}

QString runtimeFolder()
{
    const QString value = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!value.isEmpty() && !QDir::isRelativePath(value))
        return QDir::cleanPath(value);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

} // namespace qv
