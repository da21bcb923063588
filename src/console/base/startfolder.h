#pragma once

#include <QString>

namespace qv {

// The folder a file chooser opens in for the file at path: its folder when the path is absolute
// and that folder exists; else fallback when it exists; else the user's home folder (a chooser
// left to itself opens in the working folder, often "/").
QString existingFolderOf(const QString &path, const QString &fallback = QString());

} // namespace qv
