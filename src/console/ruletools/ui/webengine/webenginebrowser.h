#pragma once

#include "console/ruletools/ui/rulebrowser.h"

class QWebEngineView;

namespace qv {

// The Explorer page's web view on Qt WebEngine. Kept in a library of its own, so that only the
// programs that show it link WebEngine.
class WebEngineBrowser : public RuleBrowser
{
    Q_OBJECT

public:
    explicit WebEngineBrowser(QWidget *parent = nullptr);

    void navigate(const QUrl &address) override;
    void stop() override;
    void back() override;
    void forward() override;

private:
    QWebEngineView *m_view;
};

} // namespace qv
