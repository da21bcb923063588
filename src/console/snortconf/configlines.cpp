/*
 * Collects configuration lines as bytes in one buffer, adding CR LF after each line, and can split
 * them back into strings.
 */
#include "console/snortconf/configlines.h"

namespace qv {

void TConfigLines::add(const QString &line)
{
    m_text += line.toUtf8();
    m_text += "\r\n";
}

void TConfigLines::add(QLatin1String line)
{
    m_text.append(line.data(), line.size());
    m_text += "\r\n";
}

void TConfigLines::addcomments(std::initializer_list<const char *> texts)
{
    for (const char *text : texts)
        add(QLatin1String(text));
}

QStringList TConfigLines::lines() const
{
    // With no lines added, splitting the empty text gives one empty string, so the result is an
    // empty list.
    QStringList result = QString::fromUtf8(m_text).split(QStringLiteral("\r\n"));
    result.removeLast(); // the text ends with a line end
    return result;
}

void TConfigLines::blank()
{
    m_text += "\r\n";
}

} // namespace qv
