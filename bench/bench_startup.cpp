// Start-up of the console to the idle tray with an activity log of 10,000 rows, without the
// splash wait. Baseline: the start-up of an empty Qt window. Both are measured in a fresh process
// each (this program started again in another mode), offscreen, from main() to the first idle
// event loop; the whole process lifetime is printed too.

#include "console/app/consoleassembly.h"
#include "console/base/consolesettings.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/activitylog.h"
#include "console/shell/activitylogfile.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/consolestartup.h"
#include "console/shell/ui/mainwindow.h"
#include "support/benchclock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstring>

using namespace qv;

namespace {

// Started as the first step of main, so every figure a child prints counts from main.
QElapsedTimer sinceMain;

void printIdle()
{
    // Milliseconds on stdout are all the child writes there. runChild parses them as a number.
    std::printf("%f\n", double(sinceMain.nsecsElapsed()) / 1e6);
}

int emptyWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    // One pass of the event loop handles the show before the time is taken.
    QCoreApplication::processEvents();
    printIdle();
    return 0;
}

int console(int argc, char **argv)
{
    QApplication app(argc, argv);
    MessageBox::setTestMode(true);
    ConsoleStartup startup;
    // No splash wait, so the figure is the start-up work alone.
    startup.setSplashWaitMs(0);
    startup.createWindows();
    const QString treePath = qEnvironmentVariable("QUORVANE_REGISTRY");
    ConsoleSession session(startup.mainWindow(), startup.programFolder(), treePath);
    assembleConsole(startup.mainWindow(), &session, treePath);
    // Set before run() so that the start-up can call it.
    startup.hooks().readsettings = [&session] { session.readsettings(); };
    startup.run();
    QCoreApplication::processEvents();
    printIdle();
    // The result is 2 unless the log holds 10001 rows, one more than the 10,000 written. A start
    // that did not load the file then fails runChild's exit-code check.
    return session.activityLog()->rowCount() == 10001 ? 0 : 2;
}

// Runs this program in mode; returns the child's own figure and sets *lifetimeMs.
double runChild(const QString &mode, const QProcessEnvironment &environment, double *lifetimeMs)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    // Only stderr is forwarded, which leaves stdout free to carry the child's figure.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    // Starts this same program with mode as its first argument, which main dispatches on.
    child.start(QCoreApplication::applicationFilePath(), {mode});
    // The wait is limited to 60 s. A hang, crash or non-zero exit aborts the whole benchmark.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        qFatal("the %s start-up failed", qPrintable(mode));
    *lifetimeMs = double(clock.nsecsElapsed()) / 1e6;
    return child.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    sinceMain.start();
    // The mode is checked before any application object exists, so each child mode builds its own
    // QApplication.
    if (argc > 1 && std::strcmp(argv[1], "--empty-window") == 0)
        return emptyWindow(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--console") == 0)
        return console(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QTemporaryDir runtime;
    if (!folder.isValid() || !runtime.isValid())
        qFatal("no temporary folder");
    // Gives the folder owner-only access; it is passed to the children as XDG_RUNTIME_DIR below.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QList<ActivityLogEntry> rows;
    for (int i = 0; i < 10000; ++i)
        rows.append({QStringLiteral("16/12/2026 09:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                     QStringLiteral("Snort"), QStringLiteral("Snort IDS started")});
    if (!ActivityLogFile::write(folder.filePath(QStringLiteral("idsactivity.log")), rows))
        qFatal("cannot write the activity log");
    const QString treePath = folder.filePath(QStringLiteral("registry.reg"));
    TConsoleSettings stored;
    stored.ActivityLog = true;
    stored.ActLogStart = true;
    SettingsStore store(treePath, folder.filePath(QStringLiteral("registry.key")));
    if (!store.save(stored))
        qFatal("cannot write the settings tree");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the windows start with no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QUORVANE_HOME"), folder.path());
    // console() reads this variable for the settings tree path, and a child started by QProcess
    // has no other way to receive it.
    environment.insert(QStringLiteral("QUORVANE_REGISTRY"), treePath);

    // One start of each is not counted: it brings the libraries into the page cache.
    const auto measure = [&environment](const QString &mode, double *idle, double *lifetime) {
        QList<double> idles;
        QList<double> lifetimes;
        // Six starts, with i = 0 discarded. The median of the remaining five is the third
        // smallest.
        for (int i = 0; i <= 5; ++i) {
            double childLifetime = 0;
            const double childIdle = runChild(mode, environment, &childLifetime);
            if (i > 0) {
                idles.append(childIdle);
                lifetimes.append(childLifetime);
            }
        }
        *idle = bench::median(idles);
        *lifetime = bench::median(lifetimes);
    };
    double consoleIdle = 0;
    double consoleLifetime = 0;
    double emptyIdle = 0;
    double emptyLifetime = 0;
    measure(QStringLiteral("--console"), &consoleIdle, &consoleLifetime);
    measure(QStringLiteral("--empty-window"), &emptyIdle, &emptyLifetime);

    bench::report(QStringLiteral("console start to idle, 10,000 activity rows, no splash wait"),
                  consoleIdle, QStringLiteral("empty Qt window"), emptyIdle, 500);
    bench::report(QStringLiteral("console process lifetime"), consoleLifetime,
                  QStringLiteral("empty Qt window process"), emptyLifetime);
    return 0;
}
