#pragma once

#include <QString>

namespace qv {

// Starts the alert program from its command line (the first word is the program) without a
// shell and without waiting for it. False when the line is empty or malformed or the program
// cannot be started.
bool startexternalprogram(const QString &commandLine);

} // namespace qv
