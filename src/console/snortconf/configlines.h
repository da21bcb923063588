#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace qv {

// The text of a configuration file being built: every line ends with CR LF. Lines are kept as
// one byte array so that the file is written in one step.
class TConfigLines
{
public:
    void add(const QString &line);
    void add(QLatin1String line);
    // Comment lines, one a text. Comment texts never hold the word "include" followed by a lone
    // word at the end of the line: the reader would take such a line for a disabled rule file.
    void addcomments(std::initializer_list<const char *> texts);
    void blank();

    const QByteArray &text() const { return m_text; }
    // The lines added so far, without their line ends.
    QStringList lines() const;

private:
    QByteArray m_text;
};

} // namespace qv
