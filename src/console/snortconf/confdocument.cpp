/*
 * Cuts a configuration text into physical lines and then into logical statements the way Snort
 * reads them, joining lines ended by a backslash. statementrank then classifies a statement by its
 * first word, so that statements missing from a file can be placed in order.
 */
#include "console/snortconf/confdocument.h"

#include "console/snortconf/configline.h"

#include <QStringTokenizer>

namespace qv {

namespace {

bool continues(const QString &trimmed)
{
    // The test runs on the trimmed line, so blanks after the backslash still count as a
    // continuation.
    return trimmed.endsWith(QLatin1Char('\\'));
}

// The first word: up to a blank, a tab or a colon.
QStringView firstword(const QString &text)
{
    // "output alert_fast: x" gives "output", and "config:x" gives "config".
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != u' ' && text.at(end) != u'\t' &&
           text.at(end) != u':')
        ++end;
    return QStringView(text).first(end);
}

} // namespace

QList<TLogicalStatement> splitstatements(const QString &text, QStringList &lines)
{
    lines.clear();
    for (QStringView line : QStringTokenizer(text, QLatin1Char('\n'))) {
        // A CR LF line end leaves a CR at the end of the token; chopping it treats LF and CR LF
        // files alike.
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.append(line.toString());
    }
    // A final line break ends the last line; it does not start another one.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();

    QList<TLogicalStatement> statements;
    statements.reserve(lines.size());
    TLogicalStatement pending;
    bool continuing = false;
    // Trims the joined text, stores it and resets the statement so the next one starts from
    // default fields.
    const auto finish = [&](TLogicalStatement &statement) {
        statement.text = trimconfigline(statement.text);
        statements.append(std::move(statement));
        statement = TLogicalStatement{};
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = trimconfigline(lines.at(i));
        const bool comment = trimmed.startsWith(QLatin1Char('#'));
        if (continuing) {
            // Snort skips blank and comment lines before it looks for the continuation.
            pending.linecount = i - pending.firstline + 1;
            if (trimmed.isEmpty() || comment)
                continue;
            if (continues(trimmed)) {
                // The blank before the backslash survives the chop: "a \" followed by "b" joins to
                // "a b".
                pending.text += QStringView(trimmed).chopped(1);
                continue;
            }
            pending.text += trimmed;
            continuing = false;
            finish(pending);
            continue;
        }
        pending.firstline = i;
        pending.linecount = 1;
        // A comment that ends in a backslash does not continue onto the next line.
        if (!comment && continues(trimmed)) {
            pending.text = trimmed.chopped(1);
            continuing = true;
            continue;
        }
        pending.text = trimmed;
        pending.comment = comment;
        finish(pending);
    }
    // A continuation at the end of the file ends with the file.
    if (continuing)
        finish(pending);
    return statements;
}

TStatementRank statementrank(const QString &text)
{
    // The match ignores case: "Include x" ranks as include, and a rule line such as "alert tcp
    // ..." ranks none.
    const QStringView word = firstword(text);
    const auto is = [&](const char *name) {
        return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("config"))
        return TStatementRank::config;
    if (is("var") || is("ipvar") || is("portvar"))
        return TStatementRank::variable;
    if (is("preprocessor") || is("dynamicpreprocessor") || is("dynamicengine") ||
        is("dynamicdetection"))
        return TStatementRank::preprocessor;
    if (is("output") || is("ruletype"))
        return TStatementRank::output;
    if (is("include"))
        return TStatementRank::include;
    return TStatementRank::none;
}

} // namespace qv
