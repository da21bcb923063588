#pragma once

#include <QString>

namespace qv {

// The registry key suffix sits in "quorvane.ini" of the program folder, so that consoles
// installed side by side each find their own settings before any settings are read.
QString inisuffixpath(const QString &programFolder);
// Empty when the file or the value is missing.
QString readinisuffix(const QString &programFolder);
bool writeinisuffix(const QString &programFolder, const QString &suffix, QString *error);

} // namespace qv
