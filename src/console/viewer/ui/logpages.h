#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace qv {

// The viewer's page control ("logpages"): pages whose tab headers can be hidden one by one
// while any page, also one with a hidden header, can be the one shown. (A tab widget hides the
// page of a hidden tab as well, and the web page alone is shown without its header.)
class LogPages : public QWidget
{
    Q_OBJECT

public:
    explicit LogPages(QWidget *parent = nullptr);

    int addTab(QWidget *page, const QString &caption);
    int count() const;
    QString tabText(int index) const;
    void setTabVisible(int index, bool visible);
    bool isTabVisible(int index) const;
    int currentIndex() const;
    QWidget *currentWidget() const;
    QTabBar *tabBar() const { return m_tabs; }

public slots:
    void setCurrentIndex(int index);

signals:
    // The shown page changed, by the operator's click or by setCurrentIndex.
    void currentChanged(int index);

private:
    void synctabs();

    QTabBar *m_tabs;
    QStackedWidget *m_stack;
};

} // namespace qv
