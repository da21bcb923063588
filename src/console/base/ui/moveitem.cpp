/*
 * Moves a top-level list row by inserting a clone at its new slot and deleting the original.
 */
#include "console/base/ui/moveitem.h"

#include <QTreeWidget>

namespace qv {

int moveitem(QTreeWidget *list, int from, int to)
{
    const int count = list->topLevelItemCount();
    if (from < 0 || from >= count || to < 0 || to > count)
        return -1;
    QTreeWidgetItem *original = list->topLevelItem(from);
    QTreeWidgetItem *copy = original->clone();
    list->insertTopLevelItem(to, copy);
    delete original;
    list->clearSelection();
    list->setCurrentItem(copy);
    copy->setSelected(true);
    // Deleting the original shifts the rows after it up, so a move from row 1 to 4 ends at 3.
    return list->indexOfTopLevelItem(copy);
}

} // namespace qv
