#pragma once

#include <QUrl>
#include <QWidget>
#include <functional>

class QPrinter;

namespace qv {

// The viewer's web page ("WebBrowser1"): navigate, stop, back, forward, print, and what it
// reports (status text, the address of a completed navigation). The console gives it a real web
// view; errors of the view are its own and are ignored.
class ViewerBrowser : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void navigate(const QUrl &address) = 0;
    virtual void stop() = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual QUrl address() const = 0;
    // Prints the page onto printer, which must live until printed() is emitted.
    virtual void print(QPrinter *printer) = 0;

signals:
    void statustextchanged(const QString &text);
    void navigated(const QUrl &address);
    void printed(bool ok);
};

// The program that shows the viewer chooses its web view (the console: Qt WebEngine); without
// a choice the web page is an empty panel that goes nowhere.
void setviewerbrowserfactory(std::function<ViewerBrowser *()> factory);
ViewerBrowser *makeviewerbrowser();

} // namespace qv
