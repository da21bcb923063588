#pragma once

#include <QTreeWidget>

namespace qv {

// The navigation bar on the left of the main window: five collapsible groups of items, each item
// carrying the number of the page it opens.
class NavigationBar : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int PageRole = Qt::UserRole;

    explicit NavigationBar(QWidget *parent = nullptr);

    // The item of the given caption, or nullptr.
    QTreeWidgetItem *findItem(const QString &caption) const;
    QList<QTreeWidgetItem *> pageItems() const;
    // Marks the item of the page as the current one; nothing is marked for a page without one.
    void selectPage(int page);

signals:
    // An item was clicked; the page number as the item carries it, as text.
    void itemChosen(const QString &pageText);

private:
    void addGroup(const QString &caption, const QList<std::pair<QString, int>> &items);
    void onItemClicked(QTreeWidgetItem *item);
    void updateGroupIcon(QTreeWidgetItem *group);

    QIcon m_expandedIcon;
    QIcon m_collapsedIcon;
};

} // namespace qv
