#pragma once

#include "console/alerts/alertlines.h"
#include "console/alerts/blocklist.h"

#include <QString>
#include <QStringView>

namespace qv {

// Collects the two endpoints of every alert in a fast or full alert log, each as an address with
// an optional ":port", a blank and a protocol word ("10.1.1.1:1025 TCP", "10.2.2.2 IP",
// "10.1.1.9 ICMP 8 0"). Clears blocklist first. A block it cannot read adds nothing; a log that
// cannot be read to its end leaves blocklist empty and returns false.
bool parsealertlog(const AlertLines &alertlines, BlockList &blocklist);

// The address of an IP, TCP or UDP entry; empty for any other entry (ICMP).
QString extractaddress(QStringView entry);

// Four decimal numbers from 0 to 255 joined by three dots, nothing else.
bool isdottedquad(QStringView text);

} // namespace qv
