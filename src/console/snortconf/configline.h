#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace qv {

// The pieces of one line of Snort's configuration file as the reader sees them. Every function
// takes a line already trimmed with trimconfigline().

// The line without leading and trailing blanks and control characters (everything up to U+0020).
QString trimconfigline(QStringView line);

// "config KEY: VALUE": the key in upper case (the rest of the line when there is no ":"), the
// value trimmed (empty without ":").
struct ConfigLineParts
{
    QString key;
    QString value;
};
ConfigLineParts splitconfigline(const QString &line);

// "var NAME VALUE": the name runs from the fifth character up to the next blank, the value is
// everything after that blank, unchanged.
struct VarLineParts
{
    QString name;
    QString value;
};
VarLineParts splitvarline(const QString &line);

// "preprocessor NAME: OPTIONS": the name in upper case from the fourteenth character up to the
// first ":", the options trimmed (empty when there is no ":").
struct PreprocessorLineParts
{
    QString name;
    QString options;
};
PreprocessorLineParts splitpreprocessorline(const QString &line);

// The option words: split at blanks; runs of blanks give no empty words.
QStringList optionwords(const QString &options);

// The word without one trailing ",".
QString withouttrailingcomma(const QString &word);

// A numeric option as stored in its field: the integer in decimal, or empty when the word is not
// an integer.
QString numericfield(const QString &word);

} // namespace qv
