/*
 * Checks the demo profile helpers: finding the simulated IDS program relative to a binary folder,
 * and creating a profile that a freshly started console runs on. The profile's alert file must
 * then receive alerts labelled as a simulation. The second test creates the profile through a
 * settings store, lets useIfPresent set the simulator's control variable, and restarts the
 * console.
 */
#include "common/platform/secretbox.h"
#include "console/app/consoleassembly.h"
#include "console/app/demoprofile.h"
#include "console/runner/snortrunner.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/mainwindow.h"
#include "support/consolefixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace qv;

// The demo profile: written once, then a console started on it runs the simulated Snort, which
// writes alerts labelled as a simulation into the watched file.
class TestDemoProfile : public QObject
{
    Q_OBJECT

private slots:
    void standInIsFoundBesideTheBuild();
    void consoleOnTheProfileRunsTheSimulation();
};

void TestDemoProfile::standInIsFoundBesideTheBuild()
{
    // Tests live in build/tests, as the console lives in build/src.
    QCOMPARE(demoprofile::findStandIn(QCoreApplication::applicationDirPath()),
             QFileInfo(QStringLiteral(QV_SNORTSIM_PATH)).canonicalFilePath());
    QVERIFY(demoprofile::findStandIn(QStringLiteral("/nonexistent/bin")).isEmpty());
}

void TestDemoProfile::consoleOnTheProfileRunsTheSimulation()
{
    ConsoleFixture console;
    QVERIFY(console.dir.isValid());
    const QString folder = demoprofile::folderIn(console.programFolder());
    {
        SettingsStore store(console.treePath(), SecretBox::keyFileBeside(console.treePath()));
        QString error;
        QVERIFY2(demoprofile::create(folder, QStringLiteral(QV_SNORTSIM_PATH), store, &error),
                 qPrintable(error));
    }
    // The variable is cleared first, so only useIfPresent can have set it.
    qunsetenv("SNORTSIM_CONTROL");
    demoprofile::useIfPresent(folder);
    QCOMPARE(qEnvironmentVariable("SNORTSIM_CONTROL"), folder + QStringLiteral("snortsim.control"));

    console.restart();
    const ConsoleParts parts =
        assembleConsole(console.window.get(), console.session.get(), console.treePath());
    // Reading the settings applies the profile, which starts the IDS with the console.
    console.session->readsettings();
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
    QVERIFY(console.window->settings().configapplied);
    // Snort starts with the console, as the profile asks.
    QVERIFY(parts.runner->snortProcessId() > 0);
    QCOMPARE(console.window->snortControlCaption(), QStringLiteral("&Stop Snort"));

    QFile alerts(folder + QStringLiteral("log/alert"));
    QTRY_VERIFY_WITH_TIMEOUT(alerts.exists() && alerts.size() > 0, 10000);
    QVERIFY(alerts.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(alerts.readAll()).contains(demoprofile::AlertMessage));
    QVERIFY(demoprofile::AlertMessage.startsWith(QStringLiteral("SIMULATION")));

    // Exiting stops the simulator, so the process id drops to 0. The variable is cleared so later
    // tests are not affected.
    console.window->formexit();
    QCOMPARE(parts.runner->snortProcessId(), 0);
    qunsetenv("SNORTSIM_CONTROL");
}

QTEST_MAIN(TestDemoProfile)
#include "tst_demoprofile.moc"
