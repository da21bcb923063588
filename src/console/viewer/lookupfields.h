#pragma once

#include <QString>

namespace qv {

// The two look-up fields of the viewer's toolbar.
struct LookupFields
{
    QString hostnamelookup; // whois
    QString arachedit;      // CVE keyword search

    bool operator==(const LookupFields &) const = default;
};

// What a selection in the text puts into the fields: a short text with a dot and without blank
// or colon is an address candidate and fills the whois field when it has exactly three dots
// (any other count leaves both fields); every other text, the empty one too, goes to the
// keyword field and empties the whois field.
LookupFields selectiontolookup(const QString &selected, const LookupFields &current);

} // namespace qv
