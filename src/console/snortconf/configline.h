#pragma once

#include "console/snortconf/netvariable.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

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

// The keyword of a variable line: a line beginning with "var" (any case) is a "var" line, as
// ever; "ipvar" and "portvar" need a blank or tab after the keyword. None for other lines.
std::optional<TVarKeyword> varlinekeyword(const QString &line);

// "var NAME VALUE": the name runs from the character after the keyword and its blank up to the
// next blank, the value is everything after that blank, unchanged.
struct VarLineParts
{
    QString name;
    QString value;
};
VarLineParts splitvarline(const QString &line, TVarKeyword keyword = TVarKeyword::var);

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
