#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace qv {

// One option of a rule's option list, as written.
struct TOptionText
{
    QString name;        // trimmed, lower case
    QString value;       // trimmed, case kept; empty for an option without ":"
    QString text;        // the whole option, trimmed, without its closing ";"
    qsizetype start = 0; // where the option begins in the split text
    qsizetype end = 0;   // just after its closing ";" (or the end of the text)
};

// Splits an option list at the ";" that end its options. A ";" inside a quoted string (content,
// pcre, msg ...) does not end an option, and a backslash inside quotes escapes the next
// character, as in content:"a\;b" or msg:"say \"hi\"". Text after the last ";" is kept as a
// final option, so nothing of the list is lost.
QList<TOptionText> splitoptions(QStringView text);

// "name:value" or "name", the way an option stands in a list.
QString optiontext(const QString &name, const QString &value);

} // namespace qv
