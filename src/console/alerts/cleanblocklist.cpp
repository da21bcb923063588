/*
 * Filters the block list in place, dropping each entry whose address part is not a dotted quad.
 * ICMP entries are cut at their first blank, because extractaddress gives them no address.
 */
#include "console/alerts/cleanblocklist.h"

#include "console/alerts/alerttextparser.h"

namespace qv {

namespace {

bool isIcmpEntry(const QString &entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    // An entry without a blank is never treated as ICMP.
    return blank >= 0 && QStringView(entry).mid(blank + 1).startsWith(QLatin1String("ICMP"));
}

bool keeps(const QString &entry)
{
    if (isIcmpEntry(entry))
        return isdottedquad(QStringView(entry).left(entry.indexOf(QLatin1Char(' '))));
    return isdottedquad(extractaddress(entry));
}

} // namespace

void cleanblocklist(BlockList &blocklist)
{
    blocklist.removeIf([](const QString &entry) { return !keeps(entry); });
}

} // namespace qv
