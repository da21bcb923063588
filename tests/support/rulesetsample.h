#pragma once

#include <QByteArray>

namespace qv::test {

// A rule file in the shape of the distributed rule sets: a licence comment block, rules of the
// kinds those sets hold (web, ICMP, NetBIOS, policy) with content modifiers, pcre, byte tests,
// flowbits, references and metadata, commented-out rules and blank lines between groups. The same
// count always gives the same bytes.
QByteArray rulesetsample(int rules);

} // namespace qv::test
