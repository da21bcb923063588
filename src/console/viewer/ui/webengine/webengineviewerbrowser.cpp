/*
 * Wraps a QWebEngineView that fills the widget without margins and forwards each ViewerBrowser
 * call to it. Its signals become the viewer's: a hovered link or the load state becomes status
 * text, a successful load emits navigated with the view's address, and the end of printing emits
 * printed.
 */
#include "console/viewer/ui/webengine/webengineviewerbrowser.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace qv {

WebEngineViewerBrowser::WebEngineViewerBrowser(QWidget *parent)
    : ViewerBrowser(parent), m_view(new QWebEngineView(this))
{
    setObjectName(QStringLiteral("WebBrowser1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view->page(), &QWebEnginePage::linkHovered, this, &ViewerBrowser::statustextchanged);
    connect(m_view, &QWebEngineView::loadStarted, this,
            [this] { emit statustextchanged(QStringLiteral("Loading...")); });
    // A failed load shows Not loaded and emits no navigated, so anything waiting on navigated sees
    // only successful loads.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        emit statustextchanged(ok ? QStringLiteral("Done") : QStringLiteral("Not loaded"));
        if (ok)
            emit navigated(m_view->url());
    });
    connect(m_view, &QWebEngineView::printFinished, this, &ViewerBrowser::printed);
}

void WebEngineViewerBrowser::navigate(const QUrl &address)
{
    m_view->load(address);
}

void WebEngineViewerBrowser::stop()
{
    m_view->stop();
}

void WebEngineViewerBrowser::back()
{
    m_view->back();
}

void WebEngineViewerBrowser::forward()
{
    m_view->forward();
}

QUrl WebEngineViewerBrowser::address() const
{
    return m_view->url();
}

void WebEngineViewerBrowser::print(QPrinter *printer)
{
    m_view->print(printer);
}

} // namespace qv
