/*
 * Builds the parameters and Overview pages and registers each with the session as a pair of
 * settings callbacks: the first shows loaded settings, the second writes the page back. It then
 * creates the ApplyController, whose collectSettings source gathers the config page, the activity
 * page, the parameters page and the Overview command line into one TConsoleSettings.
 * connectVersionRadios needs the parameters page to exist already, because it calls that page at
 * once for the radio that is already checked. The returned controller is parented to the window
 * and answers the window's applyclick signal.
 */
#include "console/app/installapply.h"

#include "console/base/consolesettings.h"
#include "console/base/pagenumbers.h"
#include "console/shell/ui/activitypage.h"
#include "console/shell/ui/applycontroller.h"
#include "console/shell/ui/configpage.h"
#include "console/shell/ui/configpagebuttons.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/overviewpage.h"
#include "console/shell/ui/parameterpage.h"
#include "console/shell/versionoptions.h"

#include <QCheckBox>
#include <QRadioButton>

namespace qv {

namespace {

// The version radios of page 1 decide which options pages 1 and 3 offer.
void connectVersionRadios(TForm1 *window, ParameterPage *parameters)
{
    // apply holds the service checkbox pointer, which is null when page 1 has no child with that
    // object name; the parameters page is still updated in that case.
    ConfigPage *config = window->configPage();
    auto *service = config->findChild<QCheckBox *>(QStringLiteral("snortservicebox"));
    const auto apply = [parameters, service](int version) {
        const TVersionOptions options = versionoptions(version);
        parameters->showversionoptions(options);
        if (!service)
            return;
        service->setVisible(options.snortservicebox);
        // The box is unchecked only when the version asks for it; hiding it alone keeps its
        // checked state.
        if (options.uncheckservice)
            service->setChecked(false);
    };
    // findChild compares object names case-sensitively, so the mixed capitalisation here must
    // match the names on page 1.
    const std::pair<const char *, int> radios[] = {
        {"snort17radio", 17}, {"Snort18radio", 18}, {"Snort20radio", 20}};
    for (const auto &[name, version] : radios) {
        auto *radio = config->findChild<QRadioButton *>(QLatin1String(name));
        if (!radio)
            continue;
        // With parameters as the context object, the connection ends when the parameters page is
        // deleted; version is copied into the lambda by an init-capture.
        QObject::connect(radio, &QRadioButton::toggled, parameters,
                         [apply, version = version](bool on) {
                             // toggled fires for the radio turned off as well as the one turned
                             // on, so acting only on true gives one apply per switch.
                             if (on)
                                 apply(version);
                         });
        // A connection only reacts to later toggles, so the radio already checked at install time
        // is applied here to set up page 3 and the service box.
        if (radio->isChecked())
            apply(version);
    }
}

} // namespace

ApplyController *installApply(TForm1 *window, ConsoleSession *session)
{
    auto *parameters = new ParameterPage(session->snortConfig());
    window->setPageContent(pagenumber::Parameters, parameters);
    QObject::connect(parameters, &ParameterPage::changed, window, &TForm1::enableapply);
    session->addSettingsPage(
        {[parameters](const TConsoleSettings &s) { parameters->showSettings(s); },
         [parameters](TConsoleSettings &s) { parameters->collectSettings(s); }});
    connectVersionRadios(window, parameters);
    window->hooks().updateips = [parameters] { parameters->updateips(); };

    auto *overview = new OverviewPage;
    window->setPageContent(pagenumber::Overview, overview);
    session->addSettingsPage(
        {[overview](const TConsoleSettings &s) { overview->setCommandLine(s.Commandline); },
         [overview](TConsoleSettings &s) { s.Commandline = overview->commandLine(); }});

    // The window is passed both as a collaborator and as the QObject parent, so the controller is
    // destroyed with the window.
    auto *controller = new ApplyController(window, session, overview, window);
    ConfigPage *configPage = window->configPage();
    ActivityPage *activityPage = session->activityPage();
    // Each page writes into the same settings object in turn; the Overview command line is written
    // last, after the three pages.
    controller->sources().collectSettings = [configPage, activityPage, parameters,
                                             overview](TConsoleSettings &s) {
        configPage->collectSettings(s);
        activityPage->collectSettings(s);
        parameters->collectSettings(s);
        s.Commandline = overview->commandLine();
    };
    // The "..." buttons of page 1 read and replace the monitored file list through the
    // controller's sources and hold no copy of it.
    connectConfigPageButtons(window,
                             {[controller] { return controller->sources().monitoredFiles(); },
                              [controller](const QStringList &files) {
                                  controller->sources().setMonitoredFiles(files);
                              }});
    QObject::connect(window, &TForm1::applyclick, controller, &ApplyController::applyclick);
    return controller;
}

} // namespace qv
