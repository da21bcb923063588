/*
 * Converts between a configuration file on disk and the editor's text form. Loading refuses
 * oversized files before opening them, decodes UTF-8, records the line ending, turns CR LF into
 * "\n" and then cuts overlong lines. Saving splits the text into lines, ends each with the
 * recorded ending and replaces the file through QSaveFile.
 */
#include "console/snortconf/rulesettext.h"

#include "console/snortconf/textlines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv {

namespace {

// Cuts every line longer than maxrulesetlinelength, marking the cut; true when one was cut.
bool shortenlonglines(QString &text)
{
    QString shortened;
    bool cut = false;
    qsizetype start = 0;
    // The loop runs while start <= size, so a text ending in "\n" gets a final empty segment; that
    // segment adds nothing and no break, so the line breaks stay as they were.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const qsizetype length = end - start;
        if (length > maxrulesetlinelength) {
            // The shortened copy is started only when the first cut is needed: the unchanged text
            // before that line is copied then, and each later line is appended as it comes.
            if (!cut)
                shortened = text.left(start);
            cut = true;
            shortened += QStringView(text).sliced(start, maxrulesetlinelength);
            // A 10005-character line keeps its first 10000 characters, followed by " … (5 more
            // characters)".
            shortened +=
                QStringLiteral(" \u2026 (%1 more characters)").arg(length - maxrulesetlinelength);
        } else if (cut) {
            shortened += QStringView(text).sliced(start, length);
        }
        if (cut && end < text.size())
            shortened += QLatin1Char('\n');
        start = end + 1;
    }
    if (cut)
        text = shortened;
    return cut;
}

} // namespace

QString configurationfiletoolarge(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= maxconfigurationfilebytes)
        return QString();
    // Both sizes are whole megabytes, rounded down by integer division.
    return QStringLiteral("The configuration file \"%1\" is %2 MB large; a Snort configuration "
                          "file is never larger than %3 MB. It was not loaded.")
        .arg(QDir::toNativeSeparators(path))
        .arg(info.size() / (1024 * 1024))
        .arg(maxconfigurationfilebytes / (1024 * 1024));
}

TRulesetText rulesettextof(const QString &content)
{
    TRulesetText result;
    const qsizetype lf = content.indexOf(QLatin1Char('\n'));
    // A first break at position 0, or one not preceded by CR, means LF; a CR LF first break, or no
    // break at all, keeps the default CR LF. Only CR LF pairs are replaced, so lone LFs already
    // count as breaks.
    if (lf == 0 || (lf > 0 && content.at(lf - 1) != QLatin1Char('\r')))
        result.lineend = QStringLiteral("\n");
    result.text = content;
    result.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.shortened = shortenlonglines(result.text);
    return result;
}

bool loadrulesettext(const QString &path, TRulesetText &text, QString *error)
{
    const QString tooLarge = configurationfiletoolarge(path);
    if (!tooLarge.isEmpty()) {
        if (error)
            *error = tooLarge;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    text = rulesettextof(QString::fromUtf8(content));
    return true;
}

QByteArray rulesetbytes(const TRulesetText &text)
{
    QString out;
    for (const QString &line : textlines(text.text))
        out += line + text.lineend;
    return out.toUtf8();
}

bool saverulesettext(const QString &path, const TRulesetText &text, QString *error)
{
    const QByteArray bytes = rulesetbytes(text);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file in place; cancelWriting discards the temporary output.
    QSaveFile file(path);
    QString failure;
    if (!file.open(QIODevice::WriteOnly))
        failure = QStringLiteral("Cannot create file \"%1\". %2");
    else if (file.write(bytes) != bytes.size() || !file.commit())
        failure = QStringLiteral("Cannot write file \"%1\". %2");
    if (failure.isEmpty())
        return true;
    if (error)
        *error = failure.arg(path, file.errorString());
    file.cancelWriting();
    return false;
}

} // namespace qv
