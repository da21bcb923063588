// The assembled console watches a running Snort stand-in: an alert in its log raises the alarm
// on the tray with its beep and desktop notice, the example plugin blocks the attacker through a
// stand-in nft, the activity log records it all, and "&Reset alarm" ends the alarm.

#include "console/alerts/alarm.h"
#include "console/alerts/alertdetection.h"
#include "console/alerts/attackchecktimer.h"
#include "console/alerts/ui/alarmsoundfactory.h"
#include "console/app/alarmnotifier.h"
#include "console/app/consoleassembly.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/runner/snortrunner.h"
#include "console/shell/activitylog.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/mainwindow.h"
#include "support/consolefixture.h"
#include "support/recordingsound.h"
#include "support/snortsimsetup.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

using namespace qv;

// Each test runs on a fresh temporary program folder and snortsim installation that init builds.
// The slots share m_parts, which comes from assembleConsole and is rebuilt whenever the window and
// session are. Cleanup stops any running Snort before it drops the console.
class TestAlertsInConsole : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void alertRaisesAlarmBlocksAndIsReset();
    void settingsRoundTripThroughPages();

private:
    void click(const char *name) const;
    void enterRunnableConfiguration();
    void enterAlertActions();
    QStringList activities(const QString &event) const;
    QByteArray contents(const QString &file) const;

    std::unique_ptr<ConsoleFixture> m_console;
    std::unique_ptr<SnortSimSetup> m_snort;
    // Pointers into the console that assembleConsole built. They are replaced after every rebuild
    // of window and session and are reset to empty in cleanup.
    ConsoleParts m_parts;
    // The sound the console asked the factory for. The factory hands ownership on through its
    // unique_ptr, so this only observes it. It is set back to null in each init, so the check
    // after assembly proves the factory ran.
    test::RecordingSound *m_sound = nullptr;
};

void TestAlertsInConsole::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    m_snort = std::make_unique<SnortSimSetup>();
    QVERIFY(m_console->dir.isValid() && m_snort->isValid());
    // Whatever the console writes below the XDG config folder lands inside the temporary folder
    // rather than in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_console->path(QStringLiteral("config"))));
    const QDir root(m_console->dir.path());
    for (const char *folder : {"etc", "log", "bin", "plugin"})
        QVERIFY(root.mkpath(QLatin1String(folder)));
    // The nft script appends all its arguments, joined by spaces, as one line to the file that
    // NFT_RECORD names. The test can then read back every call made through it.
    for (const auto &[name, text] :
         {std::pair{"etc/snort.conf", QByteArray("var HOME_NET 10.1.1.0/24\n")},
          std::pair{"etc/classification.config", QByteArray()},
          std::pair{"log/alert.ids", QByteArray()},
          std::pair{"bin/nft",
                    QByteArray("#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$NFT_RECORD\"\n")}}) {
        QFile file(m_console->path(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Comparing the written count with the size catches a short write as well as a failed
        // open.
        QCOMPARE(file.write(text), text.size());
    }
    // Owner read and execute are enough for the script to be found and run through PATH.
    QVERIFY(QFile::setPermissions(m_console->path(QStringLiteral("bin/nft")),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The built AutoBlock plugin is copied to the path that enterAlertActions later enters as the
    // plugin.
    QVERIFY(QFile::copy(QStringLiteral(QV_AUTOBLOCK_PLUGIN_PATH),
                        m_console->path(QStringLiteral("plugin/autoblock.so"))));
    // The bin folder goes first in PATH, so a program run as nft finds the script before any
    // installed one.
    qputenv("PATH",
            QFile::encodeName(m_console->path(QStringLiteral("bin"))) + ':' + qgetenv("PATH"));
    qputenv("NFT_RECORD", QFile::encodeName(m_console->path(QStringLiteral("nft-calls"))));
    qputenv("SNORTSIM_CONTROL", QFile::encodeName(m_snort->controlPath()));
    // There are no alerts until the test rewrites the control file with a count.
    QVERIFY(m_snort->writeControl("alerts=0\n"));

    m_sound = nullptr;
    // Each sound the console creates is a RecordingSound whose calls the test counts. The lambda
    // keeps a pointer to the latest one.
    setalarmsoundfactory([this] {
        auto sound = std::make_unique<test::RecordingSound>();
        m_sound = sound.get();
        return sound;
    });
    FileDialog::clearAsked();
    m_console->restart();
    m_parts =
        assembleConsole(m_console->window.get(), m_console->session.get(), m_console->treePath());
    // By here, restarting and assembling the console must have asked the factory for a sound.
    QVERIFY(m_sound);
    // Detection runs the built CLI program as its helper.
    m_parts.alerts.detection->setHelperProgram(QStringLiteral(QV_CLI_PATH));
}

void TestAlertsInConsole::cleanup()
{
    // Snort is stopped through the window's exit path only when a process id shows it running, so
    // no snortsim outlives the test.
    if (m_parts.runner && m_parts.runner->snortProcessId() > 0)
        m_console->window->formexit();
    m_console->session.reset();
    m_console->window.reset();
    // Parts are reset to empty after window and session are gone, so no pointer from the old
    // assembly is kept.
    m_parts = ConsoleParts();
    // An empty factory means no later console build calls a lambda that writes into m_sound.
    setalarmsoundfactory({});
    m_snort.reset();
    m_console.reset();
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("SNORTSIM_CONTROL");
}

// A failing QVERIFY2 returns only from this helper: the test is marked failed, but the caller goes
// on.
void TestAlertsInConsole::click(const char *name) const
{
    auto *button = m_console->control<QAbstractButton>(name);
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

QByteArray TestAlertsInConsole::contents(const QString &file) const
{
    QFile f(file);
    // A file that cannot be opened reads as the marker <missing>, so failure output tells it apart
    // from an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Collects the Details column of every activity-log row whose Event column equals event, in row
// order.
QStringList TestAlertsInConsole::activities(const QString &event) const
{
    const QAbstractItemModel *rows = m_console->control<QTreeView>("activitylog")->model();
    QStringList details;
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->index(row, ActivityLog::EventColumn).data() == event)
            details.append(rows->index(row, ActivityLog::DetailsColumn).data().toString());
    }
    return details;
}

void TestAlertsInConsole::enterRunnableConfiguration()
{
    // Snort has run before: its alert log is there to be listed for monitoring.
    QFile alertLog(m_snort->logFolder() + QStringLiteral("/alert.ids"));
    QVERIFY(alertLog.open(QIODevice::WriteOnly));
    alertLog.close();
    m_console->window->showpanel(1);
    m_console->control<QLineEdit>("snortexeedit")->setText(m_snort->exePath());
    // The chooser opened by the log button returns this queued name.
    FileDialog::setNextFileName(m_snort->logFolder() + QStringLiteral("/alert.ids"));
    click("setlogdirbutton");

    m_console->window->showpanel(2);
    m_console->control<QLineEdit>("idsrulesetedit")->setText(m_snort->confPath());
    // The conf file snortsim reads gets the home network line.
    QVERIFY(m_snort->writeConf("var HOME_NET 10.1.1.0/24\n"));

    m_console->window->showpanel(24);
    m_console->control<QLineEdit>("idsrulefileaddtext")
        ->setText(QStringLiteral("classification.config"));
    click("idsruleaddbutton");
    auto *files = m_console->control<QTreeWidget>("idsrulefilelist");
    // The added rule file is made current, so the classification button acts on it.
    for (int row = 0; row < files->topLevelItemCount(); ++row) {
        if (files->topLevelItem(row)->text(0) == QLatin1String("classification.config"))
            files->setCurrentItem(files->topLevelItem(row));
    }
    click("idsruleclassset");
    // An empty classification.config is created beside the conf file, as the file the
    // classification setting names.
    QFile classification(
        QFileInfo(m_snort->confPath()).dir().filePath(QStringLiteral("classification.config")));
    QVERIFY(classification.open(QIODevice::WriteOnly));
}

void TestAlertsInConsole::enterAlertActions()
{
    // The chooser of page 1 listed Snort's alert log for file monitoring.
    m_console->window->showpanel(5);
    // File monitoring is on from the first start.
    QVERIFY(m_console->control<QCheckBox>("logfiledetectcheckbox")->isChecked());
    // Exactly one monitored file: the alert log chosen in enterRunnableConfiguration.
    QCOMPARE(m_console->control<QListWidget>("logfiledetectlist")->count(), 1);

    m_console->window->showpanel(6);
    // The beep is chosen as the alarm sound, AutoBlock is switched on, and its plugin is the copy
    // made in init.
    click("alarmbeepradio");
    click("autoblockcheck");
    m_console->control<QLineEdit>("autoblockplugedit")
        ->setText(m_console->path(QStringLiteral("plugin/autoblock.so")));

    m_console->window->showpanel(91);
    // Activity logging is switched on, with entries for Snort, file monitoring and AutoBlock,
    // which the alert test reads back.
    for (const char *check : {"activitycheck", "actsnort", "actfile", "actautoblock"})
        m_console->control<QCheckBox>(check)->setChecked(true);
}

void TestAlertsInConsole::alertRaisesAlarmBlocksAndIsReset()
{
    enterRunnableConfiguration();
    enterAlertActions();
    click("applybutton");
    // Apply must leave the error pane empty before Snort is started.
    QCOMPARE(m_console->control<QPlainTextEdit>("logerrors")->toPlainText(), QString());
    click("snortcontrolbutton");
    QVERIFY(m_parts.runner->snortProcessId() > 0);
    // Starting Snort also enables the attack-check timer.
    QVERIFY(m_parts.attackcheck->isEnabled());

    ConsoleTray *tray = m_console->window->tray();
    // The spy exists before alerts are requested, so the first notice cannot be missed.
    QSignalSpy notices(m_parts.alerts.notifier, &AlarmNotifier::noticeShown);
    // snortsim writes two alerts, with interval 50, carrying this message, source and destination
    // into its alert log.
    QVERIFY(m_snort->writeControl("alerts=2\ninterval=50\nmessage=WEB-ATTACKS probe\n"
                                  "source=203.0.113.7:4444\ndestination=10.1.1.2:80\n"));
    QTRY_VERIFY_WITH_TIMEOUT(m_parts.alerts.alarm->running(), 20000);
    // At least three beeps show the sound repeating while the alarm runs.
    QTRY_VERIFY_WITH_TIMEOUT(m_sound->calls.count(QStringLiteral("beep")) >= 3, 5000);
    QVERIFY(tray->isCycling());
    QCOMPARE(tray->defaultAction(), tray->viewAlertsAction());
    // Argument 1 of the single noticeShown signal is the notice text, which names the alert
    // message and its source.
    QCOMPARE(notices.count(), 1);
    QVERIFY2(notices.at(0).at(1).toString().contains(QStringLiteral("WEB-ATTACKS probe")),
             qPrintable(notices.at(0).at(1).toString()));
    QVERIFY(notices.at(0).at(1).toString().contains(QStringLiteral("203.0.113.7:4444")));

    const QString nftCalls = m_console->path(QStringLiteral("nft-calls"));
    // The nft calls the script recorded include the source and the destination address, each
    // followed by timeout.
    QTRY_VERIFY_WITH_TIMEOUT(contents(nftCalls).contains("203.0.113.7 timeout"), 20000);
    QVERIFY(contents(nftCalls).contains("10.1.1.2 timeout"));
    QTRY_VERIFY_WITH_TIMEOUT(
        activities(QStringLiteral("AutoBlock")).contains(QStringLiteral("Plugin started")), 5000);
    QVERIFY(activities(QStringLiteral("File monitoring"))
                .contains(m_snort->logFolder() + QStringLiteral("/alert.ids was modified")));

    // Further alerts during the alarm show no second notice.
    const QString alertLog = m_snort->logFolder() + QStringLiteral("/alert.ids");
    // Both first alerts are in the log. One attack-check interval plus 200 ms then passes, so
    // their File monitoring entries are counted before the third alert.
    QTRY_COMPARE_WITH_TIMEOUT(contents(alertLog).count("WEB-ATTACKS probe"), 2, 5000);
    QTest::qWait(AttackCheckTimer::IntervalMs + 200);
    const qsizetype seen = activities(QStringLiteral("File monitoring")).size();
    // A third alert, from a new source, modifies the log again while the alarm runs.
    QVERIFY(m_snort->writeControl("alerts=3\nsource=198.51.100.9:5555\n"));
    QTRY_VERIFY_WITH_TIMEOUT(contents(alertLog).contains("198.51.100.9"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(activities(QStringLiteral("File monitoring")).size() > seen, 5000);
    // The dispatch of that alert ends after its AutoBlock run.
    QTRY_VERIFY_WITH_TIMEOUT(m_parts.alerts.detection->autoblockidle(), 20000);
    // There is still one notice and a running alarm: the third alert reached detection and
    // AutoBlock but raised no second notice.
    QCOMPARE(notices.count(), 1);
    QVERIFY(m_parts.alerts.alarm->running());

    // Reset stops the alarm, stops the tray's cycling with its icon back at frame 0, and stops the
    // beeps.
    click("alarmresetbutton");
    QVERIFY(!m_parts.alerts.alarm->running());
    QVERIFY(!tray->isCycling());
    QCOMPARE(tray->currentFrame(), 0);
    const int beeps = m_sound->calls.count(QStringLiteral("beep"));
    QTest::qWait(300);
    // No beep is added in the 300 ms after the reset.
    QCOMPARE(m_sound->calls.count(QStringLiteral("beep")), beeps);

    click("snortcontrolbutton");
    QCOMPARE(m_parts.runner->snortProcessId(), 0);
}

void TestAlertsInConsole::settingsRoundTripThroughPages()
{
    enterRunnableConfiguration();
    enterAlertActions();
    m_console->window->showpanel(5);
    // Database logging is switched on with server, name, user and password; the port is left for
    // Apply to fill in.
    click("databasedetectcheckbox");
    m_console->control<QLineEdit>("databaseserveredit")->setText(QStringLiteral("127.0.0.1"));
    m_console->control<QLineEdit>("databasenameedit")->setText(QStringLiteral("snort"));
    m_console->control<QLineEdit>("databaseuseredit")->setText(QStringLiteral("snort"));
    m_console->control<QLineEdit>("databasepassedit")->setText(QStringLiteral("s3cret"));
    click("applybutton");
    QCOMPARE(m_console->control<QPlainTextEdit>("logerrors")->toPlainText(), QString());
    // What detection runs on is what Apply committed, with MySQL's port filled in.
    const DetectionSettings &applied = m_parts.alerts.detection->settings();
    QVERIFY(applied.Logtodir && applied.Logistodb && applied.AutoBlock);
    QCOMPARE(applied.database.port, QStringLiteral("3306"));
    QCOMPARE(applied.alertLog, m_snort->logFolder() + QStringLiteral("/alert.ids"));

    // Window and session are rebuilt over the same settings tree, so only what Apply stored can
    // come back.
    m_console->session.reset();
    m_console->window.reset();
    m_console->restart();
    m_parts =
        assembleConsole(m_console->window.get(), m_console->session.get(), m_console->treePath());
    m_console->session->readsettings();
    QVERIFY(m_console->control<QCheckBox>("logfiledetectcheckbox")->isChecked());
    QCOMPARE(m_console->control<QListWidget>("logfiledetectlist")->item(0)->text(),
             m_snort->logFolder() + QStringLiteral("/alert.ids"));
    QCOMPARE(m_console->control<QLineEdit>("databaseportedit")->text(), QStringLiteral("3306"));
    QCOMPARE(m_console->control<QLineEdit>("databasepassedit")->text(), QStringLiteral("s3cret"));
    QVERIFY(m_console->control<QAbstractButton>("alarmbeepradio")->isChecked());
    QVERIFY(m_console->control<QCheckBox>("autoblockcheck")->isChecked());
    QCOMPARE(m_console->control<QLineEdit>("autoblockplugedit")->text(),
             m_console->path(QStringLiteral("plugin/autoblock.so")));
    // The loaded settings are the running ones: detection works on them before any Apply.
    QVERIFY(m_parts.alerts.detection->settings().Logistodb);
    // Loading also gave detection exactly one monitored file record.
    QCOMPARE(m_parts.alerts.detection->monitoredfiles().records().size(), std::size_t(1));
}

QTEST_MAIN(TestAlertsInConsole)
#include "tst_alertsinconsole.moc"
