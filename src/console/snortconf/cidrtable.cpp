/*
 * Holds the fixed list of CIDR rows and maps a selected row back to its prefix suffix.
 */
#include "console/snortconf/cidrtable.h"

namespace qv {

const QStringList &cidrrows()
{
    // The rows are not in prefix order (row 2 is /27, row 5 is /23), so a row's suffix must be
    // read from its text and cannot be computed from its index.
    static const QStringList rows{
        QStringLiteral("/32 Single Host"),
        QStringLiteral("/24 1 Class C 256 hosts"),
        QStringLiteral("/27 1/8th of a Class C 32 hosts"),
        QStringLiteral("/26 1/4th of a Class C 64 hosts"),
        QStringLiteral("/25 1/2 of a Class C 128 hosts"),
        QStringLiteral("/23 2 Class C 512 hosts"),
        QStringLiteral("/22 4 Class C 1,024 hosts"),
        QStringLiteral("/21 8 Class C 2,048 hosts"),
        QStringLiteral("/20 16 Class C 4,096 hosts"),
        QStringLiteral("/19 32 Class C 8,192 hosts"),
        QStringLiteral("/18 64 Class C 16,384 hosts"),
        QStringLiteral("/17 128 Class C 32,768 hosts"),
        QStringLiteral("/16 256 Class C 65,536 hosts (= 1 Class B)"),
        QStringLiteral("/15 512 Class C 131,072 hosts"),
        QStringLiteral("/14 1,024 Class C 262,144 hosts"),
        QStringLiteral("/13 2,048 Class C 524,288 hosts"),
    };
    return rows;
}

QString cidrsuffix(int row)
{
    // Row -1, as for no selection, or any index past the last row gives "/32".
    if (row < 0 || row >= cidrrows().size())
        return QStringLiteral("/32");
    // Every suffix is a slash and two digits, so the first three characters are the suffix: "/24 1
    // Class C 256 hosts" gives "/24".
    return cidrrows().at(row).left(3);
}

} // namespace qv
