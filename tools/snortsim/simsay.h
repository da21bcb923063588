#pragma once

#include <QString>

namespace qv {

// Writes one line to standard output at once, so that the console reading it sees every line
// as Snort would print it.
void say(const QString &line);

} // namespace qv
