#include "settingsnode.h"

#include <algorithm>

namespace qv {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

SettingsNode::SettingsNode(QString name) : m_name(std::move(name)) {}

SettingsNode *SettingsNode::child(const QString &name) const
{
    for (const auto &c : m_children) {
        if (sameName(c->m_name, name))
            return c.get();
    }
    return nullptr;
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

SettingsNode *SettingsNode::make(const QStringList &path)
{
    SettingsNode *node = this;
    for (const QString &part : path) {
        SettingsNode *next = node->child(part);
        if (!next) {
            auto &siblings = node->m_children;
            const auto at =
                std::lower_bound(siblings.begin(), siblings.end(), part,
                                 [](const std::unique_ptr<SettingsNode> &c, const QString &n) {
                                     return c->m_name.compare(n, Qt::CaseInsensitive) < 0;
                                 });
            next = siblings.insert(at, std::make_unique<SettingsNode>(part))->get();
        }
        node = next;
    }
    return node;
}

void SettingsNode::remove(const QStringList &path)
{
    if (path.isEmpty())
        return;
    SettingsNode *parent = find(path.mid(0, path.size() - 1));
    if (!parent)
        return;
    auto &siblings = parent->m_children;
    const QString &last = path.last();
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [&](const std::unique_ptr<SettingsNode> &c) {
                                      return sameName(c->m_name, last);
                                  }),
                   siblings.end());
}

const SettingsValue *SettingsNode::value(const QString &name) const
{
    for (const SettingsValue &v : m_values) {
        if (sameName(v.name, name))
            return &v;
    }
    return nullptr;
}

void SettingsNode::setValue(const SettingsValue &value)
{
    for (SettingsValue &v : m_values) {
        if (sameName(v.name, value.name)) {
            const QString keptName = v.name;
            v = value;
            v.name = keptName;
            return;
        }
    }
    m_values.append(value);
}

void SettingsNode::removeValue(const QString &name)
{
    m_values.removeIf([&](const SettingsValue &v) { return sameName(v.name, name); });
}

QStringList SettingsNode::splitPath(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool SettingsNode::isValidPath(const QStringList &path)
{
    if (path.isEmpty())
        return false;
    return std::none_of(path.begin(), path.end(), [](const QString &part) {
        return part.contains(QLatin1Char('\n')) || part.contains(QLatin1Char('\r'));
    });
}

} // namespace qv
