/*
 * Holds the header-click sort state both tables share and the cell comparison used to order their
 * rows.
 */
#include "console/ruletools/rulesort.h"

#include <QCollator>

namespace qv {

void TSortState::click(int clicked)
{
    if (clicked == column) {
        ascending = !ascending;
    } else {
        column = clicked;
        ascending = true;
    }
}

int TSortState::columnwithin(int columncount) const
{
    return column >= 0 && column < columncount ? column : 0;
}

// Example: "9" before "10" as numbers; "10" before "abc" since integers come first; "1.5" is no
// integer and goes to the collator.
int comparecells(const QString &a, const QString &b)
{
    bool aint = false;
    bool bint = false;
    const qlonglong an = a.toLongLong(&aint);
    const qlonglong bn = b.toLongLong(&bint);
    if (aint && bint)
        return an < bn ? -1 : (an > bn ? 1 : 0);
    if (aint != bint)
        return aint ? -1 : 1;
    static const QCollator collator;
    return collator.compare(a, b);
}

} // namespace qv
