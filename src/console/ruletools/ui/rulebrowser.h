#pragma once

#include <QUrl>
#include <QWidget>

namespace qv {

// The web view of the rule wizard's Explorer page: navigate, stop, back, forward, and what it
// reports (status text, the address of a completed navigation). The console gives the wizard a
// real web view; its errors are the view's own and are ignored.
class RuleBrowser : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void navigate(const QUrl &address) = 0;
    virtual void stop() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;

signals:
    void statustextchanged(const QString &text);
    void navigated(const QUrl &address);
};

} // namespace qv
