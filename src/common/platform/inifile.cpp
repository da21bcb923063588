/*
 * Keeps an INI file as a list of lines, each holding its raw bytes, its line end and what was
 * parsed from it, so that saving writes untouched lines back byte for byte. Reads search the
 * parsed lines by case-insensitive name. setValue and removeKey replace, insert or remove single
 * lines and reparse them, keeping a UTF-8 byte order mark at the very start of the file. load must
 * run before reads see the file's content.
 */
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace qv {

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");

// The bytes of a line that becomes the file's first. A byte order mark there is read as the
// file's, so a line whose text begins with one as a character gets a mark before it.
QByteArray asFirstLine(QByteArray bytes)
{
    // For example, a key line whose text begins with U+FEFF gets a second mark in front: the first
    // is taken as the file's mark, and the second stays in the text.
    if (bytes.startsWith(byteOrderMark))
        bytes.prepend(byteOrderMark);
    return bytes;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

IniFile::IniFile(QString filePath) : m_filePath(std::move(filePath)) {}

QString IniFile::filePath() const
{
    return m_filePath;
}

bool IniFile::load(QString *error)
{
    QFile file(m_filePath);
    if (!file.exists()) {
        m_lines.clear();
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_filePath),
                                                  file.errorString());
        return false;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_filePath),
                                                  file.errorString());
        return false;
    }
    setText(content);
    return true;
}

bool IniFile::save(QString *error) const
{
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(text()) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_filePath),
                                                  file.errorString());
        return false;
    }
    return true;
}

QByteArray IniFile::text() const
{
    QByteArray out;
    for (const Line &line : m_lines)
        out += line.bytes + line.end;
    return out;
}

void IniFile::setText(const QByteArray &text)
{
    m_lines.clear();
    qsizetype pos = 0;
    // A text ending in a line break gives no empty last line. For example, "a\r\nb" gives a with
    // the end \r\n and b with no end.
    while (pos < text.size()) {
        qsizetype next = text.indexOf('\n', pos);
        QByteArray end;
        QByteArray bytes;
        if (next < 0) {
            bytes = text.mid(pos);
            next = text.size();
        } else {
            bytes = text.mid(pos, next - pos);
            end = "\n";
            ++next;
            if (bytes.endsWith('\r')) {
                bytes.chop(1);
                end = "\r\n";
            }
        }
        // Only the first line is told it is first, which strips its byte order mark from the
        // parsed text.
        m_lines.append(parse(bytes, end, m_lines.isEmpty()));
        pos = next;
    }
}

IniFile::Line IniFile::parse(QByteArray bytes, QByteArray end, bool first)
{
    Line line;
    line.bytes = std::move(bytes);
    line.end = std::move(end);
    // Decoded with its byte order mark, which QString::fromUtf8 would drop from any line.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(line.bytes);
    // A byte order mark is no part of the first name; further down the file it is a character
    // of the line like any other.
    if (first && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text = text.trimmed();
    if (text.isEmpty()) {
        line.kind = Line::Kind::Blank;
    } else if (text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'))) {
        line.kind = Line::Kind::Comment;
    } else if (text.startsWith(QLatin1Char('['))) {
        line.kind = Line::Kind::Section;
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
    } else if (const qsizetype equals = text.indexOf(QLatin1Char('=')); equals >= 0) {
        line.kind = Line::Kind::Key;
        line.name = text.left(equals).trimmed();
        line.value = text.mid(equals + 1).trimmed();
    } else {
        line.kind = Line::Kind::Other;
    }
    return line;
}

std::optional<IniFile::Range> IniFile::section(const QString &name) const
{
    const QString wanted = name.trimmed();
    qsizetype begin = -1;
    if (wanted.isEmpty())
        begin = 0;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).kind != Line::Kind::Section)
            continue;
        // The range ends at the next header after the match, so when a section name occurs twice,
        // only its first occurrence counts.
        if (begin >= 0)
            return Range{begin, i};
        if (sameName(m_lines.at(i).name, wanted))
            begin = i + 1;
    }
    if (begin >= 0)
        return Range{begin, m_lines.size()};
    return std::nullopt;
}

qsizetype IniFile::findKey(const Range &range, const QString &key) const
{
    const QString wanted = key.trimmed();
    for (qsizetype i = range.begin; i < range.end; ++i) {
        const Line &line = m_lines.at(i);
        if (line.kind == Line::Kind::Key && sameName(line.name, wanted))
            return i;
    }
    return -1;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line &line : m_lines) {
        if (line.kind == Line::Kind::Section)
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const auto range = this->section(section)) {
        for (qsizetype i = range->begin; i < range->end; ++i) {
            if (m_lines.at(i).kind == Line::Kind::Key)
                names.append(m_lines.at(i).name);
        }
    }
    return names;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const auto range = this->section(section);
    if (!range)
        return std::nullopt;
    const qsizetype at = findKey(*range, key);
    if (at < 0)
        return std::nullopt;
    return m_lines.at(at).value;
}

QByteArray IniFile::lineEnd() const
{
    for (const Line &line : m_lines) {
        if (!line.end.isEmpty())
            return line.end;
    }
    // A file that has no line end yet, such as an empty one, gets CRLF line ends.
    return QByteArrayLiteral("\r\n");
}

void IniFile::insertLine(qsizetype at, const QByteArray &bytes)
{
    QByteArray end = lineEnd();
    // The old last line gets the line end, so that the new line does not run onto it.
    if (at == m_lines.size() && at > 0 && m_lines.at(at - 1).end.isEmpty()) {
        // The file had no final line end: the new last line has none either.
        m_lines[at - 1].end = end;
        end.clear();
    }
    QByteArray text = bytes;
    if (at == 0 && !m_lines.isEmpty() && m_lines.at(0).bytes.startsWith(byteOrderMark)) {
        // The byte order mark stays at the start of the file.
        text.prepend(byteOrderMark);
        // The former first line gives up the mark and is reparsed as an ordinary line.
        m_lines[0] = parse(m_lines.at(0).bytes.mid(byteOrderMark.size()), m_lines.at(0).end, false);
    } else if (at == 0) {
        text = asFirstLine(text);
    }
    m_lines.insert(at, parse(text, end, at == 0));
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // Input that would change how the line parses back is refused. A line break would split the
    // line, ] would end the section name early, and = or a leading ;, # or [ would make the key
    // read as another kind of line.
    if (hasLineBreak(sectionName) || sectionName.contains(QLatin1Char(']')) || keyName.isEmpty() ||
        hasLineBreak(keyName) || keyName.contains(QLatin1Char('=')) ||
        keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('#')) ||
        keyName.startsWith(QLatin1Char('[')) || hasLineBreak(value))
        return false;

    const auto range = this->section(sectionName);
    if (!range) {
        // A missing section is appended at the end of the file, with the key under it.
        insertLine(m_lines.size(), QByteArray("[") + sectionName.toUtf8() + ']');
        insertLine(m_lines.size(), keyName.toUtf8() + '=' + value.toUtf8());
        return true;
    }
    const qsizetype at = findKey(*range, keyName);
    if (at >= 0) {
        Line &line = m_lines[at];
        // The stored name is kept with its spelling and the line keeps its end; spaces around =
        // are lost.
        QByteArray bytes = line.name.toUtf8() + '=' + value.toUtf8();
        if (at == 0)
            bytes =
                line.bytes.startsWith(byteOrderMark) ? byteOrderMark + bytes : asFirstLine(bytes);
        line = parse(bytes, line.end, at == 0);
        return true;
    }
    // The new key goes after the last non-blank line of the section. For example, with [s], a=1, a
    // blank line and then [t], the key lands right after a=1, before the blank line.
    qsizetype after = range->begin;
    for (qsizetype i = range->begin; i < range->end; ++i) {
        if (m_lines.at(i).kind != Line::Kind::Blank)
            after = i + 1;
    }
    insertLine(after, keyName.toUtf8() + '=' + value.toUtf8());
    return true;
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    const auto range = this->section(section);
    const qsizetype at = range ? findKey(*range, key) : -1;
    if (at < 0)
        return false;
    // When the removed line was the last one and had no line end, the new last line loses its end
    // too, so the file still ends without one.
    const bool wasLast = at == m_lines.size() - 1;
    const bool hadEnd = !m_lines.at(at).end.isEmpty();
    QByteArray bom;
    if (at == 0 && m_lines.at(0).bytes.startsWith(byteOrderMark))
        bom = byteOrderMark;
    m_lines.removeAt(at);
    if (wasLast && !hadEnd && !m_lines.isEmpty())
        m_lines.last().end.clear();
    // A removed first line that carried the mark hands it to the next line, or, if no line is
    // left, to a line holding just the mark.
    if (!bom.isEmpty()) {
        if (m_lines.isEmpty())
            m_lines.append(parse(bom, QByteArray(), true));
        else
            m_lines[0] = parse(bom + m_lines.at(0).bytes, m_lines.at(0).end, true);
    } else if (at == 0 && !m_lines.isEmpty()) {
        // The new first line goes through asFirstLine so that a text beginning with U+FEFF is not
        // taken as the file's mark.
        m_lines[0] = parse(asFirstLine(m_lines.at(0).bytes), m_lines.at(0).end, true);
    }
    return true;
}

QString IniFile::readProfileString(const QString &filePath, const QString &section,
                                   const QString &key, const QString &defaultValue)
{
    IniFile file(filePath);
    // An unreadable file and a missing key both give the default; a missing file loads as empty
    // and so also gives the default.
    if (!file.load())
        return defaultValue;
    return file.value(section, key).value_or(defaultValue);
}

} // namespace qv
