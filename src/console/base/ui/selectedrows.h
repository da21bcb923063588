#pragma once

#include <QList>

class QTreeWidget;

namespace qv {

// The positions of the selected top-level rows of the list, in ascending order.
QList<int> selectedrows(const QTreeWidget *list);

} // namespace qv
