#pragma once

#include <QList>
#include <QString>

namespace qv {

// What an output item is; also selects its icon. Items read from a file whose plugin is not
// recognised have no kind (none).
enum class TOutputKind
{
    none = 0,
    file = 1,     // alert_full, alert_fast, alert_unified, log_tcpdump, log_unified
    syslog = 2,   // alert_syslog
    database = 3, // database
    xml = 4,      // xml
    snmp = 5,     // trap_snmp
    csv = 6,      // csv
    ruletype = 7, // a ruletype (its name)
    typeline = 8, // a ruletype's "type alert" / "type log" line, its first child when created
};

// One row of the output-plugin tree.
struct TOutputItem
{
    QString text; // the whole "output ..." line, a ruletype's name, or "type alert"/"type log"
    TOutputKind kind = TOutputKind::none;
    QList<TOutputItem> children; // only ruletypes have children
};

// Where an item is in the tree: a top-level index, and a child index below it (or -1 for the
// top-level item itself).
struct TOutputPosition
{
    int top = -1;
    int child = -1;

    bool istoplevel() const { return child < 0; }
    bool operator==(const TOutputPosition &) const = default;
};

} // namespace qv
