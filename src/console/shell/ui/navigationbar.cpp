/*
 * Builds a two-level tree that serves as a page menu. Top-level rows are bold, shaded group
 * headers, and their children are page entries that hold a page number as text under PageRole. A
 * click on a header opens or shuts it, and the expand and collapse signals swap the header's
 * triangle icon. A click on an entry emits itemChosen with its stored text. selectPage goes the
 * other way, turning a page number into the current entry, and findItem and pageItems look only at
 * entries, never at headers.
 */
#include "navigationbar.h"

#include "console/base/pagenumbers.h"

#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace qv {

namespace {

// Draws a small white filled triangle on a transparent 10 by 10 pixmap, the same size given to
// setIconSize: it points down when expanded and right when not.
QIcon triangleIcon(bool expanded)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (expanded) {
        path.moveTo(1, 3);
        path.lineTo(9, 3);
        path.lineTo(5, 8);
    } else {
        path.moveTo(3, 1);
        path.lineTo(8, 5);
        path.lineTo(3, 9);
    }
    path.closeSubpath();
    p.fillPath(path, QColor(255, 255, 255));
    return QIcon(pixmap);
}

} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : QTreeWidget(parent), m_expandedIcon(triangleIcon(true)), m_collapsedIcon(triangleIcon(false))
{
    setHeaderHidden(true);
    setColumnCount(1);
    // The built-in branch arrows are hidden; group rows show the triangle icons from
    // updateGroupIcon instead.
    setRootIsDecorated(false);
    setIndentation(8);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() - 1);
    setFont(small);
    setUniformRowHeights(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(10, 10));
    // Opening and closing a group is left to the single-click handler onItemClicked.
    setExpandsOnDoubleClick(false);

    addGroup(QStringLiteral("General"),
             {{QStringLiteral("Configuration"), pagenumber::Configuration},
              {QStringLiteral("Snort options"), pagenumber::SnortOptions},
              {QStringLiteral("Activity log"), pagenumber::ActivityLog},
              {QStringLiteral("Overview"), pagenumber::Overview}});
    addGroup(QStringLiteral("Wizards"),
             {{QStringLiteral("Network variables"), pagenumber::Variables},
              {QStringLiteral("Preprocessors"), pagenumber::Preprocessors},
              {QStringLiteral("Output plugins"), pagenumber::OutputPlugins},
              {QStringLiteral("Rules/Signatures"), pagenumber::RulesWizard},
              {QStringLiteral("Online update"), pagenumber::OnlineUpdate}});
    addGroup(QStringLiteral("Logs"), {{QStringLiteral("Options"), pagenumber::Parameters},
                                      {QStringLiteral("Log rotation"), pagenumber::LogRotation}});
    addGroup(QStringLiteral("Alerts"),
             {{QStringLiteral("Alert detection"), pagenumber::AlertDetection},
              {QStringLiteral("Alert notification"), pagenumber::AlertNotification},
              {QStringLiteral("AlertMail"), pagenumber::AlertMail}});
    addGroup(QStringLiteral("Explorer"),
             {{QStringLiteral("Explorer"), pagenumber::Explorer},
              {QStringLiteral("Log folder"), pagenumber::LogFolder},
              {QStringLiteral("Backup folder"), pagenumber::BackupFolder}});
    // The expand and collapse signals are connected only below, so each group's first icon is set
    // by hand here.
    expandAll();
    for (int i = 0; i < topLevelItemCount(); ++i)
        updateGroupIcon(topLevelItem(i));

    connect(this, &QTreeWidget::itemClicked, this, &NavigationBar::onItemClicked);
    connect(this, &QTreeWidget::itemExpanded, this, &NavigationBar::updateGroupIcon);
    connect(this, &QTreeWidget::itemCollapsed, this, &NavigationBar::updateGroupIcon);
}

// Only page entries are searched and the first match wins, so findItem("Explorer") returns the
// page under the Explorer group, not the header with the same caption.
QTreeWidgetItem *NavigationBar::findItem(const QString &caption) const
{
    for (QTreeWidgetItem *item : pageItems()) {
        if (item->text(0) == caption)
            return item;
    }
    return nullptr;
}

QList<QTreeWidgetItem *> NavigationBar::pageItems() const
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *group = topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j)
            items.append(group->child(j));
    }
    return items;
}

// Page numbers are stored as text, so the number is turned into text before comparing. When no
// entry carries it, the current item is cleared rather than left on an older page.
void NavigationBar::selectPage(int page)
{
    const QString pageText = QString::number(page);
    for (QTreeWidgetItem *item : pageItems()) {
        if (item->data(0, PageRole).toString() == pageText) {
            setCurrentItem(item);
            return;
        }
    }
    setCurrentItem(nullptr);
}

void NavigationBar::addGroup(const QString &caption, const QList<std::pair<QString, int>> &items)
{
    auto *group = new QTreeWidgetItem(this, {caption});
    QFont bold = font();
    bold.setBold(true);
    group->setFont(0, bold);
    group->setForeground(0, Qt::white);
    QLinearGradient shade(0, 0, 121, 0);
    shade.setColorAt(0.0, QColor(70, 95, 140));
    shade.setColorAt(1.0, QColor(120, 150, 195));
    group->setBackground(0, shade);
    // Headers are enabled but not selectable, so they never become current; clicks on them still
    // reach onItemClicked.
    group->setFlags(Qt::ItemIsEnabled);
    for (const auto &[text, page] : items) {
        auto *item = new QTreeWidgetItem(group, {text});
        item->setData(0, PageRole, QString::number(page));
        item->setToolTip(0, text);
    }
}

// Rows without a parent are group headers and only toggle; any other row emits its stored page
// text unchanged.
void NavigationBar::onItemClicked(QTreeWidgetItem *item)
{
    if (!item->parent()) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    emit itemChosen(item->data(0, PageRole).toString());
}

// Child rows are ignored, since only headers carry the triangle.
void NavigationBar::updateGroupIcon(QTreeWidgetItem *group)
{
    if (!group->parent())
        group->setIcon(0, group->isExpanded() ? m_expandedIcon : m_collapsedIcon);
}

} // namespace qv
