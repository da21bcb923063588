#pragma once

#include <QString>

namespace qv {

// The folder that holds quorvane.ini, idsactivity.log, alertmail.ids and the working copies,
// always with a trailing "/". It is the executable's folder (a portable install, as the build
// tree is), except for an executable installed below /usr, which cannot write there: then
// $XDG_DATA_HOME/quorvane/. QUORVANE_HOME overrides both. The folder is created when missing;
// a failure to create it is given in error.
QString programFolder(QString *error = nullptr);

// The rules above for an executable in the given folder, without creating anything.
QString programFolderFor(const QString &executableFolder);

} // namespace qv
