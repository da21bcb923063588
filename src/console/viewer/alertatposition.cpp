/*
 * Finds the alert around a byte position in the log. It walks up from the row holding the position
 * to the "[**]" header, then collects the rows below it into one block. gid and sid come from the
 * header line, and the first dotted-quad source comes from the block. Blank rows bound the search
 * in both directions.
 */
#include "console/viewer/alertatposition.h"

#include "console/viewer/alertlogtext.h"

#include <QRegularExpression>

namespace qv {

namespace {

// A full alert is a handful of lines; looking further only finds another alert.
constexpr int blockLines = 8;

QString lineAt(const AlertLogText &text, qint64 rowStart)
{
    return QString::fromUtf8(text.bytes(rowStart, text.rowend(rowStart) - rowStart));
}

bool isHeader(const QString &line)
{
    return line.contains(QLatin1String("[**]"));
}

} // namespace

AlertAt alertatposition(const AlertLogText &text, qint64 position)
{
    AlertAt alert;
    if (text.size() == 0)
        return alert;
    qint64 row = text.rowstart(position);
    QString line = lineAt(text, row);
    if (line.trimmed().isEmpty())
        return alert;
    // At most blockLines rows above are tried, and a blank row or the start of the text ends the
    // walk. A one-line alert is its own header, so the loop does not run.
    for (int back = 0; !isHeader(line) && back < blockLines; ++back) {
        const qint64 previous = text.previousrow(row);
        if (previous < 0)
            break;
        const QString above = lineAt(text, previous);
        if (above.trimmed().isEmpty())
            break;
        row = previous;
        line = above;
    }
    if (!isHeader(line))
        return alert;

    QString block = line;
    qint64 next = row;
    for (int forward = 0; forward < blockLines; ++forward) {
        next = text.nextrow(next);
        if (next < 0)
            break;
        const QString below = lineAt(text, next);
        if (below.trimmed().isEmpty() || isHeader(below))
            break;
        block += u'\n' + below;
    }

    static const QRegularExpression signature(QStringLiteral(R"(\[(\d+):(\d+):(\d+)\])"));
    static const QRegularExpression source(
        QStringLiteral(R"((\d{1,3}(?:\.\d{1,3}){3})(?::\d+)?\s*->\s*\S)"));
    // Example: a header holding "[1:2003:8]" gives gid "1" and sid "2003"; the third number is not
    // kept.
    if (const QRegularExpressionMatch m = signature.match(line); m.hasMatch()) {
        alert.gid = m.captured(1);
        alert.sid = m.captured(2);
    }
    // The source is searched in the whole block, so an alert whose addresses sit below its header
    // still finds it. Only the address is captured, not the port after ":".
    if (const QRegularExpressionMatch m = source.match(block); m.hasMatch())
        alert.source = m.captured(1);
    return alert;
}

} // namespace qv
