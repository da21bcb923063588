#pragma once

#include <QList>
#include <QStringList>

namespace qv {

// Pairs the entries of after with equal entries of before, keeping their order and pairing as
// many as it can (a longest common subsequence). Returns, for every entry of after, the index of
// its pair in before, or -1 when it has none. Common beginnings and ends cost linear time, so a
// list that changed in a few places aligns fast however long it is.
QList<int> alignsequences(const QStringList &before, const QStringList &after);

} // namespace qv
