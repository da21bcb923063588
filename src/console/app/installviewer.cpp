/*
 * Creates the alert log viewer TForm4 on the window's settings and the program folder, gives it
 * printing, and fills its hooks so it can mark settings not applied, reset the alarm and tray, put
 * start failures into the error overview, write the HTML report and hand control back when the log
 * closes. The "Open rule" hook is set only when both rule tools windows exist; it finds the rule
 * file holding a sid and selects that rule. The window's changetoviewlog signal and
 * showViewerWebPage hook route into the viewer.
 */
#include "console/app/installviewer.h"

#include "console/alerts/alarm.h"
#include "console/alerts/sqlreport.h"
#include "console/app/installalerts.h"
#include "console/base/pagenumbers.h"
#include "console/base/ui/messagebox.h"
#include "console/ruletools/ui/idsmanageform.h"
#include "console/ruletools/ui/ruletoolswindows.h"
#include "console/shell/ui/applycontroller.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/rulepath.h"
#include "console/snortconf/snortconfig.h"
#include "console/viewer/rulesid.h"
#include "console/viewer/ui/tform4.h"
#include "console/viewer/ui/viewerprinting.h"

namespace qv {

namespace {

// The configuration's rule files that exist, active ones first.
QStringList rulefiles(const TSnortConfig &config, const TConsoleSettings &settings)
{
    QStringList active;
    QStringList inactive;
    // Entries whose path does not resolve are dropped; the others keep list order within their
    // group, so entries a (on), b (off), c (on) give a, c, b.
    for (const TRuleFileEntry &entry : config.idsrulefilelist) {
        const std::optional<QString> path = resolverulepath(
            entry.path, config.netvarlist, settings.Snortexeedit, settings.Rulefile);
        if (path)
            (entry.enabled ? active : inactive).append(*path);
    }
    return active + inactive;
}

void openrule(TForm1 *window, ConsoleSession *session, const RuleToolsWindows &ruletools,
              TForm4 *viewer, const QString &sid)
{
    const QString file =
        rulefilewithsid(rulefiles(*session->snortConfig(), window->settings()), sid);
    // An empty name means no listed file holds the sid; the viewer shows a message and nothing is
    // opened.
    if (file.isEmpty()) {
        MessageBox::information(viewer,
                                QStringLiteral("No rule file of the configuration holds the "
                                               "rule with sid ") +
                                    sid);
        return;
    }
    // After the file is opened, the manager's rule model is copied row by row and searched for the
    // sid; a negative row selects nothing.
    ruletools.manageform->openrulefile(file);
    QList<TRuleEntry> rules;
    const RuleTableModel *model = ruletools.manager->rules();
    for (int row = 0; row < model->rowCount(); ++row)
        rules.append(model->entry(row));
    const int row = rulerowwithsid(rules, sid);
    if (row >= 0)
        ruletools.manageform->selectrule(row);
}

} // namespace

TForm4 *installViewer(TForm1 *window, ConsoleSession *session, ApplyController *apply,
                      const AlertParts &alerts, const RuleToolsWindows &ruletools)
{
    auto *viewer = new TForm4(&window->settings(), session->programFolder(), window);
    viewer->setprinting(makeviewerprinting());
    TForm4::Hooks &hooks = viewer->hooks();
    hooks.shownotapplied = [window] { window->shownotapplied(); };
    Alarm *alarm = alerts.alarm;
    ConsoleTray *tray = window->tray();
    // The alarm part may be absent; then only the tray's default entry is reset.
    hooks.resetalarm = [alarm, tray] {
        if (alarm)
            alarm->resetalarm();
        tray->setDefaultAction(tray->settingsAction());
    };
    hooks.startfailed = [window, apply](const QString &message) {
        // The error list brings the main window up on the error overview.
        apply->addconfigerror(message);
        window->showpanel(pagenumber::Overview);
        window->showFromTray();
    };
    hooks.generatereport = [window, viewer] {
        QString error;
        // The alerts are still shown: the web page then has the report of the last view.
        if (!generatereport(window->settings(), QStringLiteral("viewerreport"), &error))
            MessageBox::warning(viewer,
                                QStringLiteral("HTML report couldn\u00B4t be written: ") + error);
    };
    // Without both rule tools windows, openrule stays unset.
    if (ruletools.manageform && ruletools.manager)
        hooks.openrule = [window, session, ruletools, viewer](const QString &sid) {
            openrule(window, session, ruletools, viewer, sid);
        };
    // When the log closes the window is enabled again and, if visible, brought up through
    // showFromTray.
    hooks.logclosed = [window] {
        window->setEnabled(true);
        if (window->isVisible())
            window->showFromTray();
    };
    QObject::connect(window, &TForm1::changetoviewlog, viewer, &TForm4::changetoviewlog);
    window->hooks().showViewerWebPage = [viewer](const QString &address) {
        viewer->showwebpage(address);
    };
    return viewer;
}

} // namespace qv
