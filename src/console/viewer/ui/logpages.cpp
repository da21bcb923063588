/*
 * Pairs a QTabBar of headers with a QStackedWidget of pages that share the same indexes, so a
 * header can be hidden while its page is still shown. The stack decides which page is current.
 * synctabs hides the whole bar when no header is visible, and points the bar at the current page
 * when that page's header is visible. The tab bar's signals are blocked during programmatic
 * changes, so only clicks and setCurrentIndex lead to currentChanged.
 */
#include "console/viewer/ui/logpages.h"

#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace qv {

LogPages::LogPages(QWidget *parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_stack(new QStackedWidget(this))
{
    m_tabs->setObjectName(QStringLiteral("logpagestabs"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, &LogPages::setCurrentIndex);
}

int LogPages::addTab(QWidget *page, const QString &caption)
{
    const int index = m_stack->addWidget(page);
    // Adding a tab can change the bar's current tab; blocking its signals keeps that from
    // switching the shown page.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->addTab(caption);
    synctabs();
    return index;
}

int LogPages::count() const
{
    return m_stack->count();
}

QString LogPages::tabText(int index) const
{
    return m_tabs->tabText(index);
}

void LogPages::setTabVisible(int index, bool visible)
{
    {
        // Hiding the current header moves the tab bar elsewhere; the shown page stays.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setTabVisible(index, visible);
    }
    synctabs();
}

bool LogPages::isTabVisible(int index) const
{
    return m_tabs->isTabVisible(index);
}

int LogPages::currentIndex() const
{
    return m_stack->currentIndex();
}

QWidget *LogPages::currentWidget() const
{
    return m_stack->currentWidget();
}

void LogPages::setCurrentIndex(int index)
{
    // Out-of-range indexes and the page already shown are ignored, so currentChanged is never
    // emitted twice for one page.
    if (index < 0 || index >= count() || index == m_stack->currentIndex())
        return;
    m_stack->setCurrentIndex(index);
    synctabs();
    emit currentChanged(index);
}

void LogPages::synctabs()
{
    bool any = false;
    // The bar is shown if any header is visible and hidden when all are hidden.
    for (int i = 0; i < m_tabs->count(); ++i)
        any = any || m_tabs->isTabVisible(i);
    m_tabs->setVisible(any);
    const int current = m_stack->currentIndex();
    // When the current page's header is hidden, the bar is left pointing at another tab.
    if (current >= 0 && m_tabs->isTabVisible(current) && m_tabs->currentIndex() != current) {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(current);
    }
}

} // namespace qv
