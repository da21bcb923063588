/*
 * Implements the rule browser on a QWebEngineView that fills the widget without margins;
 * navigation calls pass straight to the view, and the view's signals become status text and the
 * navigated signal.
 */
#include "console/ruletools/ui/webengine/webenginebrowser.h"

#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace qv {

WebEngineBrowser::WebEngineBrowser(QWidget *parent)
    : RuleBrowser(parent), m_view(new QWebEngineView(this))
{
    setObjectName(QStringLiteral("WebBrowser1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Hovered link text is forwarded unchanged as the status text.
    connect(m_view->page(), &QWebEnginePage::linkHovered, this, &RuleBrowser::statustextchanged);
    connect(m_view, &QWebEngineView::loadStarted, this,
            [this] { emit statustextchanged(QStringLiteral("Loading...")); });
    // A failed load only reports "Not loaded" and emits no navigated, so listeners see just the
    // addresses of completed loads, read from the view when loading finishes.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        emit statustextchanged(ok ? QStringLiteral("Done") : QStringLiteral("Not loaded"));
        if (ok)
            emit navigated(m_view->url());
    });
}

void WebEngineBrowser::navigate(const QUrl &address)
{
    m_view->load(address);
}

void WebEngineBrowser::stop()
{
    m_view->stop();
}

void WebEngineBrowser::back()
{
    m_view->back();
}

void WebEngineBrowser::forward()
{
    m_view->forward();
}

} // namespace qv
