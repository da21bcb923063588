#pragma once

#include <QString>

namespace qv {

// The name of the user the program runs as; empty when it cannot be found.
QString userName();

} // namespace qv
