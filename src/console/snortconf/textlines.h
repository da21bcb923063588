#pragma once

#include <QStringList>

namespace qv {

// The lines of a multi-line text with "\n" between lines: a final line break does not start
// another line, and an empty text has none.
QStringList textlines(const QString &text);

} // namespace qv
