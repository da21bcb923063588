#pragma once

#include "console/alerts/blocklist.h"

namespace qv {

// Keeps only entries whose address is a dotted quad. An ICMP entry ("10.1.1.9 ICMP 8 0") has no
// address that extractaddress takes; it is judged by the text before its first blank, so an
// IPv4 host that pings or is pinged reaches the plugin like any other, while IPv6 and odd texts
// do not. Each entry is judged on its own, so the order of the list does not matter.
void cleanblocklist(BlockList &blocklist);

} // namespace qv
