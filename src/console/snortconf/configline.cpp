/*
 * Splits single lines of a configuration file into their parts: config key and value, var name and
 * value, and preprocessor name and options. It also holds the small word helpers the readers use
 * on option text. Keys and preprocessor names come back upper-cased, and values are trimmed of
 * blanks and control characters.
 */
#include "console/snortconf/configline.h"

#include "console/base/trimmedwhere.h"

namespace qv {

namespace {

bool isblankorcontrol(QChar c)
{
    // Any code point up to 0x20 counts, so tabs, CR and other control characters are trimmed along
    // with spaces.
    return c.unicode() <= 0x20;
}

const QLatin1String configWord("config");
const QLatin1String preprocessorWord("preprocessor ");

} // namespace

QString trimconfigline(QStringView line)
{
    return trimmedwhere(line, isblankorcontrol).toString();
}

ConfigLineParts splitconfigline(const QString &line)
{
    ConfigLineParts parts;
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        // The key skips the first six characters, the length of "config": "config nolog" gives key
        // NOLOG and an empty value.
        parts.key = line.mid(configWord.size()).trimmed().toUpper();
        return parts;
    }
    // A colon directly after "config" leaves the key empty.
    if (colon > configWord.size())
        parts.key = line.mid(configWord.size(), colon - configWord.size()).trimmed().toUpper();
    // The value is everything after the colon: "config bpf_file:/etc/f.bpf" keeps its first
    // character even without the blank that the writer puts after the colon.
    parts.value = trimconfigline(QStringView(line).sliced(colon + 1));
    return parts;
}

std::optional<TVarKeyword> varlinekeyword(const QString &line)
{
    // "var" needs no separator after it, while ipvar and portvar need a blank or a tab after the
    // word.
    if (line.startsWith(QLatin1String("var"), Qt::CaseInsensitive))
        return TVarKeyword::var;
    for (const TVarKeyword keyword : {TVarKeyword::ipvar, TVarKeyword::portvar}) {
        const QString word = varkeywordtext(keyword);
        // The size check keeps line.at from reading past the end of a line that is only the
        // keyword.
        if (line.size() > word.size() && line.startsWith(word, Qt::CaseInsensitive) &&
            (line.at(word.size()) == u' ' || line.at(word.size()) == u'\t'))
            return keyword;
    }
    return std::nullopt;
}

VarLineParts splitvarline(const QString &line, TVarKeyword keyword)
{
    VarLineParts parts;
    // "var HOME_NET x" starts at 4 and finds its blank at 12, giving the name HOME_NET and the
    // value x. The split is at the first blank only.
    const qsizetype start = varkeywordtext(keyword).size() + 1;
    // A line no longer than the keyword plus one separator gives an empty name and an empty value.
    if (line.size() <= start)
        return parts;
    const qsizetype blank = line.indexOf(QLatin1Char(' '), start);
    if (blank < 0) {
        parts.name = line.mid(start);
        return parts;
    }
    parts.name = line.mid(start, blank - start);
    parts.value = line.mid(blank + 1);
    return parts;
}

PreprocessorLineParts splitpreprocessorline(const QString &line)
{
    PreprocessorLineParts parts;
    // "preprocessor frag3_global: max_frags 65536" gives the name FRAG3_GLOBAL and the options
    // "max_frags 65536".
    const qsizetype start = preprocessorWord.size();
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        parts.name = line.mid(start).toUpper();
        return parts;
    }
    if (colon > start)
        parts.name = line.mid(start, colon - start).toUpper();
    parts.options = trimconfigline(QStringView(line).sliced(colon + 1));
    return parts;
}

QStringList optionwords(const QString &options)
{
    // Splits at single blanks and drops empty pieces, so double blanks are harmless; tabs stay
    // inside words.
    return options.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString withouttrailingcomma(const QString &word)
{
    if (word.endsWith(QLatin1Char(',')))
        return word.chopped(1);
    return word;
}

QString numericfield(const QString &word)
{
    bool ok = false;
    // A decimal round trip: "007" gives "7" and "+5" gives "5", while a word that is not a number
    // or overflows a qlonglong gives an empty string.
    const qlonglong number = word.toLongLong(&ok, 10);
    return ok ? QString::number(number) : QString();
}

} // namespace qv
