#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The rows of the variables wizard's "CIDR subnet configurations:" list, in their order.
const QStringList &cidrrows();

// The suffix a row stands for: its first three characters ("/24"); "/32" for no row (a row
// outside the table).
QString cidrsuffix(int row);

} // namespace qv
