/*
 * Splits on "\n": "a\n\n" gives "a" and one empty line, and "\n" gives one empty line.
 */
#include "console/snortconf/textlines.h"

namespace qv {

QStringList textlines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace qv
