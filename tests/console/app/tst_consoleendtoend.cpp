/*
 * Drives the whole console, over a temporary program folder, settings tree and snortsim
 * installation, the way an operator would. Init writes the files Snort needs and builds the
 * console. Each test enters a runnable configuration page by page and applies it. It then checks
 * the written snort.conf, what a rebuilt console reads back, how Apply restarts a running Snort,
 * or how the attack-check timer restarts a killed one. Every Snort process id goes through
 * snortPid into m_pids, so cleanup can kill any that are still alive.
 */
#include "common/platform/secretbox.h"
#include "console/alerts/attackchecktimer.h"
#include "console/app/consoleassembly.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/runner/snortrunner.h"
#include "console/runner/ui/consolewindow.h"
#include "console/shell/activitylog.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/snortconfig.h"
#include "support/consolefixture.h"
#include "support/snortsimsetup.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <csignal>
#include <memory>
#include <stdexcept>

using namespace qv;

namespace {

// The arguments a process was started with, empty once it is gone.
QStringList processArguments(qint64 pid)
{
    // cmdline holds the arguments separated by NUL bytes, with one after the last. Dropping that
    // last NUL keeps split from adding an empty argument, so snortsim NUL -c NUL x NUL gives
    // snortsim, -c, x.
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    if (data.endsWith('\0'))
        data.chop(1);
    QStringList arguments;
    for (const QByteArray &word : data.split('\0'))
        arguments.append(QFile::decodeName(word));
    return arguments;
}

// A process that has ended but was not yet reaped counts as gone.
bool processGone(qint64 pid)
{
    // stat reads pid (name) state and so on; the name may itself hold parentheses, so the state is
    // taken two characters after the last ')'. For 1234 (snort) Z the bracket is at index 11 and
    // the state Z at 13, so the process counts as gone. A missing file, or no bracket, counts as
    // gone too.
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray stat = file.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) == "Z";
}

} // namespace

// The whole console on one main window and session over a temporary program folder, settings
// tree and Snort installation (snortsim), driven page by page as an operator drives it.
class TestConsoleEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editedPagesAreWrittenAndReadBack();
    void applyAfterRestartKeepsTheFile();
    void applyRestartsRunningSnortWithTheNewCommandLine();
    void killedSnortIsStartedAgainByTheWatch();

private:
    void startConsole();
    void stopConsole();
    // Pages 1, 2, 24 (classification) and 91: a configuration that Apply accepts and that runs
    // snortsim with file monitoring and Snort's activity entries on.
    void enterRunnableConfiguration();
    // One edit on each of the wizard pages 21 to 24.
    void editWizardPages();
    void apply();
    void startSnort();
    qint64 snortPid();
    QStringList snortActivities() const;
    QString storedCommandline() const;
    QString confPath() const { return m_console->path(QStringLiteral("etc/snort.conf")); }
    QByteArray contents(const QString &file) const;
    void click(const char *name) const;
    void setCombo(const char *name, const QString &text) const;
    void selectRow(const char *list, int row) const;
    int rowOf(const char *list, const QString &text) const;

    std::unique_ptr<ConsoleFixture> m_console;
    std::unique_ptr<SnortSimSetup> m_snort;
    ConsoleParts m_parts;
    // Every Snort process id that snortPid has seen in this test, without duplicates, for cleanup.
    QList<qint64> m_pids;
};

void TestConsoleEndToEnd::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    QVERIFY(m_console->dir.isValid());
    m_snort = std::make_unique<SnortSimSetup>();
    QVERIFY(m_snort->isValid());
    // The autostart entry Apply writes or removes goes below this folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_console->path(QStringLiteral("config"))));
    const QDir root(m_console->dir.path());
    QVERIFY(root.mkpath(QStringLiteral("etc")));
    QVERIFY(root.mkpath(QStringLiteral("log")));
    // snort.conf starts as one CRLF line, like the lines later checked in the written file.
    // local.rules exists for the rule-file page to add.
    for (const auto &[name, text] :
         {std::pair{"etc/snort.conf", QByteArray("var HOME_NET any\r\n")},
          std::pair{"etc/classification.config", QByteArray()},
          std::pair{"etc/local.rules", QByteArray()}, std::pair{"log/alert.ids", QByteArray()}}) {
        QFile file(m_console->path(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    }
    FileDialog::clearAsked();
    // Process ids from the previous test are dropped, so cleanup only looks at this test's
    // snortsim.
    m_pids.clear();
    startConsole();
}

void TestConsoleEndToEnd::cleanup()
{
    // The console is stopped first, which ends a running Snort through the window's exit path.
    stopConsole();
    // Whatever the outcome, no snortsim of this test outlives it.
    for (qint64 pid : std::as_const(m_pids)) {
        // A recorded id is killed only while its process lives and still has snortsim's path as
        // its first argument, so an id reused by another program is left alone.
        if (!processGone(pid) && processArguments(pid).value(0) == m_snort->exePath())
            ::kill(pid_t(pid), SIGKILL);
    }
    m_snort.reset();
    m_console.reset();
    qunsetenv("XDG_CONFIG_HOME");
}

void TestConsoleEndToEnd::startConsole()
{
    m_console->restart();
    m_parts =
        assembleConsole(m_console->window.get(), m_console->session.get(), m_console->treePath());
    // The tests use each of these parts, so all four must be assembled.
    QVERIFY(m_parts.apply && m_parts.runner && m_parts.service && m_parts.attackcheck);
}

void TestConsoleEndToEnd::stopConsole()
{
    if (m_parts.runner && m_parts.runner->snortProcessId() > 0)
        m_console->window->formexit();
    m_console->session.reset();
    m_console->window.reset();
    // Parts are reset to empty after window and session are gone, so no pointer from the old
    // assembly is kept.
    m_parts = ConsoleParts();
}

QByteArray TestConsoleEndToEnd::contents(const QString &file) const
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TestConsoleEndToEnd::click(const char *name) const
{
    // A failing QVERIFY2 returns only from this helper, which is why the tests check
    // QTest::currentTestFailed before going on.
    auto *button = m_console->control<QAbstractButton>(name);
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

void TestConsoleEndToEnd::setCombo(const char *name, const QString &text) const
{
    auto *combo = m_console->control<QComboBox>(name);
    const int index = combo->findText(text);
    // A text the combo does not list fails with that text as the message, and the index stays as
    // it was.
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
}

void TestConsoleEndToEnd::selectRow(const char *list, int row) const
{
    auto *tree = m_console->control<QTreeWidget>(list);
    // A row outside the list, such as rowOf's -1, gives a null item and fails here.
    QTreeWidgetItem *item = tree->topLevelItem(row);
    QVERIFY2(item, list);
    // Clearing first leaves only the given row selected.
    tree->clearSelection();
    tree->setCurrentItem(item);
    QVERIFY(item->isSelected());
}

// Returns the first top-level row whose column 0 equals text exactly, or -1.
int TestConsoleEndToEnd::rowOf(const char *list, const QString &text) const
{
    auto *tree = m_console->control<QTreeWidget>(list);
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        if (tree->topLevelItem(row)->text(0) == text)
            return row;
    }
    return -1;
}

void TestConsoleEndToEnd::enterRunnableConfiguration()
{
    m_console->window->showpanel(1);
    m_console->control<QLineEdit>("snortexeedit")->setText(m_snort->exePath());
    FileDialog::setNextFileName(m_console->path(QStringLiteral("log/alert.ids")));
    click("setlogdirbutton");
    // The chooser's answer shows in the log field as the full path of alert.ids.
    QCOMPARE(m_console->control<QLineEdit>("directorylogedit")->text(),
             m_console->path(QStringLiteral("log/alert.ids")));
    // The alert detection page is not assembled: file monitoring is switched on in the settings,
    // for the file the chooser above listed.
    m_console->window->settings().Logtodir = true;
    QCOMPARE(m_console->window->settings().monitoredFiles,
             QStringList{m_console->path(QStringLiteral("log/alert.ids"))});

    m_console->window->showpanel(2);
    m_console->control<QLineEdit>("idsrulesetedit")->setText(confPath());

    m_console->window->showpanel(24);
    m_console->control<QLineEdit>("idsrulefileaddtext")
        ->setText(QStringLiteral("classification.config"));
    click("idsruleaddbutton");
    selectRow("idsrulefilelist", rowOf("idsrulefilelist", QStringLiteral("classification.config")));
    click("idsruleclassset");
    QCOMPARE(m_console->control<QLabel>("ruleclassificationlabel")->text(),
             QStringLiteral("classification.config"));

    m_console->window->showpanel(91);
    m_console->control<QCheckBox>("activitycheck")->setChecked(true);
    m_console->control<QCheckBox>("actsnort")->setChecked(true);
}

void TestConsoleEndToEnd::editWizardPages()
{
    m_console->window->showpanel(21);
    // A new variable is added as NEW_VAR, then renamed and given a single network through the edit
    // form.
    click("newvarbutton");
    const int row = rowOf("netvarlist", QStringLiteral("NEW_VAR"));
    QVERIFY(row >= 0);
    selectRow("netvarlist", row);
    click("editvarbutton");
    m_console->control<QLineEdit>("varnameedit")->setText(QStringLiteral("SQL_SERVERS"));
    click("singlenetradio");
    m_console->control<QLineEdit>("singlenetedit")->setText(QStringLiteral("10.1.1.0/24"));
    click("varacceptbutton");
    QVERIFY(rowOf("netvarlist", QStringLiteral("SQL_SERVERS")) >= 0);

    m_console->window->showpanel(22);
    m_console->control<QCheckBox>("prebodetectcheck")->setChecked(true);
    // The detect check has enabled the key field.
    QVERIFY(m_console->control<QLineEdit>("bokeyedit")->isEnabled());
    m_console->control<QLineEdit>("bokeyedit")->setText(QStringLiteral("12345"));
    m_console->control<QCheckBox>("bobruteforcecheck")->setChecked(true);

    m_console->window->showpanel(23);
    // The menu action picks the syslog output plugin, whose fields are then filled in and added.
    m_console->control<QAction>("syslogpluginmenu")->trigger();
    setCombo("syslogfacitilycombo", QStringLiteral("LOG_AUTHPRIV"));
    setCombo("syslogprioritycombo", QStringLiteral("LOG_ALERT"));
    m_console->control<QLineEdit>("sysloghost")->setText(QStringLiteral("10.0.0.2"));
    m_console->control<QLineEdit>("syslogport")->setText(QStringLiteral("514"));
    click("addsyslog");

    m_console->window->showpanel(24);
    m_console->control<QLineEdit>("idsrulefileaddtext")->setText(QStringLiteral("local.rules"));
    click("idsruleaddbutton");
}

void TestConsoleEndToEnd::apply()
{
    click("applybutton");
    QCOMPARE(m_console->control<QPlainTextEdit>("logerrors")->toPlainText(), QString());
    // value(0) gives a default entry when no box was shown, so the failure message can always be
    // built.
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
    QVERIFY(m_console->window->settings().configapplied);
    // Status field 1 carries the result of Apply.
    QCOMPARE(m_console->window->statusText(1),
             QStringLiteral("Configuration applied successfully"));
}

qint64 TestConsoleEndToEnd::snortPid()
{
    // Each new positive id is recorded once. 0 means no Snort runs and is not recorded.
    const qint64 pid = m_parts.runner->snortProcessId();
    if (pid > 0 && !m_pids.contains(pid))
        m_pids.append(pid);
    return pid;
}

void TestConsoleEndToEnd::startSnort()
{
    click("snortcontrolbutton");
    QVERIFY(snortPid() > 0);
    QVERIFY(m_console->window->snortrunning());
    // The control button's caption switches to stop once Snort runs.
    QCOMPARE(m_console->window->snortControlCaption(), QStringLiteral("&Stop Snort"));
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
}

QStringList TestConsoleEndToEnd::snortActivities() const
{
    // As page 91 lists them.
    const QAbstractItemModel *rows = m_console->control<QTreeView>("activitylog")->model();
    QStringList details;
    for (int row = 0; row < rows->rowCount(); ++row) {
        if (rows->index(row, ActivityLog::EventColumn).data() == QLatin1String("Snort"))
            details.append(rows->index(row, ActivityLog::DetailsColumn).data().toString());
    }
    return details;
}

QString TestConsoleEndToEnd::storedCommandline() const
{
    TConsoleSettings stored;
    // Settings are read straight from the tree, with the key file beside it, apart from the
    // window, so the result is what Apply stored.
    SettingsStore store(m_console->treePath(), SecretBox::keyFileBeside(m_console->treePath()));
    store.load(stored);
    return stored.Commandline;
}

void TestConsoleEndToEnd::editedPagesAreWrittenAndReadBack()
{
    enterRunnableConfiguration();
    editWizardPages();
    apply();
    // Helpers return only from themselves on failure, so the test stops here rather than checking
    // a file Apply never wrote.
    if (QTest::currentTestFailed())
        return;

    // Reading the written file back switches its preprocessor on through the wizards' own
    // operations, which marks the model changed: the next Apply writes the file again.
    QVERIFY(m_console->session->snortConfig()->wizardchanged());
    const QByteArray conf = contents(confPath());
    // Each edit appears as its own CRLF-terminated line, as do both rule-file includes.
    for (const char *line :
         {"var SQL_SERVERS 10.1.1.0/24\r\n", "preprocessor bo: -nobrute 12345\r\n",
          "output alert_syslog: host=10.0.0.2:514, LOG_AUTHPRIV LOG_ALERT\r\n",
          "include classification.config\r\n", "include local.rules\r\n"}) {
        QVERIFY2(conf.contains(line), line);
    }
    // The configuration file is one that Snort itself accepts.
    click("testconfigbutton");
    auto *console = m_console->window->findChild<ConsoleWindow *>(QStringLiteral("testconsole"));
    QVERIFY(console);
    // The test console shows snortsim's output, and the run is over once the text ends with Snort
    // exiting.
    QTRY_VERIFY_WITH_TIMEOUT(console->text().endsWith(QStringLiteral("Snort exiting\n")), 10000);
    QVERIFY2(
        console->text().contains(QStringLiteral("Snort successfully validated the configuration!")),
        qPrintable(console->text()));
    console->close();

    // Rebuilt over the same folders, the console can only show what Apply stored.
    stopConsole();
    startConsole();
    m_console->session->readsettings();
    // Reading the settings back may raise no message box.
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));

    QCOMPARE(m_console->control<QLineEdit>("snortexeedit")->text(), m_snort->exePath());
    QCOMPARE(m_console->control<QLineEdit>("directorylogedit")->text(),
             m_console->path(QStringLiteral("log/alert.ids")));
    QCOMPARE(m_console->control<QLineEdit>("idsrulesetedit")->text(), confPath());
    QVERIFY(m_console->control<QCheckBox>("activitycheck")->isChecked());
    QVERIFY(m_console->control<QCheckBox>("actsnort")->isChecked());

    const int row = rowOf("netvarlist", QStringLiteral("SQL_SERVERS"));
    QVERIFY(row >= 0);
    QCOMPARE(m_console->control<QTreeWidget>("netvarlist")->topLevelItem(row)->text(1),
             QStringLiteral("10.1.1.0/24"));

    QVERIFY(m_console->control<QCheckBox>("prebodetectcheck")->isChecked());
    QCOMPARE(m_console->control<QLineEdit>("bokeyedit")->text(), QStringLiteral("12345"));
    QVERIFY(m_console->control<QCheckBox>("bobruteforcecheck")->isChecked());

    QVERIFY(rowOf("outputtree",
                  QStringLiteral(
                      "output alert_syslog: host=10.0.0.2:514, LOG_AUTHPRIV LOG_ALERT")) >= 0);

    QCOMPARE(m_console->control<QLabel>("ruleclassificationlabel")->text(),
             QStringLiteral("classification.config"));
    const int rules = rowOf("idsrulefilelist", QStringLiteral("local.rules"));
    QVERIFY(rules >= 0);
    // local.rules comes back checked in the rule-file list.
    QCOMPARE(m_console->control<QTreeWidget>("idsrulefilelist")->topLevelItem(rules)->checkState(0),
             Qt::Checked);
    // The load switched a preprocessor on as an operator would: the model counts as changed
    // and Apply is enabled.
    QVERIFY(m_console->session->snortConfig()->wizardchanged());
    QVERIFY(m_console->control<QToolButton>("applybutton")->isEnabled());
}

void TestConsoleEndToEnd::applyAfterRestartKeepsTheFile()
{
    enterRunnableConfiguration();
    apply();
    if (QTest::currentTestFailed())
        return;
    const QByteArray written = contents(confPath());
    // There is exactly one include line for the classification file.
    QCOMPARE(written.count("include classification.config\r\n"), 1);

    stopConsole();
    startConsole();
    m_console->session->readsettings();
    QCOMPARE(m_console->control<QLabel>("ruleclassificationlabel")->text(),
             QStringLiteral("classification.config"));
    // After the reload, the classification file shows in the label but not as a row of the
    // rule-file list.
    QCOMPARE(rowOf("idsrulefilelist", QStringLiteral("classification.config")), -1);
    // Apply is enabled directly, since click refuses a disabled button.
    m_console->window->enableapply();
    apply();
    // The second write gives the same bytes, so the include is not added a second time.
    QCOMPARE(contents(confPath()), written);
}

void TestConsoleEndToEnd::applyRestartsRunningSnortWithTheNewCommandLine()
{
    enterRunnableConfiguration();
    apply();
    if (QTest::currentTestFailed())
        return;
    const QString first = m_console->window->settings().Commandline;
    QVERIFY(!first.isEmpty());
    // The command line Apply built is in both the window's settings and the stored tree.
    QCOMPARE(storedCommandline(), first);
    startSnort();
    if (QTest::currentTestFailed())
        return;
    const qint64 firstPid = snortPid();
    const QStringList firstArguments = processArguments(firstPid);
    QCOMPARE(firstArguments.value(0), m_snort->exePath());
    // There is no interface option before the interface is set.
    QVERIFY2(!firstArguments.contains(QStringLiteral("-i")), qPrintable(firstArguments.join(u' ')));

    m_console->window->showpanel(3);
    m_console->control<QLineEdit>("interfaceedit")->setText(QStringLiteral("eth1"));
    // Applying while Snort runs stops it and starts it again with the new command line.
    apply();

    const QString second = m_console->window->settings().Commandline;
    // The interface adds -i eth1 at the end, and the rest of the line stays as it was.
    QCOMPARE(second, first + QStringLiteral(" -i eth1"));
    QCOMPARE(m_console->control<QLineEdit>("snortcommand")->text(), second);
    QCOMPARE(storedCommandline(), second);

    // The old process is gone, and the new one has a different id and the old arguments plus -i
    // eth1.
    QVERIFY(processGone(firstPid));
    const qint64 secondPid = snortPid();
    QVERIFY(secondPid > 0);
    QVERIFY(secondPid != firstPid);
    QVERIFY(m_console->window->snortrunning());
    QCOMPARE(processArguments(secondPid),
             (firstArguments + QStringList{QStringLiteral("-i"), QStringLiteral("eth1")}));
    // The activity log shows the restart as a stop between two starts.
    QCOMPARE(snortActivities(),
             (QStringList{QStringLiteral("Snort IDS started"), QStringLiteral("Snort IDS stopped"),
                          QStringLiteral("Snort IDS started")}));

    // Stopping through the button leaves no process id, ends the process and turns the caption
    // back.
    click("snortcontrolbutton");
    QCOMPARE(m_parts.runner->snortProcessId(), 0);
    QVERIFY(processGone(secondPid));
    QCOMPARE(m_console->window->snortControlCaption(), QStringLiteral("&Start Snort"));
}

void TestConsoleEndToEnd::killedSnortIsStartedAgainByTheWatch()
{
    enterRunnableConfiguration();
    apply();
    startSnort();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_parts.attackcheck->isEnabled());
    const qint64 killed = snortPid();

    QCOMPARE(::kill(pid_t(killed), SIGKILL), 0);
    // Waited for outside the event loop, so that only the ticks below see the end.
    const QDeadlineTimer deadline(5000);
    while (!processGone(killed) && !deadline.hasExpired())
        QThread::msleep(10);
    QVERIFY(processGone(killed));

    // Two ticks of the watch, called directly instead of waiting for its timer, bring Snort back
    // with a new id.
    m_parts.attackcheck->tick();
    m_parts.attackcheck->tick();

    const qint64 restarted = snortPid();
    QVERIFY(restarted > 0);
    QVERIFY(restarted != killed);
    QVERIFY(!processGone(restarted));
    // The runner, the window and the button caption all see the new process as running.
    QVERIFY(m_parts.runner->checksnortalive());
    QVERIFY(m_console->window->snortrunning());
    QCOMPARE(m_console->window->snortControlCaption(), QStringLiteral("&Stop Snort"));
    QCOMPARE(processArguments(restarted).value(0), m_snort->exePath());
    // The kill shows as a stop followed by a new start.
    QCOMPARE(snortActivities(),
             (QStringList{QStringLiteral("Snort IDS started"), QStringLiteral("Snort IDS stopped"),
                          QStringLiteral("Snort IDS started")}));
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));

    // Stopping through the button ends the restarted process too.
    click("snortcontrolbutton");
    QVERIFY(processGone(restarted));
}

QTEST_MAIN(TestConsoleEndToEnd)
#include "tst_consoleendtoend.moc"
