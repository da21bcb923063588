/*
 * Finds a needle in bytes while ignoring ASCII letter case. A one-byte needle is found with memchr
 * for each case. Longer needles use a Horspool scan in which every comparison goes through the
 * fold table, which lowers A to Z and leaves other bytes alone.
 */
#include "console/viewer/caselessfind.h"

#include <array>
#include <cstring>

namespace qv {

namespace {

constexpr std::array<unsigned char, 256> foldTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
    return table;
}

constexpr std::array<unsigned char, 256> fold = foldTable();

// A single byte: memchr is far faster than any table, so look for both cases with it.
qint64 findbyte(const unsigned char *data, qint64 size, unsigned char byte)
{
    // The lower case is searched over all the data first. That hit then bounds the upper-case
    // search to the bytes before it, so the earlier of the two wins without scanning past it
    // twice.
    const unsigned char lower = fold[byte];
    const unsigned char upper =
        lower >= 'a' && lower <= 'z' ? static_cast<unsigned char>(lower - ('a' - 'A')) : lower;
    const void *a = std::memchr(data, lower, size_t(size));
    if (lower == upper)
        return a ? static_cast<const unsigned char *>(a) - data : -1;
    const qint64 limit = a ? static_cast<const unsigned char *>(a) - data : size;
    const void *b = std::memchr(data, upper, size_t(limit));
    if (b)
        return static_cast<const unsigned char *>(b) - data;
    return a ? limit : -1;
}

} // namespace

qint64 caselessfind(QByteArrayView haystack, QByteArrayView needle)
{
    const qint64 n = haystack.size();
    const qint64 m = needle.size();
    if (m == 0 || m > n)
        return -1;
    const auto *text = reinterpret_cast<const unsigned char *>(haystack.data());
    const auto *pattern = reinterpret_cast<const unsigned char *>(needle.data());
    if (m == 1)
        return findbyte(text, n, pattern[0]);

    std::array<qint64, 256> skip;
    skip.fill(m);
    for (qint64 i = 0; i < m - 1; ++i)
        skip[fold[pattern[i]]] = m - 1 - i;
    const unsigned char last = fold[pattern[m - 1]];
    qint64 at = 0;
    while (at <= n - m) {
        // Example: needle "abc" gives skip 2 for a, 1 for b and 3 otherwise. In "xxAbC", the 'A'
        // under the last place shifts by 2, then "AbC" matches at 2.
        const unsigned char c = fold[text[at + m - 1]];
        if (c == last) {
            qint64 i = m - 2;
            while (i >= 0 && fold[text[at + i]] == fold[pattern[i]])
                --i;
            if (i < 0)
                return at;
        }
        at += skip[c];
    }
    return -1;
}

} // namespace qv
