#pragma once

#include <QSet>
#include <QStringList>
#include <functional>

namespace qv {

// The endpoint entries handed to the AutoBlock plugin: each held once, ignoring case, in the
// order they were found. The set beside the list keeps membership checks constant-time, so a
// whole alert log is collected in linear time.
class BlockList
{
public:
    void clear();
    // Adds the entry unless it is empty or already held; true when it was added.
    bool add(const QString &entry);
    bool contains(const QString &entry) const;
    void removeIf(const std::function<bool(const QString &)> &drop);

    const QStringList &entries() const { return m_entries; }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    static QString key(const QString &entry) { return entry.toCaseFolded(); }

    QStringList m_entries;
    QSet<QString> m_keys;
};

} // namespace qv
