#pragma once

#include <QString>

namespace qv {

// The folder a file chooser opens in for the file at path: its folder when that exists, else
// empty so the chooser picks its own.
QString existingFolderOf(const QString &path);

} // namespace qv
