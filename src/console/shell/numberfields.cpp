/*
 * Tests typed text with toInt. Its ok flag rejects non-numbers and fractions such as "1.5", and
 * values outside the int range.
 */
#include "console/shell/numberfields.h"

namespace qv {

bool isportnumber(const QString &text)
{
    bool whole = false;
    const int port = text.toInt(&whole);
    return whole && port >= 1 && port <= 65535;
}

bool ispositivenumber(const QString &text)
{
    bool whole = false;
    const int number = text.toInt(&whole);
    return whole && number > 0;
}

} // namespace qv
