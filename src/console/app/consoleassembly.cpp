/*
 * Builds the console on one main window and one session. It installs the configuration wizards,
 * the rule tools, Apply, service control, the Snort runner, the attack check timer, alerts,
 * AlertMail, maintenance and the viewer. It then ties these together by filling the hook, seam and
 * source callbacks that each part exposes. The order follows what each step needs: Apply, the
 * runner and the attack check exist before alerts are installed, and alert detection exists before
 * AlertMail. The callbacks capture raw pointers, so they stay usable only while the parts they
 * point to exist.
 */
#include "console/app/consoleassembly.h"

#include "common/platform/cwinsrvc.h"
#include "common/platform/snortservice.h"
#include "console/alerts/alertmail.h"
#include "console/alerts/attackchecktimer.h"
#include "console/app/installapply.h"
#include "console/app/installmaintenance.h"
#include "console/app/installoutputwizard.h"
#include "console/app/installpreprocessorwizard.h"
#include "console/app/installruleswizard.h"
#include "console/app/installrunner.h"
#include "console/app/installservicecontrol.h"
#include "console/app/installvariableswizard.h"
#include "console/app/installviewer.h"
#include "console/ruletools/ui/formrule.h"
#include "console/ruletools/ui/idsmanageform.h"
#include "console/ruletools/ui/rulebrowserfactory.h"
#include "console/runner/snortrunner.h"
#include "console/runner/ui/servicehandling.h"
#include "console/shell/ui/applycontroller.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/ruleswizardpage.h"

namespace qv {

ConsoleParts assembleConsole(TForm1 *window, ConsoleSession *session, const QString &treeFilePath)
{
    installVariablesWizard(window, session);
    installPreprocessorWizard(window, session);
    installOutputWizard(window, session);
    const RulesWizardPages rulespages = installRulesWizard(window, session);

    ConsoleParts parts;
    TSnortConfig *config = session->snortConfig();
    parts.ruletools = createRuleTools(
        window, session->programFolder(),
        [window, config] {
            const TConsoleSettings &settings = window->settings();
            return TRulePathContext{config->netvarlist, config->ruleclassificationlabel,
                                    settings.Snortexeedit, settings.Rulefile};
        },
        makerulebrowser());
    RulesWizardPage *ruleswizard = rulespages.wizard;
    parts.ruletools.wizard->setreferencehosts(
        [window] { return referenceHostsOf(window->settings()); });
    Tidsmanageform *manageform = parts.ruletools.manageform;
    // The rules wizard page and the rule management form reach each other only through these
    // callbacks. The wizard opens rule files and rereads classifications in the form, and closing
    // the form tells the wizard that its ruleset window has closed.
    ruleswizard->seams().openrulefile = [manageform](const QString &path) {
        manageform->openrulefile(path);
    };
    ruleswizard->seams().readclassifications = [manageform] { manageform->readclassifications(); };
    manageform->setclosed([ruleswizard] { ruleswizard->rulesetwindowclosed(); });
    parts.apply = installApply(window, session);
    parts.service = installServiceControl(window, session);
    parts.runner = installRunner(window, session);
    parts.attackcheck = new AttackCheckTimer(session);

    ApplyController *apply = parts.apply;
    // Registered with Apply so that the settings tree file counts among the files Apply writes.
    apply->addWrittenFile(treeFilePath);
    apply->sources().collectSettings = [session](TConsoleSettings &settings) {
        session->collectSettings(settings);
    };
    ServiceHandling *service = parts.service;
    // The settings and error arguments are not used, and Apply is always told that the
    // installation succeeded.
    apply->seams().installservice = [service](const TConsoleSettings &, QString *) {
        // The installation reports its own failure in its console and message box.
        service->installsnortservice();
        return true;
    };
    // An empty first argument and the Snort service's name are passed straight to
    // serviceautostart.
    apply->seams().serviceautostart = [] { serviceautostart(QString(), snortServiceName()); };

    SnortRunner *runner = parts.runner;
    runner->hooks().addconfigerror = [apply](const QString &text) { apply->addconfigerror(text); };
    AttackCheckTimer *attackcheck = parts.attackcheck;
    // The runner switches the periodic attack check on and off through this hook, and the attack
    // check asks the runner in turn whether Snort is alive, so these two parts call each other
    // only through callbacks.
    runner->hooks().setDetectionEnabled = [attackcheck](bool enabled) {
        attackcheck->setEnabled(enabled);
    };
    attackcheck->steps().checksnortalive = [runner] { return runner->checksnortalive(); };
    // Needs apply, runner and attackcheck already created, because the alert parts install their
    // own hooks on them.
    parts.alerts = installAlerts(window, session, apply, runner, attackcheck);
    parts.alertmail = installAlertMail(window, session, apply, parts.alerts.detection);
    AlertMail *mail = parts.alertmail.mail;
    // The runner asks the mail worker, through this hook, whether a test mail is running.
    runner->hooks().testMailSending = [mail] { return mail->testmailrunning(); };
    // A due rotation waits until a pending or running AlertMail has gone.
    const auto alertmailpending = [mail] { return mail->mailpending() || mail->mailthread(); };
    parts.maintenance = installMaintenance(window, session, runner, apply, alertmailpending);
    parts.viewer = installViewer(window, session, apply, parts.alerts, parts.ruletools);
    // The window stops detection the same way the runner does, by disabling the attack check
    // timer.
    window->hooks().stopDetection = [attackcheck] { attackcheck->setEnabled(false); };
    // Runs last, after every part has been installed and wired onto the window.
    window->disableUnhandledCommands();
    return parts;
}

} // namespace qv
