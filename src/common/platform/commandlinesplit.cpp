/*
 * Splits a command line into words by walking it one character at a time. Blanks close the current
 * word, while a backslash, a single quote or a double quote each consume their own stretch of text
 * before the walk goes on.
 */
#include "commandlinesplit.h"

namespace qv {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

bool escapableInDoubleQuotes(QChar c)
{
    return c == QLatin1Char('$') || c == QLatin1Char('`') || c == QLatin1Char('"') ||
           c == QLatin1Char('\\') || c == QLatin1Char('\n');
}

} // namespace

CommandLineSplit splitCommandLine(const QString &line)
{
    CommandLineSplit result;
    QString word;
    // A word can be empty ("" or ''), so whether one is open is kept apart from its text.
    bool inWord = false;
    const qsizetype size = line.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = line.at(i);
        // Consecutive blanks produce no empty words, since a word is appended only while one is
        // open.
        if (isBlank(c)) {
            if (inWord)
                result.words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        // Any non-blank character opens a word, an opening quote included, so "" alone yields one
        // empty word.
        inWord = true;
        if (c == QLatin1Char('\\')) {
            if (i + 1 == size) {
                result.error = QStringLiteral("The command line ends with a backslash");
                return result;
            }
            const QChar next = line.at(++i);
            // An escaped line break joins the lines, as in a shell.
            if (next != QLatin1Char('\n'))
                word.append(next);
        } else if (c == QLatin1Char('\'')) {
            // Everything up to the next single quote is taken verbatim, backslashes included, and
            // i jumps to the closing quote. For example, 'a\b'c gives a\bc.
            const qsizetype end = line.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0) {
                result.error = QStringLiteral("The command line has an unbalanced single quote");
                return result;
            }
            word.append(QStringView(line).mid(i + 1, end - i - 1));
            i = end;
        } else if (c == QLatin1Char('"')) {
            bool closed = false;
            for (++i; i < size; ++i) {
                const QChar q = line.at(i);
                if (q == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                // A backslash before any other character stays in the word: "a\b" yields a\b,
                // while "a\"b" yields a"b.
                if (q == QLatin1Char('\\') && i + 1 < size &&
                    escapableInDoubleQuotes(line.at(i + 1))) {
                    if (line.at(++i) != QLatin1Char('\n'))
                        word.append(line.at(i));
                    continue;
                }
                word.append(q);
            }
            if (!closed) {
                result.error = QStringLiteral("The command line has an unbalanced double quote");
                return result;
            }
        } else {
            word.append(c);
        }
    }
    // The last word has no blank after it, so it is appended here.
    if (inWord)
        result.words.append(word);
    return result;
}

} // namespace qv
