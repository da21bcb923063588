/*
 * Reads and rewrites an Oinkmaster configuration while keeping every line it does not need to
 * change byte for byte. parse() splits the text into logical lines, joining physical lines that
 * end in a backslash. Each logical line keeps its raw bytes and, when it starts with a known key,
 * that key and its trimmed value. readoinkmasterconf() folds those lines into TOinkmasterOptions.
 * writeoinkmasterconf() edits the raw bytes of the lines that hold each key, appends what has no
 * line yet, and uses the file's own line ending. The load and save functions wrap this with file
 * I/O, and saving goes through QSaveFile.
 */
#include "console/maintenance/oinkmasterconf.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <vector>

namespace qv {

namespace {

enum class Key
{
    // Comments, blank lines and unknown settings; these lines are written back unchanged.
    other,
    url,
    path,
    tmpdir,
    updatefiles,
    skipfile,
    modifysid,
    disablesid
};

// One line as Oinkmaster reads it: physical lines joined where one ends in a backslash.
struct Line
{
    // Lines are rebuilt from raw alone, so clearing it removes the line from the written file.
    QByteArray raw; // the physical lines with their endings, exactly as read
    Key key = Key::other;
    QString value; // the text after the key, trimmed
};

struct Parsed
{
    std::vector<Line> lines;
    // The line ending used for every line that is written or added.
    QByteArray eol;
};

Key keyof(const QString &text, QString *value)
{
    // The first matching pattern wins. Scalar keys need "=", and list keys take an optional plural
    // "s" and then whitespace: "skipfiles a.rules, b.rules" gives skipfile with the value
    // "a.rules, b.rules", while a bare "skipfile" stays other.
    static const struct
    {
        Key key;
        QRegularExpression pattern;
    } keys[] = {
        {Key::url, QRegularExpression(QStringLiteral("^url\\s*=(.*)$"),
                                      QRegularExpression::CaseInsensitiveOption)},
        {Key::path, QRegularExpression(QStringLiteral("^path\\s*=(.*)$"),
                                       QRegularExpression::CaseInsensitiveOption)},
        {Key::tmpdir, QRegularExpression(QStringLiteral("^tmpdir\\s*=(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption)},
        {Key::updatefiles, QRegularExpression(QStringLiteral("^update_files\\s*=(.*)$"),
                                              QRegularExpression::CaseInsensitiveOption)},
        {Key::skipfile, QRegularExpression(QStringLiteral("^skipfiles?\\s(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption)},
        {Key::modifysid, QRegularExpression(QStringLiteral("^modifysids?\\s(.*)$"),
                                            QRegularExpression::CaseInsensitiveOption)},
        {Key::disablesid, QRegularExpression(QStringLiteral("^disablesids?\\s(.*)$"),
                                             QRegularExpression::CaseInsensitiveOption)},
    };
    const QString trimmed = text.trimmed();
    for (const auto &entry : keys) {
        const QRegularExpressionMatch match = entry.pattern.match(trimmed);
        if (match.hasMatch()) {
            *value = match.captured(1).trimmed();
            return entry.key;
        }
    }
    return Key::other;
}

// The "\n" is removed first and then a "\r", so both LF and CRLF endings are stripped.
QByteArray withoutending(const QByteArray &physical)
{
    QByteArray text = physical;
    if (text.endsWith('\n'))
        text.chop(1);
    if (text.endsWith('\r'))
        text.chop(1);
    return text;
}

Parsed parse(const QByteArray &text)
{
    Parsed parsed;
    const qsizetype firstbreak = text.indexOf('\n');
    // CRLF when the first line ends in "\r\n", LF when it ends in a bare "\n", and CRLF for text
    // with no line break at all, including empty text.
    parsed.eol = firstbreak > 0 && text.at(firstbreak - 1) == '\r' ? QByteArrayLiteral("\r\n")
                 : firstbreak >= 0                                 ? QByteArrayLiteral("\n")
                                                                   : QByteArrayLiteral("\r\n");
    qsizetype at = 0;
    Line line;
    QByteArray joined;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        end = end < 0 ? text.size() : end + 1;
        const QByteArray physical = text.mid(at, end - at);
        at = end;
        line.raw += physical;
        QByteArray content = withoutending(physical);
        const QByteArray stripped = content.trimmed();
        // Only the start of a logical line can make it a comment, so a comment ending in a
        // backslash is not joined with the next line.
        const bool comment = joined.isEmpty() && stripped.startsWith('#');
        // A backslash on the last physical line is not a continuation. Otherwise the text left of
        // the backslash is kept: "skipfile a \" followed by "b" joins to "skipfile a b" in one
        // Line whose raw holds both physical lines.
        if (!comment && stripped.endsWith('\\') && at < text.size()) {
            content = content.left(content.lastIndexOf('\\'));
            joined += content;
            continue;
        }
        joined += content;
        // Comments keep Key::other and are never matched.
        if (!comment)
            line.key = keyof(QString::fromUtf8(joined), &line.value);
        parsed.lines.push_back(line);
        line = Line();
        joined.clear();
    }
    return parsed;
}

QStringList splitentries(const QString &rest, bool keepleadingcomma)
{
    // A value starting with a comma is one entry: the whole text for skipfile, the trimmed rest
    // for disablesid. Otherwise the value is split on commas and empty pieces are dropped: "1, ,2"
    // gives "1" and "2".
    if (rest.startsWith(QLatin1Char(',')))
        return {keepleadingcomma ? rest : rest.mid(1).trimmed()};
    QStringList entries;
    for (const QString &piece : rest.split(QLatin1Char(','))) {
        const QString entry = piece.trimmed();
        if (!entry.isEmpty())
            entries << entry;
    }
    return entries;
}

bool modifyrow(const QString &rest, TOinkmasterOptions::Modify *row)
{
    const qsizetype blank = rest.indexOf(QRegularExpression(QStringLiteral("\\s")));
    // The sid needs text before its first whitespace. "1234 foo | bar" gives sid "1234", replace
    // "foo" and replaceby "bar"; without a "|", replaceby is empty.
    if (blank <= 0)
        return false;
    row->sid = rest.left(blank);
    const QString remainder = rest.mid(blank + 1).trimmed();
    const qsizetype bar = remainder.indexOf(QLatin1Char('|'));
    row->replace = (bar < 0 ? remainder : remainder.left(bar)).trimmed();
    row->replaceby = bar < 0 ? QString() : remainder.mid(bar + 1).trimmed();
    return true;
}

QString modifytext(const TOinkmasterOptions::Modify &row)
{
    // A normalized form, so rows compare equal regardless of spacing: "1234 foo|bar" and "1234 foo
    // | bar" both give "1234 foo | bar".
    return row.sid + QLatin1Char(' ') + row.replace + QStringLiteral(" | ") + row.replaceby;
}

// The entries of one list line, in the form the options hold them.
QStringList lineentries(const Line &line)
{
    switch (line.key) {
    case Key::skipfile:
        return splitentries(line.value, true);
    case Key::disablesid:
        return splitentries(line.value, false);
    case Key::modifysid: {
        TOinkmasterOptions::Modify row;
        return modifyrow(line.value, &row) ? QStringList{modifytext(row)} : QStringList();
    }
    default:
        return {};
    }
}

QString keyword(Key key)
{
    switch (key) {
    case Key::url:
        return QStringLiteral("url = ");
    case Key::path:
        return QStringLiteral("path = ");
    case Key::tmpdir:
        return QStringLiteral("tmpdir = ");
    case Key::updatefiles:
        return QStringLiteral("update_files = ");
    case Key::skipfile:
        return QStringLiteral("skipfile ");
    case Key::modifysid:
        return QStringLiteral("modifysid ");
    case Key::disablesid:
        return QStringLiteral("disablesid ");
    case Key::other:
        break;
    }
    return QString();
}

// What must follow raw before another line can start: a line end where it has none, and an
// empty line where it ends in a continuation backslash that would swallow the next line.
QByteArray ending(const QByteArray &raw, const QByteArray &eol)
{
    if (raw.isEmpty())
        return QByteArray();
    QByteArray separator = raw.endsWith('\n') ? QByteArray() : eol;
    // The search starts before a final "\n", so it finds the start of the last physical line and
    // checks whether that line ends in a backslash.
    if (withoutending(raw.mid(raw.lastIndexOf('\n', raw.size() - 2) + 1)).trimmed().endsWith('\\'))
        separator += eol;
    return separator;
}

} // namespace

TOinkmasterOptions readoinkmasterconf(const QByteArray &text)
{
    TOinkmasterOptions options;
    for (const Line &line : parse(text).lines) {
        switch (line.key) {
        case Key::url:
            options.url = line.value;
            break;
        case Key::path:
            options.path = line.value;
            break;
        case Key::tmpdir:
            options.tmpdir = line.value;
            break;
        case Key::updatefiles:
            options.updatefiles = line.value;
            break;
        case Key::skipfile:
            options.skipfiles << splitentries(line.value, true);
            break;
        case Key::modifysid: {
            TOinkmasterOptions::Modify row;
            if (modifyrow(line.value, &row))
                options.modifysids << row;
            break;
        }
        case Key::disablesid:
            options.disablesids << splitentries(line.value, false);
            break;
        case Key::other:
            break;
        }
    }
    return options;
}

QByteArray writeoinkmasterconf(const QByteArray &original, const TOinkmasterOptions &options)
{
    Parsed parsed = parse(original);
    const QByteArray &eol = parsed.eol;
    const auto linetext = [&eol](Key key, const QString &value) {
        return (keyword(key) + value).toUtf8() + eol;
    };

    const std::pair<Key, const QString *> scalars[] = {{Key::url, &options.url},
                                                       {Key::path, &options.path},
                                                       {Key::tmpdir, &options.tmpdir},
                                                       {Key::updatefiles, &options.updatefiles}};
    // A row without both texts is not written, unless the file already holds it that way.
    QStringList modifylines;
    // The normalized texts of the modifysid rows the file already holds.
    for (const Line &line : parsed.lines) {
        if (line.key == Key::modifysid)
            modifylines << lineentries(line);
    }
    QStringList modifytexts;
    for (const TOinkmasterOptions::Modify &row : options.modifysids) {
        const bool complete = !row.replace.isEmpty() && !row.replaceby.isEmpty();
        // Example: the row sid "5", replace "a" with an empty replaceby gives "5 a | ". It is kept
        // only when the file has a line "modifysid 5 a", which normalizes to the same text.
        if (!row.sid.isEmpty() && (complete || modifylines.contains(modifytext(row))))
            modifytexts << modifytext(row);
    }
    const std::pair<Key, QStringList> lists[] = {{Key::skipfile, options.skipfiles},
                                                 {Key::modifysid, modifytexts},
                                                 {Key::disablesid, options.disablesids}};

    QByteArray appended;
    // The last line holding a key owns it. That line is rewritten only when its value differs, so
    // an unchanged line keeps its spacing; an emptied value is written as "url = ", and a new
    // non-empty value is appended.
    for (const auto &[key, value] : scalars) {
        Line *owned = nullptr;
        for (Line &line : parsed.lines) {
            if (line.key == key)
                owned = &line;
        }
        if (owned && owned->value != *value)
            owned->raw = linetext(key, *value);
        else if (!owned && !value->isEmpty())
            appended += linetext(key, *value);
    }
    // Existing entries are matched one for one through removeOne, so duplicates count. A line
    // whose entries are all still wanted stays as it is. Otherwise it becomes one line per kept
    // entry, or is removed. With "disablesid 1, 2, 3" and wanted 1, 3, 4, the file gets
    // "disablesid 1", "disablesid 3" and "disablesid 4".
    for (const auto &[key, wanted] : lists) {
        QStringList remaining = wanted;
        Line *last = nullptr;
        for (Line &line : parsed.lines) {
            if (line.key != key)
                continue;
            last = &line;
            QStringList kept;
            const QStringList entries = lineentries(line);
            for (const QString &entry : entries) {
                if (remaining.removeOne(entry))
                    kept << entry;
            }
            if (kept.size() == entries.size())
                continue;
            line.raw.clear();
            for (const QString &entry : kept)
                line.raw += linetext(key, entry);
        }
        QByteArray added;
        for (const QString &entry : remaining)
            added += linetext(key, entry);
        // New entries go after the last line of their kind, or to the end of the file when the
        // file has no such line.
        if (last && !added.isEmpty())
            last->raw += ending(last->raw, eol) + added;
        else if (!last)
            appended += added;
    }

    QByteArray text;
    // A blank file first gets a short header; its whitespace lines still follow.
    if (original.trimmed().isEmpty())
        text = QByteArray("#") + eol + "# Oinkmaster settings" + eol + "#" + eol;
    for (const Line &line : parsed.lines)
        text += line.raw;
    if (!appended.isEmpty())
        text += ending(text, eol) + appended;
    return text;
}

bool loadoinkmasterconf(const QString &path, TOinkmasterOptions *options, QString *error)
{
    QFile file(path);
    // A missing file returns false and leaves error as it is; error is set only when an existing
    // file cannot be opened.
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *options = readoinkmasterconf(file.readAll());
    return true;
}

bool saveoinkmasterconf(const QString &path, const TOinkmasterOptions &options, QString *error)
{
    QByteArray original;
    QFile existing(path);
    // The current text is read so that untouched lines survive; a missing file starts from empty
    // text and gets the header.
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            *error = existing.errorString();
            return false;
        }
        original = existing.readAll();
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(writeoinkmasterconf(original, options)) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace qv
