#pragma once

#include "console/snortconf/outputitem.h"

#include <QList>
#include <QString>
#include <optional>

namespace qv {

// The ordered forest of output items. Top-level items are plugins and ruletypes; only a ruletype
// has children: its type line and plugins. New items go to the end of their level, a type line
// first below its ruletype; changing the text of an item re-sorts that one level alphabetically;
// no two ruletypes carry the same name; a type line is never removed on its own.
class TOutputTree
{
public:
    const QList<TOutputItem> &items() const { return m_items; }
    bool isempty() const { return m_items.isEmpty(); }
    // The item at the position, or nullptr when there is none.
    const TOutputItem *item(TOutputPosition position) const;
    void clear();

    // Appends a plugin line: as last child of the selected item when that is a ruletype, else at
    // the end of the top level.
    TOutputPosition addplugin(const QString &text, TOutputKind kind,
                              std::optional<TOutputPosition> selected = std::nullopt);

    // Appends a ruletype with its type line ("type log" when log, else "type alert"). A name
    // that another ruletype already carries removes the new one again (none is returned).
    std::optional<TOutputPosition> createruletype(const QString &name, bool log);
    // Gives the ruletype at position a new name and a fresh type line; the top level is then
    // re-sorted. A name another ruletype carries removes this one with its children (none is
    // returned). An item that is not a ruletype is left alone and its position returned.
    std::optional<TOutputPosition> renameruletype(TOutputPosition position, const QString &name,
                                                  bool log);

    // Replaces the text of the item (its kind stays) and re-sorts its level; returns where the
    // item is afterwards.
    TOutputPosition settext(TOutputPosition position, const QString &text);

    // Removes the item with its children. A type line is refused (false).
    bool remove(TOutputPosition position);
    // Removes every item at the positions as remove() does; the positions are those before the
    // first removal.
    void removeall(QList<TOutputPosition> positions);

    // Building blocks for reading a file, which keeps the order of the file and checks nothing.
    TOutputPosition appendtoplevel(const QString &text, TOutputKind kind);
    TOutputPosition appendchild(int top, const QString &text, TOutputKind kind);
    // Inserts a type line as first child of the top-level item.
    void inserttypeline(int top, const QString &text);

private:
    QList<TOutputItem> *level(TOutputPosition position);
    bool nameinuse(const QString &name, int except) const;

    QList<TOutputItem> m_items;
};

} // namespace qv
