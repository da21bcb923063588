/*
 * Maps each selected item to its top-level position and sorts the positions; a selected child row
 * would give -1.
 */
#include "console/base/ui/selectedrows.h"

#include <QTreeWidget>
#include <algorithm>

namespace qv {

QList<int> selectedrows(const QTreeWidget *list)
{
    QList<int> rows;
    for (QTreeWidgetItem *item : list->selectedItems())
        rows.append(list->indexOfTopLevelItem(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace qv
