#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The folders log rotation never empties: the root, the system's own folders and everything
// below them, and the home folder itself.
QStringList protectedfolders();

// Whether the log folder may be rotated: refused when its text holds "%" or "..", when it is
// not an absolute path, when it is (or, after resolving links, lies inside) a protected folder,
// or when it is the home folder. homefolder is passed so tests can set it.
bool logfoldermayrotate(const QString &logfolder, const QString &homefolder);

// Whether the target folder lies inside the log folder (or is it).
bool targetinsidelogfolder(const QString &target, const QString &logfolder);

} // namespace qv
