#pragma once

#include <QString>

namespace qv::test {

// What an option list makes Snort look for, in a form two lists can be compared by: the payload
// checks in their order, each content with the set of modifiers that bind to it, and the other
// options as a sorted set. Blanks, the order of flow words and flag letters, and the default big
// endianness of byte tests do not count.
QString detectionsignature(const QString &options);

} // namespace qv::test
