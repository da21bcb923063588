#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

namespace qv::test {

// The statements Snort reads from a configuration text, written for the tests without the
// console's own reader: lines ended by "\" are joined with the next line that is neither blank
// nor a comment, comments and blank lines are dropped, and runs of blanks and tabs become one
// blank.
inline QStringList snortstatements(const QByteArray &text)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    QStringList statements;
    QString pending;
    bool continuing = false;
    for (QString line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const bool continues = line.endsWith(QLatin1Char('\\'));
        if (continues)
            line.chop(1);
        pending += line;
        continuing = continues;
        if (!continuing) {
            statements.append(pending.replace(blanks, QStringLiteral(" ")).trimmed());
            pending.clear();
        }
    }
    if (continuing)
        statements.append(pending.replace(blanks, QStringLiteral(" ")).trimmed());
    return statements;
}

// The comment lines of a text, trimmed, in order.
inline QStringList commentlines(const QByteArray &text)
{
    QStringList comments;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1Char('#')))
            comments.append(line.trimmed());
    }
    return comments;
}

} // namespace qv::test
