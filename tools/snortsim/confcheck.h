#pragma once

#include <QString>

namespace qv {

// Checks a configuration file as Snort reads it at start: the file can be read, and every
// "include" names a file that can be read (relative names from the configuration's folder,
// $NAME references from the "var" lines read so far). Included files are checked the same way.
// Returns the problem in Snort's words, or an empty text when there is none.
QString checkConfiguration(const QString &confFile);

} // namespace qv
