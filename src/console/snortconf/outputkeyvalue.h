#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Reading the options of an output line back into form fields.

// The value of a key such as "host=" in the trimmed text: found at its first occurrence without
// regard to case, the text after it up to the next blank or the end, trimmed. An absent key, or
// one followed by fewer than two characters before the end of the text, gives an empty value.
QString outputkeyvalue(const QString &text, const QString &key);
// The values of every occurrence of the key, by the same rule, empty values left out.
QStringList outputkeyvalues(const QString &text, const QString &key);
// The Alert/Log choice of a database or xml line: the text from the colon after the plugin name
// (at the 1-based position colon), as many characters as the 1-based position of the line's
// first comma, holds "LOG," in any case.
bool outputlogmode(const QString &text, int colon);

} // namespace qv
