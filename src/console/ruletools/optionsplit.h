#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace qv {

// One option of a rule's option list, as written.
struct TOptionText
{
    QString name;        // trimmed, lower case
    QString value;       // trimmed, case kept; empty for an option without ":"
    QString text;        // the whole option, trimmed, without its closing ";"
    qsizetype start = 0; // where the option begins in the split text
    qsizetype end = 0;   // just after its closing ";" (or the end of the text)
    // A quote opened in the option is never closed: it ran to the end of the list.
    bool unclosedquote = false;
};

// Where one option stands in a list: it begins at start, its text stops before its closing ";"
// (at stop) and the next option begins at end.
struct TOptionSpan
{
    qsizetype start = 0;
    qsizetype stop = 0;
    qsizetype end = 0;
    bool unclosedquote = false; // only the last span can hold one
};

// The options of a list as spans, without a copy of any text: what a reader looking for one
// option needs. Split by the same rules as splitoptions.
QVarLengthArray<TOptionSpan, 32> optionspans(QStringView text);

// Splits an option list at the ";" that end its options. A ";" inside a quoted string (content,
// pcre, msg ...) does not end an option, and a backslash inside quotes escapes the next
// character, as in content:"a\;b" or msg:"say \"hi\"". Text after the last ";" is kept as a
// final option, so nothing of the list is lost.
QList<TOptionText> splitoptions(QStringView text);

// The text without the ASCII blanks (space, tab, line breaks) at its ends. Snort's own reader
// trims only these; a non-breaking space or another Unicode blank is part of the text.
QStringView asciitrimmed(QStringView text);

// "name:value" or "name", the way an option stands in a list.
QString optiontext(const QString &name, const QString &value);

} // namespace qv
