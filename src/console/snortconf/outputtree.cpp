/*
 * Keeps the output plugin forest in one list whose ruletype entries own their children. It offers
 * editing operations, which keep a level sorted and ruletype names distinct, and plain appends for
 * loading a file in its own order. Positions are bare indexes, so they hold only until the next
 * insertion, removal or re-sort. settext and renameruletype therefore return where the item ended
 * up, and item() turns any out-of-range position into nullptr.
 */
#include "console/snortconf/outputtree.h"

#include <algorithm>
#include <numeric>

namespace qv {

namespace {

// The alphabetical order of a level: letter case counts only between otherwise equal texts.
bool textbefore(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    // Case only breaks ties: "alert" and "Alert" fold equal, so the case-sensitive compare fixes
    // their order.
    return folded != 0 ? folded < 0 : QString::compare(a, b) < 0;
}

TOutputItem typelineitem(bool log)
{
    return {
        log ? QStringLiteral("type log") : QStringLiteral("type alert"), TOutputKind::typeline, {}};
}

} // namespace

const TOutputItem *TOutputTree::item(TOutputPosition position) const
{
    if (position.top < 0 || position.top >= m_items.size())
        return nullptr;
    const TOutputItem &top = m_items.at(position.top);
    if (position.istoplevel())
        return &top;
    // A negative child never reaches this check, because istoplevel() treats it as the top-level
    // item itself.
    if (position.child >= top.children.size())
        return nullptr;
    return &top.children.at(position.child);
}

void TOutputTree::clear()
{
    m_items.clear();
}

TOutputPosition TOutputTree::addplugin(const QString &text, TOutputKind kind,
                                       std::optional<TOutputPosition> selected)
{
    if (selected) {
        const TOutputItem *target = item(*selected);
        // A selected child, even one inside a ruletype, sends the new line to the top level.
        if (target && target->kind == TOutputKind::ruletype && selected->istoplevel())
            return appendchild(selected->top, text, kind);
    }
    return appendtoplevel(text, kind);
}

std::optional<TOutputPosition> TOutputTree::createruletype(const QString &name, bool log)
{
    // The ruletype is appended first so that nameinuse can skip its own index; a clash then
    // removes it again, leaving the list as it was.
    const TOutputPosition position = appendtoplevel(name, TOutputKind::none);
    if (nameinuse(name, position.top)) {
        m_items.removeAt(position.top);
        return std::nullopt;
    }
    TOutputItem &created = m_items[position.top];
    created.kind = TOutputKind::ruletype;
    created.children.prepend(typelineitem(log));
    return position;
}

std::optional<TOutputPosition> TOutputTree::renameruletype(TOutputPosition position,
                                                           const QString &name, bool log)
{
    const TOutputItem *current = item(position);
    if (!current || !position.istoplevel() || current->kind != TOutputKind::ruletype)
        return position;
    // settext re-sorts the top level, so everything after this uses the returned index, not
    // position.top.
    const TOutputPosition renamed = settext(position, name);
    TOutputItem &ruletype = m_items[renamed.top];
    ruletype.children.removeIf(
        [](const TOutputItem &child) { return child.kind == TOutputKind::typeline; });
    if (nameinuse(name, renamed.top)) {
        m_items.removeAt(renamed.top);
        return std::nullopt;
    }
    ruletype.children.prepend(typelineitem(log));
    return renamed;
}

TOutputPosition TOutputTree::settext(TOutputPosition position, const QString &text)
{
    QList<TOutputItem> *items = level(position);
    if (!items)
        return position;
    const int index = position.istoplevel() ? position.top : position.child;
    (*items)[index].text = text;
    // Sort indexes rather than items so that the changed item can be found afterwards.
    QList<int> order(items->size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps items whose texts compare fully equal in their earlier order.
    std::stable_sort(order.begin(), order.end(), [items](int a, int b) {
        return textbefore(items->at(a).text, items->at(b).text);
    });
    QList<TOutputItem> sorted;
    sorted.reserve(items->size());
    int newindex = index;
    for (int i = 0; i < order.size(); ++i) {
        // For example, with texts "b", "c", "a" and item 0 changed to "d", the order becomes 2, 1,
        // 0; index 0 sits at i 2, so newindex is 2.
        if (order.at(i) == index)
            newindex = i;
        sorted.append(std::move((*items)[order.at(i)]));
    }
    *items = std::move(sorted);
    TOutputPosition moved = position;
    if (position.istoplevel())
        moved.top = newindex;
    else
        moved.child = newindex;
    return moved;
}

bool TOutputTree::remove(TOutputPosition position)
{
    const TOutputItem *target = item(position);
    if (!target || target->kind == TOutputKind::typeline)
        return false;
    if (position.istoplevel())
        m_items.removeAt(position.top);
    else
        m_items[position.top].children.removeAt(position.child);
    return true;
}

void TOutputTree::removeall(QList<TOutputPosition> positions)
{
    // Children before their ruletype and later rows first, so that no position moves.
    std::sort(positions.begin(), positions.end(), [](TOutputPosition a, TOutputPosition b) {
        // The sort is by descending top, then descending child, and a ruletype's own entry has
        // child -1, so it comes after its children: (2,1), (2,0), (2,-1), (0,-1).
        return a.top != b.top ? a.top > b.top : a.child > b.child;
    });
    for (const TOutputPosition &position : std::as_const(positions))
        remove(position);
}

TOutputPosition TOutputTree::appendtoplevel(const QString &text, TOutputKind kind)
{
    m_items.append({text, kind, {}});
    return {static_cast<int>(m_items.size()) - 1, -1};
}

TOutputPosition TOutputTree::appendchild(int top, const QString &text, TOutputKind kind)
{
    // An invalid top index does not drop the item; it is added at the top level instead.
    if (top < 0 || top >= m_items.size())
        return appendtoplevel(text, kind);
    QList<TOutputItem> &children = m_items[top].children;
    children.append({text, kind, {}});
    return {top, static_cast<int>(children.size()) - 1};
}

void TOutputTree::inserttypeline(int top, const QString &text)
{
    if (top < 0 || top >= m_items.size())
        return;
    m_items[top].children.prepend({text, TOutputKind::typeline, {}});
}

QList<TOutputItem> *TOutputTree::level(TOutputPosition position)
{
    if (!item(position))
        return nullptr;
    return position.istoplevel() ? &m_items : &m_items[position.top].children;
}

bool TOutputTree::nameinuse(const QString &name, int except) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        const TOutputItem &other = m_items.at(i);
        // Only ruletypes count, and the comparison is case-sensitive, so a plugin with the same
        // text or a name differing in case is no clash.
        if (i != except && other.kind == TOutputKind::ruletype && other.text == name)
            return true;
    }
    return false;
}

} // namespace qv
