#pragma once

#include <QHostAddress>
#include <QList>
#include <QStringList>

namespace qv {

// The address lists of the wizards offer at most this many local addresses.
inline constexpr int maxlocaladdresses = 11;

// The local host's IPv4 addresses as dotted quads, in the order of its interfaces that are up,
// at most maxlocaladdresses. Loopback addresses are left out: they are no home network. An empty
// list when none is found; nothing is reported.
QStringList getlocaladdresses();

// The IPv4 addresses of the list as dotted quads, in order, loopback and IPv6 skipped, at most
// maxlocaladdresses.
QStringList localaddresstexts(const QList<QHostAddress> &addresses);

} // namespace qv
