#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <memory>

namespace qv {

// One value of the settings tree. Kinds the console does not use (hex(N) in the file) are kept
// as raw bytes so that a save writes them back unchanged.
struct SettingsValue
{
    enum class Kind
    {
        String,
        Dword,
        Binary,
        Other
    };

    QString name;
    Kind kind = Kind::String;
    quint32 otherType = 0; // the N of hex(N) for Kind::Other
    QString text;
    quint32 number = 0;
    QByteArray bytes;
};

// A value name as a hash key that ignores case. It shares the name's text (no copy is made), and
// hashes and compares code point by code point in case-folded form.
struct CaseFoldedName
{
    QString name;
};
bool operator==(const CaseFoldedName &a, const CaseFoldedName &b) noexcept;
size_t qHash(const CaseFoldedName &key, size_t seed = 0) noexcept;

// One key of the settings tree with its values (in the order they were first written) and its
// subkeys (sorted without regard to case, so that a save is deterministic). Names are looked up
// by hash without regard to case, so a file of any size is read in linear time.
class SettingsNode
{
public:
    // Subkeys by case-folded name.
    using Children = std::map<QString, std::unique_ptr<SettingsNode>>;

    explicit SettingsNode(QString name = QString());

    const QString &name() const { return m_name; }
    const std::deque<SettingsValue> &values() const { return m_values; }
    const Children &children() const { return m_children; }

    const SettingsNode *find(const QStringList &path) const;
    SettingsNode *find(const QStringList &path);
    // Creates the missing keys of the path; existing keys keep their spelling.
    SettingsNode *make(const QStringList &path);
    // Removes the key at the end of the path with everything below it.
    void remove(const QStringList &path);

    const SettingsValue *value(const QString &name) const;
    // Replaces the kind and data of a value of the same name; a new value goes to the end.
    void setValue(SettingsValue value);
    void removeValue(const QString &name);

    // Splits "A\B\C" into its parts; empty parts (doubled or trailing "\") are dropped.
    static QStringList splitPath(const QString &path);
    // A path that can be written as a key line: at least one part, no line breaks.
    static bool isValidPath(const QStringList &path);

private:
    SettingsNode *child(const QString &name) const;

    QString m_name;
    std::deque<SettingsValue> m_values;            // grows without moving what it holds
    QHash<CaseFoldedName, qsizetype> m_valueIndex; // position in m_values
    Children m_children;
};

} // namespace qv
