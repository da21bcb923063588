/*
 * Converts the settings tree to and from registry-export text. parse turns a UTF-16 text into
 * UTF-8 and parses it again, then passes the UTF-8 text to Parser. Parser reads it line by line,
 * creates each bracketed key with SettingsNode::make and stores each value line on the latest key
 * with setValue. format writes the header and a blank line, then walks each hive depth first
 * through formatNode. formatNode turns values into lines with valueLine, escaped and hexList,
 * using only the escapes and value forms the parser reads back.
 */
#include "settingsfileformat.h"

#include <QDir>
#include <QStringDecoder>
#include <algorithm>

namespace qv {

const QLatin1String SettingsFileFormat::header("Windows Registry Editor Version 5.00");

namespace {

// Every line written ends with CR LF; the parser also accepts a bare LF.
const QByteArray lineEnd("\r\n");

// Quotes the text and escapes the four characters parseQuoted can read back, so the text a"b
// becomes "a\"b" and a line break becomes \n; any other character is copied as it is. The reserve
// covers the two quotes; escapes make the text grow beyond it.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Lowercase two-digit bytes joined by commas on one line, with no continuation: bytes 0x0A and
// 0xFF give 0a,ff, and no bytes give an empty list.
QString hexList(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += QString::number(quint8(bytes.at(i)), 16).rightJustified(2, QLatin1Char('0'));
    }
    return out;
}

// An empty name is written as @, the default value. A dword is padded to eight lowercase hex
// digits, so 255 gives dword:000000ff; Other keeps its type number in hex, so type 7 with one byte
// 01 gives hex(7):01.
QString valueLine(const SettingsValue &v)
{
    QString line = v.name.isEmpty() ? QStringLiteral("@") : escaped(v.name);
    line += QLatin1Char('=');
    switch (v.kind) {
    case SettingsValue::Kind::String:
        line += escaped(v.text);
        break;
    case SettingsValue::Kind::Dword:
        line += QLatin1String("dword:") +
                QString::number(v.number, 16).rightJustified(8, QLatin1Char('0'));
        break;
    case SettingsValue::Kind::Binary:
        line += QLatin1String("hex:") + hexList(v.bytes);
        break;
    case SettingsValue::Kind::Other:
        line += QStringLiteral("hex(%1):").arg(v.otherType, 0, 16) + hexList(v.bytes);
        break;
    }
    return line;
}

// A key gets its own section when it has values or when it has no subkeys, so an empty key
// survives a save. Subkeys follow in the map's order of case-folded names, and path joins the
// stored spellings with backslashes, as in Root\Sub.
void formatNode(const SettingsNode &node, const QString &path, QByteArray &out)
{
    if (!node.values().empty() || node.children().empty()) {
        out += '[' + path.toUtf8() + ']' + lineEnd;
        for (const SettingsValue &v : node.values())
            out += valueLine(v).toUtf8() + lineEnd;
        out += lineEnd;
    }
    for (const auto &[folded, child] : node.children())
        formatNode(*child, path + QLatin1Char('\\') + child->name(), out);
}

// Only ASCII 0-9, a-f and A-F pass, so the digit counts checked by the callers are the digits
// toUInt reads.
bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Reads the registry-export form of a file, line by line.
class Parser
{
public:
    // Keeps references to the text and the interruption callback, so both must outlive the parser,
    // as they do inside parse.
    Parser(const QByteArray &text, QString fileName, SettingsNode *root,
           const SettingsFileFormat::Interruption &interruption)
        : m_text(text), m_fileName(std::move(fileName)), m_root(root), m_interruption(interruption)
    {}

    bool interrupted() const { return m_interrupted; }

    bool run(QString *error)
    {
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;

        QStringView line;
        if (!nextLine(&line) || line.trimmed() != SettingsFileFormat::header)
            return fail(
                QStringLiteral("the first line is not \"%1\"").arg(SettingsFileFormat::header),
                error, 1);
        while (nextLine(&line)) {
            // nextLine still returns a line it could not decode, so its error is checked before
            // the line is used.
            if (!m_lineError.isEmpty())
                return fail(m_lineError, error);
            if (!parseLine(line))
                return fail(m_lineError, error);
            if (m_lineNumber % interruptionCheckLines == 0 && m_interruption && m_interruption()) {
                m_interrupted = true;
                return fail(QStringLiteral("reading was interrupted"), error);
            }
        }
        if (!m_lineError.isEmpty())
            return fail(m_lineError, error);
        return true;
    }

private:
    bool fail(const QString &what, QString *error, int line = 0)
    {
        if (error)
            *error = QStringLiteral("%1, line %2: %3")
                         .arg(QDir::toNativeSeparators(m_fileName))
                         .arg(line > 0 ? line : m_lineNumber)
                         .arg(what);
        return false;
    }

    // The next line without its line end, decoded from UTF-8 into a buffer that is reused, so
    // reading costs no allocation per line. The line stays valid until the next call.
    bool nextLine(QStringView *line)
    {
        if (m_pos >= m_text.size())
            return false;
        // Splits at LF only. A final line without LF still counts, and a text ending in LF gives
        // no empty line after it because m_pos then lies past the end.
        qsizetype end = m_text.indexOf('\n', m_pos);
        if (end < 0)
            end = m_text.size();
        QByteArrayView bytes(m_text.constData() + m_pos, end - m_pos);
        m_pos = end + 1;
        ++m_lineNumber;
        // Dropping one CR makes CR LF and LF files read alike.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // Each UTF-8 byte decodes to at most one UTF-16 unit, so bytes.size() units always
        // suffice: a 4-byte character becomes 2 units. The buffer only grows.
        if (m_lineBuffer.size() < bytes.size())
            m_lineBuffer.resize(bytes.size());
        QChar *const begin = m_lineBuffer.data();
        const QChar *const decodedEnd = m_decoder.appendToBuffer(begin, bytes);
        // The error is only recorded; callers look at m_lineError after each call.
        if (m_decoder.hasError())
            m_lineError = QStringLiteral("the text is not valid UTF-8");
        *line = QStringView(begin, decodedEnd - begin);
        return true;
    }

    // Records the message for run to report and returns false, so every parse step can end with
    // return error(...).
    bool error(const QString &what)
    {
        m_lineError = what;
        return false;
    }

    // Blank lines and lines starting with ; are skipped, and a line starting with [ is a key. Any
    // other line is a value and needs a key above it.
    bool parseLine(QStringView raw)
    {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            return true;
        if (line.startsWith(QLatin1Char('[')))
            return parseKey(line);
        if (!m_key)
            return error(QStringLiteral("a value before the first key"));
        return parseValue(line);
    }

    // The brackets are dropped and the inner text split on backslashes with empty parts skipped,
    // so [A\B] and [A\B\] name the same key, and [] or [\] is rejected. make reuses an existing
    // key, so a key that appears twice collects the values of both sections.
    bool parseKey(QStringView line)
    {
        if (!line.endsWith(QLatin1Char(']')))
            return error(QStringLiteral("the key line does not end with \"]\""));
        const QStringList path =
            SettingsNode::splitPath(line.sliced(1, line.size() - 2).toString());
        if (path.isEmpty())
            return error(QStringLiteral("the key has no name"));
        m_key = m_root->make(path);
        return true;
    }

    // A quoted text starting at pos; pos ends after the closing quote.
    bool parseQuoted(QStringView line, qsizetype &pos, QString *out)
    {
        ++pos;
        out->clear();
        while (pos < line.size()) {
            // Copy the run up to the next quote or backslash in one piece.
            qsizetype run = pos;
            while (run < line.size() && line.at(run) != QLatin1Char('"') &&
                   line.at(run) != QLatin1Char('\\'))
                ++run;
            out->append(line.sliced(pos, run - pos));
            pos = run;
            if (pos >= line.size())
                break;
            const QChar c = line.at(pos++);
            if (c == QLatin1Char('"'))
                return true;
            // A backslash as the last character has nothing to escape, so the text counts as
            // unterminated.
            if (pos >= line.size())
                break;
            const QChar e = line.at(pos++);
            if (e == QLatin1Char('\\') || e == QLatin1Char('"'))
                *out += e;
            else if (e == QLatin1Char('n'))
                *out += QLatin1Char('\n');
            else if (e == QLatin1Char('r'))
                *out += QLatin1Char('\r');
            else
                return error(QStringLiteral("unknown escape \"\\%1\"").arg(e));
        }
        return error(QStringLiteral("unterminated text"));
    }

    // Joins continuation lines first, then reads comma-separated bytes of one or two hex digits,
    // with spaces around them allowed: "0a, f" gives 0x0A and 0x0F. An empty list gives no bytes;
    // a trailing comma makes an empty part, which is an error.
    bool parseHexBytes(QStringView first, QByteArray *out)
    {
        // Long binary values may continue on the next lines after a trailing "\".
        QString joined;
        QStringView list = first;
        while (list.endsWith(QLatin1Char('\\'))) {
            // first points into the line buffer that nextLine reuses, so it is copied before the
            // first continuation line is read.
            if (joined.isNull())
                joined = first.toString();
            joined.chop(1);
            QStringView next;
            if (!nextLine(&next))
                return error(QStringLiteral("the binary value continues past the end of the file"));
            // A continuation line that is not valid UTF-8 stops the parse here; m_lineError
            // already holds the message.
            if (!m_lineError.isEmpty())
                return false;
            joined += next.trimmed();
            list = joined;
        }
        out->clear();
        if (list.trimmed().isEmpty())
            return true;
        // Each byte takes about three characters: two digits and a comma.
        out->reserve(list.size() / 3 + 1);
        for (const QStringView part : list.tokenize(QLatin1Char(','))) {
            const QStringView digits = part.trimmed();
            if (digits.isEmpty() || digits.size() > 2 || !isHexDigit(digits.front()) ||
                !isHexDigit(digits.back()))
                return error(QStringLiteral("bad hexadecimal byte \"%1\"").arg(part));
            out->append(char(digits.toUInt(nullptr, 16)));
        }
        return true;
    }

    // The name is @ for the default value or a quoted text, with = right after it and no space
    // between. hex(3) is read as Binary, so a save writes it back as hex:. Any other hex(N)
    // becomes Other with N kept.
    bool parseValue(QStringView line)
    {
        SettingsValue value;
        qsizetype pos = 0;
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (line.startsWith(QLatin1Char('"'))) {
            if (!parseQuoted(line, pos, &value.name))
                return false;
        } else {
            return error(QStringLiteral("neither a key nor a value"));
        }
        if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
            return error(QStringLiteral("\"=\" missing after the value name"));
        ++pos;
        const QStringView data = line.sliced(pos);
        if (data.startsWith(QLatin1Char('"'))) {
            value.kind = SettingsValue::Kind::String;
            qsizetype at = 0;
            if (!parseQuoted(data, at, &value.text))
                return false;
            if (!data.sliced(at).trimmed().isEmpty())
                return error(QStringLiteral("text after the closing quote"));
        } else if (data.startsWith(QLatin1String("dword:"))) {
            const QStringView digits = data.sliced(6).trimmed();
            // At most eight digits, so the number fits 32 bits: dword:ff gives 255.
            if (digits.isEmpty() || digits.size() > 8 ||
                !std::all_of(digits.begin(), digits.end(), isHexDigit))
                return error(QStringLiteral("bad dword \"%1\"").arg(digits));
            value.kind = SettingsValue::Kind::Dword;
            value.number = digits.toUInt(nullptr, 16);
        } else if (data.startsWith(QLatin1String("hex:"))) {
            value.kind = SettingsValue::Kind::Binary;
            if (!parseHexBytes(data.sliced(4), &value.bytes))
                return false;
        } else if (data.startsWith(QLatin1String("hex("))) {
            // A missing ): gives -1, and hex(): gives 4. Both leave the type empty, so toUInt
            // fails and the kind is rejected.
            const qsizetype close = data.indexOf(QLatin1String("):"));
            const QStringView type = close > 4 ? data.sliced(4, close - 4) : QStringView();
            bool ok = false;
            const uint number = type.toUInt(&ok, 16);
            if (!ok || type.size() > 8 || !std::all_of(type.begin(), type.end(), isHexDigit))
                return error(QStringLiteral("bad value kind"));
            if (number == 3) {
                value.kind = SettingsValue::Kind::Binary;
            } else {
                value.kind = SettingsValue::Kind::Other;
                value.otherType = number;
            }
            if (!parseHexBytes(data.sliced(close + 2), &value.bytes))
                return false;
        } else {
            return error(QStringLiteral("unknown value kind"));
        }
        // A name already on this key keeps its first spelling and place, and takes the new kind
        // and data.
        m_key->setValue(std::move(value));
        return true;
    }

    // Lines between two questions whether to stop: a few milliseconds of work.
    static constexpr int interruptionCheckLines = 4096;

    // Referenced, not copied; it belongs to parse's caller.
    const QByteArray &m_text;
    QString m_fileName;
    SettingsNode *m_root;
    const SettingsFileFormat::Interruption &m_interruption;
    bool m_interrupted = false;
    // Stateless, so no partial byte sequence carries over from one line into the next.
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QString m_lineBuffer;
    // The key that value lines go to, set by each key line; null until the first key line.
    SettingsNode *m_key = nullptr;
    qsizetype m_pos = 0;
    int m_lineNumber = 0;
    QString m_lineError;
};

} // namespace

// *interrupted is cleared first so it is false on every early return. An empty text leaves root
// untouched. A UTF-16 text is decoded after its 2-byte mark and parsed again as UTF-8, which never
// holds the bytes FE or FF, so the second call takes the UTF-8 path; line numbers still match
// because the line breaks carry over.
bool SettingsFileFormat::parse(const QByteArray &text, const QString &fileName, SettingsNode *root,
                               QString *error, const Interruption &interruption, bool *interrupted)
{
    if (interrupted)
        *interrupted = false;
    // Nothing was ever written into a file of zero bytes: it is a new, empty tree.
    if (text.isEmpty())
        return true;
    const bool utf16le = text.startsWith("\xFF\xFE");
    if (utf16le || text.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString decoded = decoder.decode(QByteArrayView(text).sliced(2));
        if (decoder.hasError()) {
            if (error)
                *error = QStringLiteral("%1: the text is not valid UTF-16")
                             .arg(QDir::toNativeSeparators(fileName));
            return false;
        }
        return parse(decoded.toUtf8(), fileName, root, error, interruption, interrupted);
    }
    Parser parser(text, fileName, root, interruption);
    const bool parsed = parser.run(error);
    if (interrupted)
        *interrupted = parser.interrupted();
    return parsed;
}

// The root's own values are not written; only its children, the hives, start the paths.
QByteArray SettingsFileFormat::format(const SettingsNode &root)
{
    QByteArray out = QByteArray(header.data(), header.size()) + lineEnd + lineEnd;
    for (const auto &[folded, hive] : root.children())
        formatNode(*hive, hive->name(), out);
    return out;
}

} // namespace qv
