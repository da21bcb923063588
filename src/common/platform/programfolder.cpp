/*
 * Chooses the program data folder, always with one trailing slash: QUORVANE_HOME when it is set, a
 * per-user XDG data folder for executables under /usr, and otherwise the executable's own folder.
 */
#include "programfolder.h"

#include "xdgfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {

QString withSlash(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    // cleanPath drops a trailing slash except on the root, so "/" stays "/" and "/opt/q//" becomes
    // "/opt/q/".
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

bool isSystemPrefix(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    // "/usr/bin" matches but "/usrlocal" does not.
    return clean == QLatin1String("/usr") || clean.startsWith(QLatin1String("/usr/"));
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe"))
        .canonicalFilePath()
        .section(QLatin1Char('/'), 0, -2);
}

} // namespace

QString programFolderFor(const QString &executableFolder)
{
    const QString overridden = qEnvironmentVariable("QUORVANE_HOME");
    if (!overridden.isEmpty())
        return withSlash(QDir(overridden).absolutePath());
    if (isSystemPrefix(executableFolder))
        return withSlash(xdgDataHome() + QLatin1String("/quorvane"));
    return withSlash(executableFolder);
}

QString programFolder(QString *error)
{
    const QString folder = programFolderFor(executableFolder());
    // The folder is returned even when it cannot be created.
    if (!QDir().mkpath(folder) && error)
        *error = QStringLiteral("%1: the folder cannot be created")
                     .arg(QDir::toNativeSeparators(folder));
    return folder;
}

} // namespace qv
