#include "console/viewer/lookupfields.h"

namespace qv {

LookupFields selectiontolookup(const QString &selected, const LookupFields &current)
{
    const bool candidate = selected.contains(u'.') && !selected.contains(u' ') &&
                           !selected.contains(u':') && selected.size() < 16;
    if (!candidate)
        return {QString(), selected};
    if (selected.count(u'.') == 3)
        return {selected, current.arachedit};
    return current;
}

} // namespace qv
