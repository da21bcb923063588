#include "settingsfileformat.h"

#include <QDir>
#include <QStringDecoder>
#include <algorithm>

namespace qv {

const QLatin1String SettingsFileFormat::header("Windows Registry Editor Version 5.00");

namespace {

const QByteArray lineEnd("\r\n");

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

void formatNode(const SettingsNode &node, const QString &path, QByteArray &out)
{
    if (!node.values().isEmpty() || node.children().empty()) {
        out += '[' + path.toUtf8() + ']' + lineEnd;
        for (const SettingsValue &v : node.values())
            out += valueLine(v).toUtf8() + lineEnd;
        out += lineEnd;
    }
    for (const auto &child : node.children())
        formatNode(*child, path + QLatin1Char('\\') + child->name(), out);
}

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
    Parser(const QByteArray &text, QString fileName, SettingsNode *root)
        : m_text(text), m_fileName(std::move(fileName)), m_root(root)
    {}

    bool run(QString *error)
    {
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        QString line;
        if (!nextLine(&line) || line.trimmed() != SettingsFileFormat::header)
            return fail(
                QStringLiteral("the first line is not \"%1\"").arg(SettingsFileFormat::header),
                error, 1);
        while (nextLine(&line)) {
            if (!m_lineError.isEmpty())
                return fail(m_lineError, error);
            if (!parseLine(line))
                return fail(m_lineError, error);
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

    // The next line without its line end, decoded from UTF-8.
    bool nextLine(QString *line)
    {
        if (m_pos >= m_text.size())
            return false;
        qsizetype end = m_text.indexOf('\n', m_pos);
        if (end < 0)
            end = m_text.size();
        QByteArrayView bytes(m_text.constData() + m_pos, end - m_pos);
        m_pos = end + 1;
        ++m_lineNumber;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        *line = decoder.decode(bytes);
        if (decoder.hasError())
            m_lineError = QStringLiteral("the text is not valid UTF-8");
        return true;
    }

    bool error(const QString &what)
    {
        m_lineError = what;
        return false;
    }

    bool parseLine(const QString &raw)
    {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            return true;
        if (line.startsWith(QLatin1Char('[')))
            return parseKey(line);
        if (!m_key)
            return error(QStringLiteral("a value before the first key"));
        return parseValue(line);
    }

    bool parseKey(const QString &line)
    {
        if (!line.endsWith(QLatin1Char(']')))
            return error(QStringLiteral("the key line does not end with \"]\""));
        const QStringList path = SettingsNode::splitPath(line.mid(1, line.size() - 2));
        if (path.isEmpty())
            return error(QStringLiteral("the key has no name"));
        m_key = m_root->make(path);
        return true;
    }

    // A quoted text starting at pos; pos ends after the closing quote.
    bool parseQuoted(const QString &line, qsizetype &pos, QString *out)
    {
        ++pos;
        out->clear();
        while (pos < line.size()) {
            const QChar c = line.at(pos++);
            if (c == QLatin1Char('"'))
                return true;
            if (c != QLatin1Char('\\')) {
                *out += c;
                continue;
            }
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

    bool parseHexBytes(QString list, QByteArray *out)
    {
        // Long binary values may continue on the next lines after a trailing "\".
        while (list.endsWith(QLatin1Char('\\'))) {
            list.chop(1);
            QString next;
            if (!nextLine(&next))
                return error(QStringLiteral("the binary value continues past the end of the file"));
            if (!m_lineError.isEmpty())
                return false;
            list += next.trimmed();
        }
        out->clear();
        if (list.trimmed().isEmpty())
            return true;
        const QStringList parts = list.split(QLatin1Char(','));
        out->reserve(parts.size());
        for (const QString &part : parts) {
            const QString digits = part.trimmed();
            if (digits.isEmpty() || digits.size() > 2 || !isHexDigit(digits.front()) ||
                !isHexDigit(digits.back()))
                return error(QStringLiteral("bad hexadecimal byte \"%1\"").arg(part));
            out->append(char(digits.toUInt(nullptr, 16)));
        }
        return true;
    }

    bool parseValue(const QString &line)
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
        const QString data = line.mid(pos);
        if (data.startsWith(QLatin1Char('"'))) {
            value.kind = SettingsValue::Kind::String;
            qsizetype at = 0;
            if (!parseQuoted(data, at, &value.text))
                return false;
            if (!data.mid(at).trimmed().isEmpty())
                return error(QStringLiteral("text after the closing quote"));
        } else if (data.startsWith(QLatin1String("dword:"))) {
            const QString digits = data.mid(6).trimmed();
            if (digits.isEmpty() || digits.size() > 8 ||
                !std::all_of(digits.begin(), digits.end(), isHexDigit))
                return error(QStringLiteral("bad dword \"%1\"").arg(digits));
            value.kind = SettingsValue::Kind::Dword;
            value.number = digits.toUInt(nullptr, 16);
        } else if (data.startsWith(QLatin1String("hex:"))) {
            value.kind = SettingsValue::Kind::Binary;
            if (!parseHexBytes(data.mid(4), &value.bytes))
                return false;
        } else if (data.startsWith(QLatin1String("hex("))) {
            const qsizetype close = data.indexOf(QLatin1String("):"));
            const QString type = close > 4 ? data.mid(4, close - 4) : QString();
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
            if (!parseHexBytes(data.mid(close + 2), &value.bytes))
                return false;
        } else {
            return error(QStringLiteral("unknown value kind"));
        }
        m_key->setValue(value);
        return true;
    }

    const QByteArray &m_text;
    QString m_fileName;
    SettingsNode *m_root;
    SettingsNode *m_key = nullptr;
    qsizetype m_pos = 0;
    int m_lineNumber = 0;
    QString m_lineError;
};

} // namespace

bool SettingsFileFormat::parse(const QByteArray &text, const QString &fileName, SettingsNode *root,
                               QString *error)
{
    return Parser(text, fileName, root).run(error);
}

QByteArray SettingsFileFormat::format(const SettingsNode &root)
{
    QByteArray out = QByteArray(header.data(), header.size()) + lineEnd + lineEnd;
    for (const auto &hive : root.children())
        formatNode(*hive, hive->name(), out);
    return out;
}

} // namespace qv
