#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// An INI file edited the way the Windows profile functions edit it: section and key names
// compare without regard to case and surrounding spaces; a value is the trimmed text after the
// first "="; the first of repeated sections or keys counts. A write touches only the line of its
// key (rewritten as "key=value" with the key's spelling in the file) or adds one line; every
// other byte of the file stays as it was (comments, blank lines, CR LF or LF line ends, a
// missing final line end). Keys above the first section belong to the section named "".
class IniFile
{
public:
    explicit IniFile(QString filePath = QString());

    QString filePath() const;

    // Reads the file; a missing file is an empty file.
    bool load(QString *error = nullptr);
    // Writes the file whole and atomically, keeping its permissions.
    bool save(QString *error = nullptr) const;

    QByteArray text() const;
    void setText(const QByteArray &text);

    QStringList sections() const;
    QStringList keys(const QString &section) const;
    std::optional<QString> value(const QString &section, const QString &key) const;

    // Adds a missing key after the last non-blank line of its section, a missing section at the
    // end of the file. Refuses (false) names and values that cannot be written as one line.
    bool setValue(const QString &section, const QString &key, const QString &value);
    // Removes the key's line; false when there was no such key.
    bool removeKey(const QString &section, const QString &key);

    // The value, or defaultValue when the file, the section or the key is missing.
    static QString readProfileString(const QString &filePath, const QString &section,
                                     const QString &key, const QString &defaultValue = QString());

private:
    struct Line
    {
        enum class Kind
        {
            Blank,
            Comment,
            Section,
            Key,
            Other
        };
        QByteArray bytes; // without the line end
        QByteArray end;   // "\r\n", "\n" or "" (last line without a line end)
        Kind kind = Kind::Blank;
        QString name;  // section or key name, trimmed
        QString value; // key value, trimmed
    };
    struct Range
    {
        qsizetype begin; // first line after the section line
        qsizetype end;   // the next section line or the end of the file
    };

    // first: the file's first line, the only one a byte order mark may begin.
    static Line parse(QByteArray bytes, QByteArray end, bool first);
    std::optional<Range> section(const QString &name) const;
    qsizetype findKey(const Range &range, const QString &key) const;
    QByteArray lineEnd() const;
    void insertLine(qsizetype at, const QByteArray &bytes);

    QString m_filePath;
    QList<Line> m_lines;
};

} // namespace qv
