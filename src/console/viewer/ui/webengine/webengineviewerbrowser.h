#pragma once

#include "console/viewer/ui/viewerbrowser.h"

class QWebEngineView;

namespace qv {

// The viewer's web page on Qt WebEngine, in the library that only the programs showing web
// pages link.
class WebEngineViewerBrowser : public ViewerBrowser
{
    Q_OBJECT

public:
    explicit WebEngineViewerBrowser(QWidget *parent = nullptr);

    void navigate(const QUrl &address) override;
    void stop() override;
    void back() override;
    void forward() override;
    QUrl address() const override;
    void print(QPrinter *printer) override;

private:
    QWebEngineView *m_view;
};

} // namespace qv
