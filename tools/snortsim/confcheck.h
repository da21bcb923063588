#pragma once

#include <QString>

namespace qv {

// Checks a configuration file as Snort reads it at start: statements continued with a trailing
// "\" are joined, and one that runs into the next statement (or past the end of the file) is
// refused; every "include" names a file that can be read (relative names from the configuration's
// folder, $NAME references from the var, ipvar and portvar lines read so far); rules and
// preprocessors use no variable that was not defined before them. Included files are checked the
// same way.
// Returns the problem in Snort's words, or an empty text when there is none.
QString checkConfiguration(const QString &confFile);

} // namespace qv
