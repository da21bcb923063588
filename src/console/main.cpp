/*
 * Starts the console: installs the browser, printing and alarm sound factories, ties termination
 * signals to the Exit path, builds the windows, session and console parts, and lets the startup
 * run. The settings-reading hook may first offer the demo profile when no settings exist yet.
 * After startup the loaded window may be photographed, and when a screenshot folder is set in the
 * environment a chain of tours runs once the event loop starts, each writing pictures, after which
 * the window's exit path ends the run.
 */
#include "common/platform/settingstree.h"
#include "common/platform/terminationsignals.h"
#include "console/alerts/ui/alarmsoundfactory.h"
#include "console/alerts/ui/alertmailtour.h"
#include "console/alerts/ui/multimedia/multimediaalarmsound.h"
#include "console/app/alarmtour.h"
#include "console/app/consoleassembly.h"
#include "console/app/demoprofile.h"
#include "console/app/liveconsole.h"
#include "console/base/ui/messagebox.h"
#include "console/maintenance/ui/maintenancetour.h"
#include "console/ruletools/ui/rulebrowserfactory.h"
#include "console/ruletools/ui/ruletoolstour.h"
#include "console/ruletools/ui/webengine/webenginebrowser.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/consolestartup.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/screenshottour.h"
#include "console/viewer/ui/printing/qtviewerprinting.h"
#include "console/viewer/ui/viewerbrowser.h"
#include "console/viewer/ui/viewertour.h"
#include "console/viewer/ui/webengine/webengineviewerbrowser.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The rule wizard's web view shares the window's OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Constructed after the attribute above, because Qt reads that attribute only when the
    // application object is created.
    QApplication app(argc, argv);
    // Each factory is a lambda that builds a new object on every call; all of them are installed
    // before any window is created.
    qv::setrulebrowserfactory([] { return new qv::WebEngineBrowser; });
    qv::setviewerbrowserfactory([] { return new qv::WebEngineViewerBrowser; });
    qv::setviewerprintingfactory([] { return std::make_unique<qv::QtViewerPrinting>(); });
    qv::setalarmsoundfactory([] { return std::make_unique<qv::MultimediaAlarmSound>(); });
    qv::ConsoleStartup startup;

    // SIGTERM and SIGINT end the console the way the tray's "Exit" does, whatever dialog is open.
    qv::TerminationSignals termination;
    QObject::connect(&termination, &qv::TerminationSignals::received, &startup,
                     &qv::ConsoleStartup::endFromSignal);
    // A failure to listen for the signals is only reported on stderr; the console still starts.
    if (!termination.isActive())
        std::fprintf(stderr, "Quorvane: %s\n", qPrintable(termination.errorString()));

    startup.createWindows();
    const QString treeFilePath = qv::SettingsTree::defaultFilePath();
    qv::ConsoleSession session(startup.mainWindow(), startup.programFolder(), treeFilePath);
    // A long settings load stops at a termination signal, so that the Exit path runs at once.
    session.store()->setInterruption(&qv::TerminationSignals::requested);
    const qv::ConsoleParts parts =
        qv::assembleConsole(startup.mainWindow(), &session, treeFilePath);
    // Computed once before run(), so the readsettings hook can skip the demo question during a
    // screenshot run.
    const bool screenshotTour = !qv::ScreenshotTour::folderFromEnvironment().isEmpty();
    // The hook captures startup, session and treeFilePath by reference; all three are locals of
    // main and stay alive until main returns.
    startup.hooks().readsettings = [&startup, &session, &treeFilePath, screenshotTour] {
        session.setRegistrySuffix(startup.registrySuffix());
        const QString demo = qv::demoprofile::folderIn(startup.programFolder());
        bool created = false;
        // A first start may try the console on the simulated Snort; QUORVANE_DEMO=1 (a run
        // without a display) takes the profile without asking.
        const QString standIn =
            qv::demoprofile::findStandIn(QCoreApplication::applicationDirPath());
        if (!QFileInfo::exists(treeFilePath) && !standIn.isEmpty() && !screenshotTour &&
            (qEnvironmentVariable("QUORVANE_DEMO") == QLatin1String("1") ||
             qv::MessageBox::question(
                 startup.mainWindow(),
                 QStringLiteral("No settings exist yet. Start with the demo profile, in which a "
                                "simulated Snort writes an alert every few seconds? Choose No to "
                                "set up your own Snort.")) == QMessageBox::Yes)) {
            QString error;
            created = qv::demoprofile::create(demo, standIn, *session.store(), &error);
            // A failed creation is only reported; the settings are still read below.
            if (!created)
                qv::MessageBox::warning(startup.mainWindow(), error);
        }
        qv::demoprofile::useIfPresent(demo);
        session.readsettings();
        // The activity entry is added after readsettings, and only for a profile created during
        // this start.
        if (created)
            session.addactivity(QStringLiteral("Demo profile"),
                                QStringLiteral("Simulation: Snort is played by ") + standIn);
    };
    if (qEnvironmentVariable("QUORVANE_ECHO_ACTIVITY") == QLatin1String("1"))
        qv::echoActivity(session.activityLog());
    startup.run();
    qv::TForm1 *window = startup.mainWindow();
    // An Exit chosen during startup ends main here, before any picture is taken or the event loop
    // starts.
    if (window->exitRequested())
        return 0;
    // Pictures of the window as the loaded console shows it, for a run on a virtual screen.
    if (const QString live = qEnvironmentVariable("QUORVANE_LIVE_SCREENSHOT"); !live.isEmpty())
        qv::saveWindowPictures(window, live, 60000);

    const QString screenshotFolder = qv::ScreenshotTour::folderFromEnvironment();
    if (!screenshotFolder.isEmpty()) {
        // A zero-delay single shot runs the tours once app.exec() has started the event loop;
        // parts is captured by reference and lives until main returns.
        QTimer::singleShot(0, window, [window, screenshotFolder, &parts] {
            qv::ScreenshotTour tour(window, screenshotFolder);
            qv::RuleToolsTour ruletools(parts.ruletools, screenshotFolder);
            QString error;
            qv::MaintenanceTour maintenance(window, screenshotFolder);
            qv::AlarmTour alarm(window, parts.alerts, screenshotFolder);
            qv::AlertMailTour alertmail(parts.alertmail.smtplog, parts.alertmail.reportsetup,
                                        screenshotFolder);
            qv::ViewerTour viewer(screenshotFolder);
            // The tours run in this order and || stops at the first failure, whose text is left in
            // error; the tours after it are not run.
            if (!tour.run(&error) || !ruletools.run(&error) || !maintenance.run(&error) ||
                !alarm.run(&error) || !alertmail.run(&error) || !viewer.run(&error)) {
                std::fprintf(stderr, "Quorvane: %s\n", qPrintable(error));
                // Exit code 1 marks a failed tour; formexit() is then not called.
                QCoreApplication::exit(1);
                return;
            }
            // Reached only when every tour succeeded.
            window->formexit();
        });
    }
    return app.exec();
}
