#include "common/platform/settingstree.h"
#include "common/platform/terminationsignals.h"
#include "console/app/consoleassembly.h"
#include "console/ruletools/ui/rulebrowserfactory.h"
#include "console/ruletools/ui/ruletoolstour.h"
#include "console/ruletools/ui/webengine/webenginebrowser.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/consolestartup.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/screenshottour.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The rule wizard's web view shares the window's OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    qv::setrulebrowserfactory([] { return new qv::WebEngineBrowser; });
    qv::ConsoleStartup startup;

    // SIGTERM and SIGINT end the console the way the tray's "Exit" does.
    qv::TerminationSignals termination;
    QObject::connect(&termination, &qv::TerminationSignals::received, &startup, [&startup] {
        if (qv::TForm1 *window = startup.mainWindow())
            window->formexit();
    });
    if (!termination.isActive())
        std::fprintf(stderr, "Quorvane: %s\n", qPrintable(termination.errorString()));

    startup.createWindows();
    const QString treeFilePath = qv::SettingsTree::defaultFilePath();
    qv::ConsoleSession session(startup.mainWindow(), startup.programFolder(), treeFilePath);
    // A long settings load stops at a termination signal, so that the Exit path runs at once.
    session.store()->setInterruption(&qv::TerminationSignals::requested);
    const qv::ConsoleParts parts =
        qv::assembleConsole(startup.mainWindow(), &session, treeFilePath);
    startup.hooks().readsettings = [&startup, &session] {
        session.setRegistrySuffix(startup.registrySuffix());
        session.readsettings();
    };
    startup.run();
    qv::TForm1 *window = startup.mainWindow();
    if (window->exitRequested())
        return 0;

    const QString screenshotFolder = qv::ScreenshotTour::folderFromEnvironment();
    if (!screenshotFolder.isEmpty()) {
        QTimer::singleShot(0, window, [window, screenshotFolder, &parts] {
            qv::ScreenshotTour tour(window, screenshotFolder);
            qv::RuleToolsTour ruletools(parts.ruletools, screenshotFolder);
            QString error;
            if (!tour.run(&error) || !ruletools.run(&error)) {
                std::fprintf(stderr, "Quorvane: %s\n", qPrintable(error));
                QCoreApplication::exit(1);
                return;
            }
            window->formexit();
        });
    }
    return app.exec();
}
