#pragma once

#include <QString>

namespace qv {

// The sort state both tables of the ruleset management window share.
struct TSortState
{
    int column = 0;
    bool ascending = true;

    // A header click: the same column reverses the direction, another one sorts it ascending.
    void click(int clicked);
    // A column a table does not have counts as its first column.
    int columnwithin(int columncount) const;
};

// The order of two cells: integers as numbers, other texts by the locale's collation, integers
// before other texts so that the order is total even in a mixed column.
int comparecells(const QString &a, const QString &b);

} // namespace qv
