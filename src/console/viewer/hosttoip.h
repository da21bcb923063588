#pragma once

#include <QString>

namespace qv {

// A host name's first IPv4 address as dotted text; empty when the name does not resolve.
QString hosttoip(const QString &name);

} // namespace qv
