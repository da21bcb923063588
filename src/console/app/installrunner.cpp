/*
 * Builds a SnortRunner on the window's settings and the session, then fills its hook functions so
 * it can drive the window, the message boxes, the activity log and the service functions without
 * knowing those types. Two ConsoleWindow objects are made as children of the window and follow the
 * runner's signals: one shows Snort's output, the other the test console. Last, the session's
 * start/stop seam, the window's stop and leave-running hooks, the "&Test settings" signal and the
 * executable chooser are pointed at the runner. The hooks hold raw window and session pointers,
 * which must still be valid whenever the runner calls them.
 */
#include "console/app/installrunner.h"

#include "common/platform/cwinsrvc.h"
#include "console/base/ui/messagebox.h"
#include "console/runner/snortrunner.h"
#include "console/runner/ui/consolewindow.h"
#include "console/runner/ui/snortexechooser.h"
#include "console/shell/ui/configpage.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

namespace qv {

namespace {

// Each hook forwards one runner callback to the window, or to the session for addactivity;
// information shows a message box parented to the window.
void wireWindow(SnortRunner::Hooks &hooks, TForm1 *window, ConsoleSession *session)
{
    hooks.snortControlCaption = [window] { return window->snortControlCaption(); };
    hooks.setSnortControlCaption = [window](const QString &caption) {
        window->setSnortControlCaption(caption);
    };
    hooks.showSnortRunning = [window](bool running) { window->showSnortRunning(running); };
    hooks.setSnortrunning = [window](bool running) { window->setSnortrunning(running); };
    hooks.settrayicon = [window](int state) { window->settrayicon(state); };
    hooks.shownotapplied = [window] { window->shownotapplied(); };
    hooks.enableapply = [window] { window->enableapply(); };
    hooks.information = [window](const QString &text) { MessageBox::information(window, text); };
    hooks.addactivity = [session](const QString &event, const QString &details) {
        session->addactivity(event, details);
    };
}

// The runner passes only the service name; each service function gets an empty string as its first
// argument.
void wireServices(SnortRunner::Hooks &hooks)
{
    hooks.servicerunning = [](const QString &name) { return servicerunning(QString(), name); };
    hooks.servicestart = [](const QString &name) { return servicestart(QString(), name); };
    hooks.servicestop = [](const QString &name) { return servicestop(QString(), name); };
}

// The console is parented to the window, so Qt deletes it with the window, and connections made
// with it as context end when it is destroyed. On each process start it is cleared, titled with
// the configured Snort executable path in native separators, and shown or not as the runner's
// ConsoleDisplay says.
void createSnortConsole(SnortRunner *runner, TForm1 *window)
{
    auto *console = new ConsoleWindow(window);
    console->setObjectName(QStringLiteral("snortconsole"));
    QObject::connect(runner, &SnortRunner::snortProcessStarted, console,
                     [console, window](qint64, ConsoleDisplay display) {
                         console->clear();
                         console->setWindowTitle(
                             QDir::toNativeSeparators(window->settings().Snortexeedit));
                         console->display(display);
                     });
    // Output chunks are appended as they arrive, after the clear made at process start.
    QObject::connect(runner, &SnortRunner::snortOutput, console, &ConsoleWindow::appendText);
    // The window goes with the process, as a console window does.
    QObject::connect(runner, &SnortRunner::snortProcessReleased, console, &QWidget::hide);
}

// The test console is always shown when opened, titled with this program's own path until the
// runner sends a new title.
void createTestConsole(SnortRunner *runner, TForm1 *window)
{
    auto *console = new ConsoleWindow(window);
    console->setObjectName(QStringLiteral("testconsole"));
    QObject::connect(runner, &SnortRunner::testConsoleOpened, console, [console] {
        console->clear();
        console->setWindowTitle(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
        console->display(ConsoleDisplay::Shown);
    });
    QObject::connect(runner, &SnortRunner::testConsoleOutput, console, &ConsoleWindow::appendText);
    QObject::connect(runner, &SnortRunner::testConsoleTitleChanged, console,
                     &QWidget::setWindowTitle);
    QObject::connect(runner, &SnortRunner::testConsoleClosed, console, &QWidget::hide);
    // Enter in the console asks the runner to end the test.
    QObject::connect(console, &ConsoleWindow::enterPressed, runner, &SnortRunner::closetestconsole);
    // Closing the console window ends the test as Enter does.
    QObject::connect(console, &ConsoleWindow::closeRequested, runner,
                     &SnortRunner::closetestconsole);
}

} // namespace

SnortRunner *installRunner(TForm1 *window, ConsoleSession *session)
{
    // The runner gets the window's settings by address together with the session.
    auto *runner = new SnortRunner(&window->settings(), session);
    wireWindow(runner->hooks(), window, session);
    wireServices(runner->hooks());
    createSnortConsole(runner, window);
    createTestConsole(runner, window);

    // All three lambdas capture the same runner pointer, so start/stop, stopping and leaving Snort
    // running all reach this one runner.
    session->seams().startOrStopSnort = [runner] { runner->snortcontrol(); };
    window->hooks().stopsnort = [runner] { runner->stopsnort(); };
    window->hooks().leavesnortrunning = [runner] { runner->leavesnortrunning(); };
    QObject::connect(window, &TForm1::starttestconfig, runner, &SnortRunner::starttestconfig);
    // The chooser gets the configuration page's line edit looked up by object name; if no child
    // has that name it gets a null pointer.
    QObject::connect(window->configPage(), &ConfigPage::setsnortexeClicked, window, [window] {
        setsnortexe(window,
                    window->configPage()->findChild<QLineEdit *>(QStringLiteral("snortexeedit")));
    });
    return runner;
}

} // namespace qv
