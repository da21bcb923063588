#pragma once

class QTreeWidget;

namespace qv {

// Moves a top-level row of the list: a copy of the row (texts, check states, data) is inserted
// before position to, and the row itself removed. The moved row is then the only selected row,
// at to - 1 when it moved down and at to when it moved up; its new position is returned. Rows
// outside the list leave it unchanged (-1).
int moveitem(QTreeWidget *list, int from, int to);

} // namespace qv
