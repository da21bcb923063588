/*
 * Writes a settings tree with activity logging on at start, and an activity log file of 10,000
 * rows, into a temporary folder. It then times ConsoleStartup from window creation through run and
 * one pass of pending events. The program-folder hook points the startup at that folder, and the
 * readsettings hook routes settings reading through the session, which must exist before the hook
 * is set. The only checks are that the whole log was loaded and one start row was appended.
 */
#include "console/app/consoleassembly.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/activitylog.h"
#include "console/shell/activitylogfile.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/consolestartup.h"
#include "console/shell/ui/mainwindow.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// How long the console takes from the start to the idle tray, without the splash wait, with a
// large activity log. Printed for comparison, not judged: timings on a shared machine vary.
class TestStartupBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void startWithTenThousandActivityRows();
};

void TestStartupBenchmark::startWithTenThousandActivityRows()
{
    QTemporaryDir folder;
    QTemporaryDir runtime;
    QVERIFY(folder.isValid() && runtime.isValid());
    // Qt expects an owner-only runtime folder and warns about any other permissions.
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    MessageBox::setTestMode(true);

    const QString programFolder = folder.path() + QLatin1Char('/');
    const QString treePath = folder.filePath(QStringLiteral("registry.reg"));
    QList<ActivityLogEntry> rows;
    // i % 60 keeps the minute two digits, from 00 to 59; e.g. row 61 gets minute 01.
    for (int i = 0; i < 10000; ++i)
        rows.append({QStringLiteral("16/12/2026 09:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                     QStringLiteral("Snort"), QStringLiteral("Snort IDS started")});
    QVERIFY(ActivityLogFile::write(programFolder + QStringLiteral("idsactivity.log"), rows));
    TConsoleSettings stored;
    stored.ActivityLog = true;
    stored.ActLogStart = true;
    SettingsStore store(treePath, folder.filePath(QStringLiteral("registry.key")));
    QVERIFY(store.save(stored));

    QElapsedTimer clock;
    clock.start();
    ConsoleStartup startup;
    startup.hooks().programFolder = [programFolder] { return programFolder; };
    // A zero splash wait keeps the fixed splash delay out of the measured time.
    startup.setSplashWaitMs(0);
    startup.createWindows();
    ConsoleSession session(startup.mainWindow(), programFolder, treePath);
    assembleConsole(startup.mainWindow(), &session, treePath);
    startup.hooks().readsettings = [&session] { session.readsettings(); };
    startup.run();
    QCoreApplication::processEvents();
    const qint64 elapsed = clock.elapsed();

    qInfo("Start to idle without the splash wait, 10,000 activity rows: %lld ms", elapsed);
    // 10,000 rows read back plus the one row logged at start gives 10,001.
    QCOMPARE(session.activityLog()->rowCount(), 10001);
    QCOMPARE(session.activityLog()->entries().last().event, QStringLiteral("Quorvane started"));
}

QTEST_MAIN(TestStartupBenchmark)
#include "tst_startupbenchmark.moc"
