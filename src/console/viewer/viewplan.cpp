/*
 * Pure functions of the settings: what viewing alerts does and which tabs show, what an update
 * reloads, and the address the web page opens.
 */
#include "console/viewer/viewplan.h"

#include <QFileInfo>
#include <QUrl>

namespace qv {

ViewPlan planview(const TConsoleSettings &settings)
{
    ViewPlan plan;
    if (!settings.configapplied) {
        plan.action = ViewPlan::Action::NotApplied;
        return plan;
    }
    if (settings.ExternViewerRun) {
        plan.action = ViewPlan::Action::ExternalViewer;
        return plan;
    }
    if (settings.NTeventlog) {
        plan.action = ViewPlan::Action::SystemLog;
        return plan;
    }
    // Without file or database logging the default action, Nothing, stays.
    if (!settings.Logtodir && !settings.Logistodb)
        return plan;
    plan.action = ViewPlan::Action::Window;
    // The web page alone sets no tab; Logview 2 gives the XML tab and any other value the file
    // tab, each with the web tab.
    if (settings.ExternHTMLRun) {
        plan.activePage = LogPage::Web;
    } else if (settings.Logview == 2) {
        plan.activePage = LogPage::Xml;
        plan.webTab = plan.xmlTab = true;
    } else {
        plan.activePage = LogPage::File;
        plan.webTab = plan.fileTab = true;
    }
    return plan;
}

UpdateKind planupdate(const TConsoleSettings &settings)
{
    if (settings.ExternViewerRun)
        return UpdateKind::None;
    if (settings.ExternHTMLRun)
        return UpdateKind::WebPage;
    return settings.Logview == 2 ? UpdateKind::Xml : UpdateKind::Text;
}

QString externhtmladdress(const QString &externHtml)
{
    // A relative path to an existing file becomes an absolute file URL; an empty string or a web
    // address comes back unchanged.
    if (!externHtml.isEmpty() && QFileInfo(externHtml).isFile())
        return QUrl::fromLocalFile(QFileInfo(externHtml).absoluteFilePath()).toString();
    return externHtml;
}

} // namespace qv
