/*
 * Keeps entries in a list for their order and their case-folded keys in a set for lookup. Each
 * method updates both together, so the two always describe the same entries.
 */
#include "console/alerts/blocklist.h"

namespace qv {

void BlockList::clear()
{
    m_entries.clear();
    m_keys.clear();
}

bool BlockList::add(const QString &entry)
{
    if (entry.isEmpty())
        return false;
    // Case folding makes "A" and "a" one key, and the spelling seen first is the one kept.
    const QString folded = key(entry);
    if (m_keys.contains(folded))
        return false;
    m_keys.insert(folded);
    m_entries.append(entry);
    return true;
}

bool BlockList::contains(const QString &entry) const
{
    return m_keys.contains(key(entry));
}

void BlockList::removeIf(const std::function<bool(const QString &)> &drop)
{
    QStringList kept;
    kept.reserve(m_entries.size());
    for (const QString &entry : std::as_const(m_entries)) {
        if (drop(entry))
            m_keys.remove(key(entry));
        else
            kept.append(entry);
    }
    m_entries = kept;
}

} // namespace qv
