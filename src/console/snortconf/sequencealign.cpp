/*
 * Aligns two string lists by pairing equal entries in order. The shared prefix and suffix are
 * paired directly. The middle is solved with a full longest-common-subsequence table when it is
 * small enough, and otherwise by one greedy pass. Both write into the same pairs list, which is
 * indexed by position in after.
 */
#include "console/snortconf/sequencealign.h"

#include <QHash>
#include <vector>

namespace qv {

namespace {

// Above this many cells the middle part is paired greedily instead of optimally.
constexpr qsizetype maxtablecells = 4'000'000;

void aligntable(const QStringList &before, const QStringList &after, qsizetype b0, qsizetype b1,
                qsizetype a0, qsizetype a1, QList<int> &pairs)
{
    const qsizetype rows = b1 - b0;
    const qsizetype columns = a1 - a0;
    // lengths[i][j]: longest common subsequence of before[b0+i..b1) and after[a0+j..a1).
    std::vector<int> lengths(size_t((rows + 1) * (columns + 1)), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> int & {
        return lengths[size_t(i * (columns + 1) + j)];
    };
    // The table is filled from the bottom right, so each cell's right and lower neighbours are
    // ready; the extra row and column of zeros stand for empty tails.
    for (qsizetype i = rows - 1; i >= 0; --i) {
        for (qsizetype j = columns - 1; j >= 0; --j) {
            at(i, j) = before.at(b0 + i) == after.at(a0 + j) ? at(i + 1, j + 1) + 1
                                                             : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < rows && j < columns) {
        if (before.at(b0 + i) == after.at(a0 + j)) {
            pairs[a0 + j] = int(b0 + i);
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
}

void aligngreedily(const QStringList &before, const QStringList &after, qsizetype b0, qsizetype b1,
                   qsizetype a0, qsizetype a1, QList<int> &pairs)
{
    // The positions of each entry, and how many of them lie before the last pair.
    struct Positions
    {
        QList<qsizetype> at;
        qsizetype used = 0;
    };
    QHash<QString, Positions> positions;
    for (qsizetype i = b0; i < b1; ++i)
        positions[before.at(i)].at.append(i);
    qsizetype last = b0 - 1;
    for (qsizetype j = a0; j < a1; ++j) {
        const auto found = positions.find(after.at(j));
        if (found == positions.end())
            continue;
        Positions &entry = *found;
        // Occurrences at or before the last paired index can never be used, because last only
        // grows. used therefore only moves forward.
        while (entry.used < entry.at.size() && entry.at.at(entry.used) <= last)
            ++entry.used;
        if (entry.used == entry.at.size())
            continue;
        // Each after entry takes the earliest occurrence after the last pair. This keeps the pairs
        // in order, but does not always pair as many entries as the table would.
        last = entry.at.at(entry.used++);
        pairs[j] = int(last);
    }
}

} // namespace

QList<int> alignsequences(const QStringList &before, const QStringList &after)
{
    QList<int> pairs(after.size(), -1);
    qsizetype b0 = 0;
    qsizetype a0 = 0;
    while (b0 < before.size() && a0 < after.size() && before.at(b0) == after.at(a0))
        pairs[a0++] = int(b0++);
    qsizetype b1 = before.size();
    qsizetype a1 = after.size();
    // The b1 > b0 and a1 > a0 bounds keep the suffix from reaching entries already paired as
    // prefix.
    while (b1 > b0 && a1 > a0 && before.at(b1 - 1) == after.at(a1 - 1))
        pairs[--a1] = int(--b1);
    // When one side's middle is empty there is nothing left to pair, and the remaining after
    // entries stay -1.
    if (b0 == b1 || a0 == a1)
        return pairs;
    // A 2000 by 2000 middle is exactly at the limit and still uses the table; 2001 by 2000 is
    // paired greedily.
    if ((b1 - b0) * (a1 - a0) <= maxtablecells)
        aligntable(before, after, b0, b1, a0, a1, pairs);
    else
        aligngreedily(before, after, b0, b1, a0, a1, pairs);
    return pairs;
}

} // namespace qv
