/*
 * Decides whether a log folder may be rotated and whether a target lies inside it, by comparing
 * paths against the root, a fixed list of system trees and the home folder. Each check runs twice:
 * once on the cleaned text and once on the link-resolved form, where the path exists. A folder is
 * allowed only when both forms pass. So a link that points into a system folder is refused, and so
 * is a path spelled with extra separators or "." parts.
 */
#include "console/maintenance/logfolderguard.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {

// Folders refused together with everything below them.
const QStringList systemtrees = {
    QStringLiteral("/etc"),    QStringLiteral("/usr"),   QStringLiteral("/bin"),
    QStringLiteral("/sbin"),   QStringLiteral("/boot"),  QStringLiteral("/proc"),
    QStringLiteral("/sys"),    QStringLiteral("/dev"),   QStringLiteral("/run"),
    QStringLiteral("/lib"),    QStringLiteral("/lib32"), QStringLiteral("/lib64"),
    QStringLiteral("/libx32"),
};

// Matches whole path components: "/usr" covers "/usr" and "/usr/local" but not "/usrdata", because
// the folder must be followed by a separator.
bool inside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The path with "." and duplicate separators removed and, where it exists, links resolved.
QString canonical(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    // canonicalFilePath returns an empty string for a path that does not exist, so the cleaned
    // text stands in then.
    const QString resolved = QFileInfo(clean).canonicalFilePath();
    return resolved.isEmpty() ? clean : resolved;
}

bool refusedpath(const QString &path, const QString &home)
{
    // The home folder is refused only when it matches exactly, so folders below home stay allowed,
    // unlike folders below the system trees.
    if (path == QLatin1String("/") || (!home.isEmpty() && path == home))
        return true;
    for (const QString &tree : systemtrees) {
        if (inside(path, tree))
            return true;
    }
    return false;
}

} // namespace

QStringList protectedfolders()
{
    return QStringList{QStringLiteral("/")} + systemtrees;
}

bool logfoldermayrotate(const QString &logfolder, const QString &homefolder)
{
    // These text checks run before cleanPath, which would fold ".." away and hide the traversal; a
    // blank folder is refused here too.
    if (logfolder.contains(QLatin1Char('%')) || logfolder.contains(QLatin1String("..")) ||
        QDir::isRelativePath(logfolder) || logfolder.trimmed().isEmpty())
        return false;
    const QString home = homefolder.isEmpty() ? QString() : QDir::cleanPath(homefolder);
    const QString clean = QDir::cleanPath(logfolder);
    // With an empty homefolder, both home values stay empty and refusedpath skips the home
    // comparison.
    return !refusedpath(clean, home) && !refusedpath(canonical(clean), canonical(home));
}

bool targetinsidelogfolder(const QString &target, const QString &logfolder)
{
    const QString log = QDir::cleanPath(logfolder);
    // True when either spelling places the target at or below the log folder.
    return inside(QDir::cleanPath(target), log) || inside(canonical(target), canonical(log));
}

} // namespace qv
