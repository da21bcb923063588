/*
 * Pulls option values out of an output line by searching for a key without regard to case and
 * cutting the value at the next blank. A separate check finds the Log choice near the plugin name.
 * The single and the repeated lookup share one helper, so both apply the same trimming and
 * emptiness rules.
 */
#include "console/snortconf/outputkeyvalue.h"

namespace qv {

namespace {

// The value after the key found at index in the trimmed text.
QString valueat(const QString &trimmed, qsizetype index, qsizetype keylength)
{
    const qsizetype start = index + keylength;
    // For "host=a" start is 5 and only one character remains, so the value is empty; "host=ab"
    // yields "ab".
    if (trimmed.size() - start < 2)
        return {};
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '), start);
    // A length of -1 makes mid() take everything up to the end when no blank follows the key.
    const qsizetype length = blank < 0 ? -1 : blank - start;
    return trimmed.mid(start, length).trimmed();
}

} // namespace

QString outputkeyvalue(const QString &text, const QString &key)
{
    const QString trimmed = text.trimmed();
    const qsizetype index = trimmed.indexOf(key, 0, Qt::CaseInsensitive);
    if (key.isEmpty() || index < 0)
        return {};
    return valueat(trimmed, index, key.size());
}

QStringList outputkeyvalues(const QString &text, const QString &key)
{
    QStringList values;
    if (key.isEmpty())
        return values;
    const QString trimmed = text.trimmed();
    qsizetype index = trimmed.indexOf(key, 0, Qt::CaseInsensitive);
    while (index >= 0) {
        const QString value = valueat(trimmed, index, key.size());
        if (!value.isEmpty())
            values.append(value);
        // The next search starts past the whole key, so one match is never counted twice, and the
        // loop ends when indexOf returns -1.
        index = trimmed.indexOf(key, index + key.size(), Qt::CaseInsensitive);
    }
    return values;
}

bool outputlogmode(const QString &text, int colon)
{
    const qsizetype comma = text.indexOf(QLatin1Char(',')) + 1;
    if (colon < 1 || comma < 1)
        return false;
    return text.mid(colon - 1, comma).contains(QStringLiteral("LOG,"), Qt::CaseInsensitive);
}

} // namespace qv
