/*
 * Runs an assembled console through its two maintenance jobs, log rotation and the scheduled
 * online rule update, the way an operator would use them. Each test gets a fresh temporary tree
 * from init: settings, rule files, a log to archive, a local HTTP site, a control file for the
 * simulated updater, and environment variables pointing at them. enterConfiguration fills the
 * pages and apply must succeed. The test then fires the rotation check or the update timer and
 * checks the files, the IDS process id, the stored settings and the activity log. cleanup stops a
 * running IDS before tearing the fixture down.
 */
#include "common/platform/secretbox.h"
#include "console/app/consoleassembly.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/maintenance/daycount.h"
#include "console/maintenance/logrotator.h"
#include "console/maintenance/ruleupdate.h"
#include "console/runner/snortrunner.h"
#include "console/runner/ui/consolewindow.h"
#include "console/shell/activitylog.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/mainwindow.h"
#include "support/consolefixture.h"
#include "support/localhttpserver.h"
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
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <csignal>
#include <memory>

using namespace qv;

namespace {

// Sent as the site's Last-Modified header. After an install the stored OinkLastModified must equal
// it, and it stays empty when nothing was installed.
const QByteArray stamp = "Wed, 16 Dec 2026 10:00:00 GMT";

// Builds one rule line. For example, rule(2, "two") gives alert tcp any any -> any 80 (msg:"two";
// sid:2; rev:1;) followed by a newline, and extra text goes just before sid.
QByteArray rule(int sid, const QByteArray &msg, const QByteArray &extra = QByteArray())
{
    return "alert tcp any any -> any 80 (msg:\"" + msg + "\"; " + extra +
           "sid:" + QByteArray::number(sid) + "; rev:1;)\n";
}

// Creates the parent folders first, so paths such as site/web.rules work in a fresh tree. Returns
// false on a failed open or a short write, so callers can wrap it in QVERIFY.
bool writefile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file yields the marker "<missing>" rather than empty bytes, so a deleted log
// cannot pass a comparison that expects an emptied one.
QByteArray readfile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The ids of the running processes whose command line contains text.
QList<qint64> processesWith(const QByteArray &text)
{
    QList<qint64> pids;
    // Only numeric entries are process ids. A process that ends between the listing and the open
    // fails to open and is skipped.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // The command line holds the arguments separated by NUL bytes, so a match on a single
        // argument, such as a config file path, is enough.
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text))
            pids.append(pid);
    }
    return pids;
}

} // namespace

// The log rotation and the online update on an assembled console: pages filled as an operator
// fills them, Apply, Snort (snortsim) running, the rule site on a local HTTP server and the
// Oinkmaster stand-in.
class tst_ConsoleMaintenance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rotationArchivesTheLogsAndRestartsSnort();
    void updateInstallsRulesAndRestartsSnort();
    void brokenRulesKeepSnortOnThePreviousOnes();
    void exitDuringAnUpdatePutsThePreviousRulesBack();
    void testButtonRunsOinkmasterInItsConsole();

private:
    void startConsole();
    void enterConfiguration();
    void apply();
    void startSnort();
    void serve(const QByteArray &rules);
    void controlOinkmaster(const QByteArray &extra = QByteArray());
    // True only when the tick started a run and that run finished within 30 seconds.
    bool runUpdate();
    QStringList activities(const QString &event) const;
    TConsoleSettings stored() const;
    QString rulesPath() const { return m_console->path(QStringLiteral("etc/rules/web.rules")); }
    QString logPath() const { return m_console->path(QStringLiteral("log/alert.ids")); }
    void click(const char *name) const;

    // m_console owns the temporary tree, the window and the session. m_parts only points into what
    // assembleConsole built, so cleanup clears it before the fixture goes away.
    std::unique_ptr<ConsoleFixture> m_console;
    std::unique_ptr<SnortSimSetup> m_snort;
    std::unique_ptr<LocalHttpServer> m_site;
    ConsoleParts m_parts;
};

// Fails the whole run at once without perl, since enterConfiguration puts its path on the update
// page.
void tst_ConsoleMaintenance::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty())
        QFAIL("perl is needed to run the Oinkmaster stand-in");
}

void tst_ConsoleMaintenance::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    QVERIFY(m_console->dir.isValid());
    m_snort = std::make_unique<SnortSimSetup>();
    QVERIFY(m_snort->isValid());
    // Both variables are set before startConsole, so settings land in the temporary tree and the
    // updater launched later finds its control file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_console->path(QStringLiteral("config"))));
    qputenv("OINKSIM_CONTROL", QFile::encodeName(m_console->path(QStringLiteral("oinksim"))));
    QVERIFY(writefile(m_console->path(QStringLiteral("etc/snort.conf")), "var HOME_NET any\r\n"));
    QVERIFY(writefile(m_console->path(QStringLiteral("etc/classification.config")), {}));
    QVERIFY(writefile(rulesPath(), rule(1, "one") + rule(2, "two") + rule(3, "three")));
    // The comment, define and disablesid lines must survive Apply, and the url line must be
    // replaced by the page's URL. The single disablesid gives the one nosid entry checked in
    // enterConfiguration.
    QVERIFY(writefile(m_console->path(QStringLiteral("oinkmaster.conf")),
                      "# kept by hand\r\nurl = http://old.example/rules.tar.gz\r\n"
                      "define RULE_PATH /x\r\ndisablesid 3\r\n"));
    QVERIFY(writefile(logPath(), "12/16-10:00:00.000000 [**] [1:1:1] one [**]\n"));
    // A numbered packet log beside the alert file, which the rotation must archive and remove.
    QVERIFY(writefile(m_console->path(QStringLiteral("log/snort.log.1765879200")), "pcap"));
    QVERIFY(QDir().mkpath(m_console->path(QStringLiteral("archive"))));
    QVERIFY(QDir().mkpath(m_console->path(QStringLiteral("tmp"))));
    m_site = std::make_unique<LocalHttpServer>();
    QVERIFY(m_site->listen());
    m_site->setheaders({"Last-Modified: " + stamp});
    // Because of disablesid 3, the update test expects sid 3 to come back commented out with '#'.
    serve(rule(1, "one") + rule(2, "two changed") + rule(3, "three") + rule(4, "four"));
    controlOinkmaster();
    // Drops dialog answers left over from an earlier test.
    FileDialog::clearAsked();
    startConsole();
}

void tst_ConsoleMaintenance::cleanup()
{
    // Stops the IDS through the window only when a process is running, before the session and
    // window that own it are destroyed.
    if (m_parts.runner && m_parts.runner->snortProcessId() > 0)
        m_console->window->formexit();
    m_console->session.reset();
    m_console->window.reset();
    // The parts are cleared before the fixture, whose window they point into, and the environment
    // is restored so the next init starts clean.
    m_parts = ConsoleParts();
    m_site.reset();
    m_snort.reset();
    m_console.reset();
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("OINKSIM_CONTROL");
}

void tst_ConsoleMaintenance::startConsole()
{
    m_console->restart();
    m_parts =
        assembleConsole(m_console->window.get(), m_console->session.get(), m_console->treePath());
    // Both maintenance objects are used directly by the tests, so a console assembled without them
    // fails here.
    QVERIFY(m_parts.maintenance.rotator && m_parts.maintenance.update);
}

void tst_ConsoleMaintenance::click(const char *name) const
{
    auto *button = m_console->control<QAbstractButton>(name);
    // A QVERIFY failure inside a helper only leaves the helper. This is why each test checks
    // QTest::currentTestFailed after apply before going on.
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

void tst_ConsoleMaintenance::serve(const QByteArray &rules)
{
    // The control file names the site folder as the updater's source, so this changes what the
    // next update fetches.
    QVERIFY(writefile(m_console->path(QStringLiteral("site/web.rules")), rules));
}

void tst_ConsoleMaintenance::controlOinkmaster(const QByteArray &extra)
{
    // The control file is read through OINKSIM_CONTROL. Extra lines such as linger=60 keep the
    // updater running after it writes the rules.
    QVERIFY(writefile(m_console->path(QStringLiteral("oinksim")),
                      "source=" + QFile::encodeName(m_console->path(QStringLiteral("site"))) +
                          "\n" + extra));
}

// Pages 1, 2, 24, 91, the log rotation page and the online update page.
void tst_ConsoleMaintenance::enterConfiguration()
{
    TForm1 *window = m_console->window.get();
    window->showpanel(1);
    m_console->control<QLineEdit>("snortexeedit")->setText(m_snort->exePath());
    // Queues the path the next file dialog returns, so the button picks the log without showing a
    // dialog.
    FileDialog::setNextFileName(logPath());
    click("setlogdirbutton");
    window->showpanel(2);
    m_console->control<QLineEdit>("idsrulesetedit")
        ->setText(m_console->path(QStringLiteral("etc/snort.conf")));
    window->showpanel(24);
    for (const char *file : {"classification.config", "rules/web.rules"}) {
        m_console->control<QLineEdit>("idsrulefileaddtext")->setText(QLatin1String(file));
        click("idsruleaddbutton");
    }
    auto *rulefiles = m_console->control<QTreeWidget>("idsrulefilelist");
    const QList<QTreeWidgetItem *> classification =
        rulefiles->findItems(QStringLiteral("classification.config"), Qt::MatchExactly);
    QVERIFY(!classification.isEmpty());
    // Clearing the selection leaves only classification.config current, so only that file gets the
    // classification mark.
    rulefiles->clearSelection();
    rulefiles->setCurrentItem(classification.first());
    click("idsruleclassset");

    window->showpanel(91);
    // Turns on activity logging for the IDS, rotation and the online update, so activities() has
    // rows to find.
    for (const char *check : {"activitycheck", "actsnort", "actlogrotate", "actonline"})
        m_console->control<QCheckBox>(check)->setChecked(true);

    window->showpanel(4);
    m_console->control<QCheckBox>("logrotatecheck")->setChecked(true);
    m_console->control<QLineEdit>("rotatetargetdiredit")
        ->setText(m_console->path(QStringLiteral("archive")));
    // Daily at 03:15. The rotation test checks that Nextrotate lands on that time.
    m_console->control<QRadioButton>("rotatedailyradio")->setChecked(true);
    m_console->control<QLineEdit>("rotatehourobject")->setText(QStringLiteral("3"));
    m_console->control<QLineEdit>("rotateminuteobject")->setText(QStringLiteral("15"));
    m_console->control<QCheckBox>("rotatelogdisplaycheck")->setChecked(true);

    window->showpanel(25);
    click("Oinkcheck");
    m_console->control<QLineEdit>("oinkperlexeedit")
        ->setText(QStandardPaths::findExecutable(QStringLiteral("perl")));
    m_console->control<QLineEdit>("oinkperledit")->setText(QStringLiteral(QV_OINKSIM_PATH));
    // Loading the file fills the page from its lines. The single disablesid line becomes one nosid
    // entry.
    FileDialog::setNextFileName(m_console->path(QStringLiteral("oinkmaster.conf")));
    click("oinkconfbutton");
    QCOMPARE(m_console->control<QListWidget>("oinknosidlist")->count(), 1);
    m_console->control<QLineEdit>("oinksnortedit")
        ->setText(m_console->path(QStringLiteral("etc/rules")));
    m_console->control<QLineEdit>("oinkurledit")->setText(m_site->url());
    m_console->control<QLineEdit>("oinkpathedit")->setText(QStringLiteral("/bin:/usr/bin"));
    m_console->control<QLineEdit>("oinkupdateregexpedit")
        ->setText(QStringLiteral("\\.(rules|config)$"));
    m_console->control<QLineEdit>("oinktempedit")
        ->setText(m_console->path(QStringLiteral("tmp")) + QLatin1Char('/'));
    // The self-test is expected to be on by default. The broken-rules test relies on it.
    QVERIFY(m_console->control<QCheckBox>("oinkselftestcheck")->isChecked());
}

void tst_ConsoleMaintenance::apply()
{
    // Apply counts as successful only with no error text, no message box and configapplied set.
    click("applybutton");
    QCOMPARE(m_console->control<QPlainTextEdit>("logerrors")->toPlainText(), QString());
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
    QVERIFY(m_console->window->settings().configapplied);
}

void tst_ConsoleMaintenance::startSnort()
{
    click("snortcontrolbutton");
    QVERIFY(m_parts.runner->snortProcessId() > 0);
    QVERIFY(m_console->window->snortrunning());
}

bool tst_ConsoleMaintenance::runUpdate()
{
    RuleUpdate *update = m_parts.maintenance.update;
    // The spy exists before the tick, so a run that ends quickly is not missed.
    QSignalSpy finished(update, &RuleUpdate::updatefinished);
    // The timer's tick (its interval is 15 minutes at least).
    if (!QMetaObject::invokeMethod(m_parts.maintenance.oinkupdatetimer, "timeout"))
        return false;
    return update->updaterunning() && finished.wait(30000);
}

QStringList tst_ConsoleMaintenance::activities(const QString &event) const
{
    // Returns the detail text of every row whose event column matches, in model order.
    const QAbstractItemModel *rows = m_console->control<QTreeView>("activitylog")->model();
    QStringList details;
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->index(row, ActivityLog::EventColumn).data() == event)
            details.append(rows->index(row, ActivityLog::DetailsColumn).data().toString());
    }
    return details;
}

TConsoleSettings tst_ConsoleMaintenance::stored() const
{
    TConsoleSettings settings;
    // A new store reads from disk with the key file beside the tree, so this checks what was
    // saved, not the settings in memory.
    SettingsStore store(m_console->treePath(), SecretBox::keyFileBeside(m_console->treePath()));
    store.load(settings);
    return settings;
}

void tst_ConsoleMaintenance::rotationArchivesTheLogsAndRestartsSnort()
{
    enterConfiguration();
    apply();
    // Stops here because a failure inside apply only ended apply.
    if (QTest::currentTestFailed())
        return;
    QTimer *check = m_parts.maintenance.rotatecheckingtimer;
    QVERIFY(check->isActive());
    QCOMPARE(check->interval(), 5000);
    TConsoleSettings &settings = m_console->window->settings();
    const QDateTime proposed = fromdaycount(settings.Nextrotate);
    // The daily setting from the page proposes the next rotation at 03:15.
    QCOMPARE(proposed.time(), QTime(3, 15));
    QCOMPARE(stored().Nextrotate, settings.Nextrotate);
    startSnort();
    const qint64 before = m_parts.runner->snortProcessId();

    // Due a minute ago: the next 5-second check rotates.
    const QDateTime due = QDateTime::currentDateTime().addSecs(-60);
    // Moves the live schedule into the past, so the 5-second check sees the rotation as due.
    settings.Nextrotate = todaycount(due);
    QSignalSpy ended(m_parts.maintenance.rotator, &LogRotator::rotationended);
    QVERIFY(ended.wait(20000));

    const QDate today = QDate::currentDate();
    // Month and day are unpadded integers, so the third month gives _3, not _03.
    const QString archive =
        m_console->path(QStringLiteral("archive/snortids_%1_%2/snortidslog_%1_%2_%3.ZIP")
                            .arg(today.year())
                            .arg(today.month())
                            .arg(today.day()));
    QVERIFY2(QFileInfo(archive).isFile(), qPrintable(archive));
    // The alert log is emptied, not deleted. A deleted file would read as "<missing>".
    QCOMPARE(readfile(logPath()), QByteArray());
    QVERIFY(!QFileInfo::exists(m_console->path(QStringLiteral("log/snort.log.1765879200"))));
    QCOMPARE(m_console->control<QPlainTextEdit>("logerrors")->toPlainText(), QString());

    // Snort ran before: it runs again, as a new process, and its controls are unlocked.
    QVERIFY(m_console->window->snortrunning());
    QVERIFY(m_parts.runner->snortProcessId() > 0);
    // A new process id shows the IDS was restarted, not left running.
    QVERIFY(m_parts.runner->snortProcessId() != before);
    ConsoleTray *tray = m_console->window->tray();
    QVERIFY(tray->exitAction()->isEnabled());
    QVERIFY(tray->stopSnortAction()->isEnabled());
    QVERIFY(m_console->control<QAbstractButton>("snortcontrolbutton")->isEnabled());

    // The progress window showed what happened.
    auto *progress = m_console->control<QPlainTextEdit>("rotatelogrich");
    QVERIFY2(progress->toPlainText().contains(QStringLiteral("New log file created: ")),
             qPrintable(progress->toPlainText()));

    // The schedule moved on and is stored; the scheduled moment became the last one.
    QCOMPARE(settings.Lastrotate, todaycount(due));
    QVERIFY(fromdaycount(settings.Nextrotate) > QDateTime::currentDateTime());
    const TConsoleSettings saved = stored();
    QCOMPARE(saved.Nextrotate, settings.Nextrotate);
    QCOMPARE(saved.Lastrotate, settings.Lastrotate);
    const QStringList rotation = activities(QStringLiteral("Log rotation"));
    QVERIFY2(rotation.contains(QStringLiteral("Backup started")),
             qPrintable(rotation.join(QLatin1Char('|'))));
    QVERIFY(m_console->control<QLabel>("rotatelastinfolabel")
                ->text()
                .startsWith(QStringLiteral("Last rotation: ")));
}

void tst_ConsoleMaintenance::updateInstallsRulesAndRestartsSnort()
{
    enterConfiguration();
    apply();
    if (QTest::currentTestFailed())
        return;
    QTimer *timer = m_parts.maintenance.oinkupdatetimer;
    QVERIFY(timer->isActive());
    // The update timer ticks every 15 minutes.
    QCOMPARE(timer->interval(), 15 * 60000);
    // Apply wrote the page's lines into the operator's file and kept the others.
    const QByteArray conf = readfile(m_console->path(QStringLiteral("oinkmaster.conf")));
    // The hand-kept lines survive with their CRLF endings, and the url line now names the local
    // site.
    for (const QByteArray &line :
         {QByteArray("# kept by hand\r\n"), QByteArray("define RULE_PATH /x\r\n"),
          QByteArray("disablesid 3\r\n"), "url = " + m_site->url().toUtf8() + "\r\n"})
        QVERIFY2(conf.contains(line), conf.constData());
    startSnort();
    const qint64 before = m_parts.runner->snortProcessId();

    QVERIFY(runUpdate());
    QCOMPARE(m_console->control<QPlainTextEdit>("logerrors")->toPlainText(), QString());
    // Sid 2 carries the new message, sid 3 is disabled by the conf's disablesid, and sid 4 is
    // added.
    QCOMPARE(readfile(rulesPath()),
             rule(1, "one") + rule(2, "two changed") + "#" + rule(3, "three") + rule(4, "four"));
    QVERIFY(m_console->window->snortrunning());
    QVERIFY(m_parts.runner->snortProcessId() != before);
    // The site's Last-Modified value is stored, so the next tick can see the archive is unchanged.
    QCOMPARE(stored().OinkLastModified, QString::fromLatin1(stamp));
    QCOMPARE(activities(QStringLiteral("Online update")),
             (QStringList{QStringLiteral("Installing new rule files"),
                          QStringLiteral("New rules installed: 1 added, 1 removed, 1 changed")}));

    // The same archive again: nothing runs.
    const qint64 after = m_parts.runner->snortProcessId();
    // With the same stamp no run starts, runUpdate returns false, and the IDS keeps its process.
    QVERIFY(!runUpdate());
    QCOMPARE(m_parts.runner->snortProcessId(), after);
}

void tst_ConsoleMaintenance::brokenRulesKeepSnortOnThePreviousOnes()
{
    enterConfiguration();
    apply();
    if (QTest::currentTestFailed())
        return;
    startSnort();
    const qint64 before = m_parts.runner->snortProcessId();
    const QByteArray previous = readfile(rulesPath());
    // The extra keyword in sid 5 makes the self-test reject the downloaded rules.
    serve(rule(1, "one") + rule(5, "five", "snortsim_broken; "));

    QVERIFY(runUpdate());
    // The previous rules stay installed, the IDS is not restarted, and the error is shown with a
    // "|> " prefix on page 9.
    QCOMPARE(readfile(rulesPath()), previous);
    QCOMPARE(m_parts.runner->snortProcessId(), before);
    QCOMPARE(m_console->control<QPlainTextEdit>("logerrors")->toPlainText(),
             QStringLiteral("|> ") + RuleUpdate::selftestfailed);
    QCOMPARE(m_console->window->currentPage(), 9);
    QVERIFY(activities(QStringLiteral("Online update")).contains(RuleUpdate::selftestfailed));
}

void tst_ConsoleMaintenance::exitDuringAnUpdatePutsThePreviousRulesBack()
{
    enterConfiguration();
    apply();
    if (QTest::currentTestFailed())
        return;
    const QByteArray previous = readfile(rulesPath());
    // Oinkmaster has written the new rules and not ended yet.
    controlOinkmaster("linger=60\n");
    RuleUpdate *update = m_parts.maintenance.update;
    QVERIFY(QMetaObject::invokeMethod(m_parts.maintenance.oinkupdatetimer, "timeout"));
    // This console's Oinkmaster, known by its configuration file.
    const QByteArray script = QFile::encodeName(m_console->path(QStringLiteral("oinkmaster.conf")));
    QTRY_VERIFY_WITH_TIMEOUT(readfile(rulesPath()) != previous, 20000);
    // The updater process is found by this tree's config path on its command line, which keeps
    // other consoles' processes out.
    QVERIFY(!processesWith(script).isEmpty());
    QVERIFY(update->updaterunning());
    // The console answers while Oinkmaster runs.
    m_console->window->showpanel(4);
    QCOMPARE(m_console->window->currentPage(), 4);

    // Exiting must end the update, kill the updater process and put the previous rules back.
    m_console->window->formexit();
    QVERIFY(!update->updaterunning());
    QVERIFY(processesWith(script).isEmpty());
    QCOMPARE(readfile(rulesPath()), previous);
    // Nothing was installed: the next run tries the same archive again.
    QCOMPARE(stored().OinkLastModified, QString());
}

void tst_ConsoleMaintenance::testButtonRunsOinkmasterInItsConsole()
{
    enterConfiguration();
    apply();
    if (QTest::currentTestFailed())
        return;
    const QByteArray previous = readfile(rulesPath());
    m_console->window->showpanel(25);
    // The test button runs the updater in its own console window instead of through the timer.
    click("oinktestbutton");
    auto *console =
        m_console->window->findChild<ConsoleWindow *>(QStringLiteral("oinkmasterconsole"));
    QVERIFY(console);
    QVERIFY(console->isVisible());
    QCOMPARE(
        console->windowTitle(),
        QStringLiteral("Quorvane Oinkmaster online update - Press ENTER to close this console"));
    // The console's text shows the updater ended.
    QTRY_VERIFY_WITH_TIMEOUT(console->text().contains(QStringLiteral("Oinkmaster stand-in done.")),
                             20000);
    // The test installs what Oinkmaster wrote, but it neither records the stamp nor touches
    // Snort.
    QVERIFY(readfile(rulesPath()) != previous);
    QCOMPARE(stored().OinkLastModified, QString());
    // While the test console is open the update timer starts nothing.
    RuleUpdate *update = m_parts.maintenance.update;
    // A timer tick while the test console is open does not start an update.
    QVERIFY(QMetaObject::invokeMethod(m_parts.maintenance.oinkupdatetimer, "timeout"));
    QVERIFY(!update->updaterunning());
    // Pressing Enter closes the test console.
    emit console->enterPressed();
    QVERIFY(console->isHidden());

    // While an update runs the test is refused.
    controlOinkmaster("linger=60\n");
    QVERIFY(QMetaObject::invokeMethod(m_parts.maintenance.oinkupdatetimer, "timeout"));
    QTRY_VERIFY_WITH_TIMEOUT(
        !processesWith(QFile::encodeName(m_console->path(QStringLiteral("oinkmaster.conf"))))
             .isEmpty(),
        20000);
    QVERIFY(update->updaterunning());
    MessageBox::clearShown();
    click("oinktestbutton");
    // The button is refused with a message, and the test console stays hidden.
    QCOMPARE(MessageBox::shown().value(0).text,
             QStringLiteral("An online update is running, please wait until it has ended"));
    QVERIFY(console->isHidden());
}

QTEST_MAIN(tst_ConsoleMaintenance)
#include "tst_consolemaintenance.moc"
