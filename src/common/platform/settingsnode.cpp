/*
 * Gives the settings tree its case-insensitive names. CaseFoldedName's equality and hash both
 * ignore case, so a key's value index finds a value under any spelling. Each SettingsNode owns its
 * subkeys in a map keyed by the case-folded name and keeps its values in a deque. m_valueIndex
 * holds each value's position, and setValue and removeValue keep it in step with the deque.
 */
#include "settingsnode.h"

#include <algorithm>

namespace qv {

bool operator==(const CaseFoldedName &a, const CaseFoldedName &b) noexcept
{
    // Folding keeps the length, and most names are spelled alike: both are quick answers.
    if (a.name.size() != b.name.size())
        return false;
    return a.name == b.name || a.name.compare(b.name, Qt::CaseInsensitive) == 0;
}

// Surrogate pairs are joined, so a character outside the Basic Multilingual Plane is folded whole.
// ASCII letters are lowered directly, so Port and PORT hash alike, in step with operator==.
size_t qHash(const CaseFoldedName &key, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    const QString &name = key.name;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t codePoint = name.at(i).unicode();
        if (QChar::isHighSurrogate(codePoint) && i + 1 < name.size() &&
            name.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        // Names are nearly always ASCII: fold those here, without the table look-up.
        if (codePoint < 0x80)
            codePoint = codePoint >= 'A' && codePoint <= 'Z' ? codePoint + ('a' - 'A') : codePoint;
        else
            codePoint = QChar::toCaseFolded(codePoint);
        seed = combine(seed, codePoint);
    }
    return seed;
}

SettingsNode::SettingsNode(QString name) : m_name(std::move(name)) {}

SettingsNode *SettingsNode::child(const QString &name) const
{
    const auto found = m_children.find(name.toCaseFolded());
    return found == m_children.end() ? nullptr : found->second.get();
}

const SettingsNode *SettingsNode::find(const QStringList &path) const
{
    const SettingsNode *node = this;
    for (const QString &part : path) {
        node = node->child(part);
        if (!node)
            return nullptr;
    }
    return node;
}

SettingsNode *SettingsNode::find(const QStringList &path)
{
    return const_cast<SettingsNode *>(std::as_const(*this).find(path));
}

// The empty slot made by operator[] is filled only once, with the spelling of that first call:
// after make({"Software"}), make({"SOFTWARE", "X"}) puts X under Software. An empty path returns
// this node.
SettingsNode *SettingsNode::make(const QStringList &path)
{
    SettingsNode *node = this;
    for (const QString &part : path) {
        auto &slot = node->m_children[part.toCaseFolded()];
        if (!slot)
            slot = std::make_unique<SettingsNode>(part);
        node = slot.get();
    }
    return node;
}

// An empty path names no key and is ignored. Erasing the unique_ptr destroys the whole subtree.
void SettingsNode::remove(const QStringList &path)
{
    if (path.isEmpty())
        return;
    if (SettingsNode *parent = find(path.mid(0, path.size() - 1)))
        parent->m_children.erase(path.last().toCaseFolded());
}

const SettingsValue *SettingsNode::value(const QString &name) const
{
    const auto found = m_valueIndex.constFind(CaseFoldedName{name});
    return found == m_valueIndex.constEnd() ? nullptr : &m_values[size_t(*found)];
}

// Writing port over Port keeps the stored spelling Port and its position.
void SettingsNode::setValue(SettingsValue value)
{
    const auto found = m_valueIndex.constFind(CaseFoldedName{value.name});
    if (found != m_valueIndex.constEnd()) {
        SettingsValue &stored = m_values[size_t(*found)];
        value.name = std::move(stored.name);
        stored = std::move(value);
        return;
    }
    // The index key copies the name before the value is moved into the deque; in the other order
    // it would index a moved-from name.
    m_valueIndex.insert(CaseFoldedName{value.name}, qsizetype(m_values.size()));
    m_values.push_back(std::move(value));
}

void SettingsNode::removeValue(const QString &name)
{
    const auto found = m_valueIndex.constFind(CaseFoldedName{name});
    if (found == m_valueIndex.constEnd())
        return;
    const qsizetype at = *found;
    // Values after the removed one move down a place, so every index above it drops by one: with
    // A, B and C at 0, 1 and 2, removing B leaves C at 1.
    m_values.erase(m_values.begin() + at);
    m_valueIndex.erase(found);
    for (auto it = m_valueIndex.begin(); it != m_valueIndex.end(); ++it) {
        if (*it > at)
            --*it;
    }
}

QStringList SettingsNode::splitPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Line breaks are refused because a key is written as one bracketed line.
bool SettingsNode::isValidPath(const QStringList &path)
{
    if (path.isEmpty())
        return false;
    return std::none_of(path.begin(), path.end(), [](const QString &part) {
        return part.contains(QLatin1Char('\n')) || part.contains(QLatin1Char('\r'));
    });
}

} // namespace qv
