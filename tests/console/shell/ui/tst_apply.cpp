/*
 * Drives the main window's Apply action end to end on a throwaway folder tree and checks what is
 * validated, what reaches disk and what the window shows afterwards. init builds a fresh
 * ConsoleFixture for every test, points XDG_CONFIG_HOME into it, seeds an executable file and a
 * rule configuration file, and startSession installs the ApplyController on the fixture's window
 * and session. Each test fills the pages through makeValid, may break one thing, emits applyclick
 * and then inspects the error list (through errorLines), the recorded message boxes and file
 * dialogs, the settings object and the files on disk. Data-driven tests take their rows from the
 * matching _data slot.
 */
#include "common/platform/inifile.h"
#include "console/app/installapply.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/activitylog.h"
#include "console/shell/configerrors.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/applycontroller.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/snortconfig.h"
#include "support/consolefixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <unistd.h>

using namespace qv;

// "&Apply" on the main window with pages 3 and 9 installed, on a temporary program folder,
// settings tree and Snort installation.
class TestApply : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so no test sees files, settings or environment left by
    // another.
    void init();
    void cleanup();

    void threeProblemsAreListedAndNothingIsSaved();
    void successfulApplyWritesEverything();
    void appliedSettingsSurviveARestart();
    void lockedListRefusesApply_data();
    void lockedListRefusesApply();
    void unwritableConfigurationFolderWritesNothing_data();
    void unwritableConfigurationFolderWritesNothing();
    void failingCommitStepIsShown();
    void runningSnortIsStoppedAndStartedAgain();
    void runTimeReportsAppendToTheList();
    void overviewSummaryFollowsApply();
    void copyToClipboard();
    void chooseAlertLogFile_data();
    void chooseAlertLogFile();
    void chooseViewers_data();
    void chooseViewers();

private:
    void startSession();
    void makeValid();
    QByteArray contents(const QString &file) const;
    void writeFile(const QString &file, const QByteArray &data) const;
    QStringList errorLines() const;

    std::unique_ptr<ConsoleFixture> m_console;
    ApplyController *m_apply = nullptr;
};

void TestApply::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    QVERIFY(m_console->dir.isValid());
    // Set before startSession so that anything resolved under the user configuration folder lands
    // inside the temporary tree; tests later look for config/autostart there and expect it to be
    // absent after a refused Apply.
    qputenv("XDG_CONFIG_HOME", m_console->path(QStringLiteral("config")).toUtf8());
    // The log and etc folders must exist because makeValid points fields at log/alert.ids and
    // etc/snort.conf.
    QVERIFY(QDir(m_console->dir.path()).mkpath(QStringLiteral("log")));
    QVERIFY(QDir(m_console->dir.path()).mkpath(QStringLiteral("etc")));
    // Gives the executable field a real file to point at; the checks only see the path.
    writeFile(m_console->path(QStringLiteral("snort")), "#!/bin/sh\n");
    // CRLF line ending on purpose: later tests compare the file byte for byte with a snapshot.
    writeFile(m_console->path(QStringLiteral("etc/snort.conf")), "var HOME_NET any\r\n");
    // Clears the recorded dialog requests so FileDialog::asked() counts only this test's dialogs;
    // chooseAlertLogFile and chooseViewers expect exactly one.
    FileDialog::clearAsked();
    startSession();
}

void TestApply::cleanup()
{
    m_console.reset();
    // Unset here so the next init sets it again from its own fresh fixture path.
    qunsetenv("XDG_CONFIG_HOME");
}

// Called from init and again mid-test to stand for a program restart; m_apply is replaced each
// time because the controller belongs to the window that restart rebuilds.
void TestApply::startSession()
{
    m_console->restart();
    m_apply = installApply(m_console->window.get(), m_console->session.get());
    // Registered on every session, so a restarted session is set up exactly like the first.
    m_apply->addWrittenFile(m_console->treePath());
}

QByteArray TestApply::contents(const QString &file) const
{
    QFile f(file);
    // A missing file reads as the "<missing>" marker instead of an empty array, so a test can tell
    // a missing file from an empty one; comparing two reads of a missing file still gives equal
    // results.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TestApply::writeFile(const QString &file, const QByteArray &data) const
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The write result is not checked; the file is flushed and closed when f goes out of scope.
    f.write(data);
}

QStringList TestApply::errorLines() const
{
    const QString text = m_console->control<QPlainTextEdit>("logerrors")->toPlainText();
    // Splitting an empty string would give one empty entry, so empty text maps to an empty list
    // and tests can compare against QStringList() or call isEmpty.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Pages 1 and 3 filled in; the fields of pages not installed here go into the settings.
void TestApply::makeValid()
{
    // Fills only fields the installed pages own; everything else goes straight into the window's
    // settings object below.
    m_console->control<QLineEdit>("snortexeedit")
        ->setText(m_console->path(QStringLiteral("snort")));
    m_console->control<QLineEdit>("directorylogedit")
        ->setText(m_console->path(QStringLiteral("log/alert.ids")));
    m_console->control<QLineEdit>("interfaceedit")->setText(QStringLiteral("eth0"));
    m_console->control<QLineEdit>("regsuffix")->setText(QStringLiteral("Lab"));
    // A reference into the window's live settings, so these assignments take effect without any
    // page collecting them.
    TConsoleSettings &s = m_console->window->settings();
    s.Rulefile = m_console->path(QStringLiteral("etc/snort.conf"));
    s.monitoredFiles = {m_console->path(QStringLiteral("log/alert.ids"))};
    s.Classification = QStringLiteral("classification.config");
    // Must match s.Classification; threeProblemsAreListedAndNothingIsSaved clears it to raise the
    // wizard error.
    m_console->session->snortConfig()->ruleclassificationlabel =
        QStringLiteral("classification.config");
}

void TestApply::threeProblemsAreListedAndNothingIsSaved()
{
    makeValid();
    // Tree and INI files exist with known contents before Apply, so the test can show the failed
    // Apply left them byte for byte unchanged.
    writeFile(m_console->treePath(), "Windows Registry Editor Version 5.00\r\n");
    writeFile(m_console->programFolder() + QStringLiteral("quorvane.ini"),
              "[Quorvane]\r\nRegistrySuffix=\r\n");
    // Snapshot taken before dowriteconf; the comparisons below show the file still equals it after
    // a refused Apply while wizardchanged() stays true.
    const QByteArray conf = contents(m_console->path(QStringLiteral("etc/snort.conf")));
    m_console->session->snortConfig()->dowriteconf();

    // A log path ending in '/' names a folder, not a file, which yields the first error.
    m_console->control<QLineEdit>("directorylogedit")
        ->setText(m_console->path(QStringLiteral("log")) + QLatin1Char('/'));
    m_console->session->snortConfig()->ruleclassificationlabel.clear();
    // The filter checkbox with no filter file yields the third error.
    m_console->control<QCheckBox>("filtersetcheck")->setChecked(true);
    // Starts on page 3 so the switch to page 9 after the failed checks is observable.
    m_console->window->showpanel(3);
    emit m_console->window->applyclick();

    // Three problems, one line each, every line prefixed "|> ", listed in this order.
    QCOMPARE(errorLines(),
             QStringList({QStringLiteral("|> Configuration: No alert log file specified"),
                          QStringLiteral("|> Rule configuration wizard: Set a classification "
                                         "configuration file"),
                          QStringLiteral("|> Options: Filter activated but file was not found/no "
                                         "filter was specified")}));
    QCOMPARE(m_console->window->currentPage(), 9);
    QCOMPARE(m_console->window->statusText(1), QStringLiteral("Configuration error"));
    // A failed Apply leaves the Apply button disabled.
    QVERIFY(!m_console->control<QToolButton>("applybutton")->isEnabled());
    QVERIFY(m_apply->configErrors()->errorseen());
    QVERIFY(!m_console->window->settings().configapplied);
    QCOMPARE(contents(m_console->treePath()),
             QByteArray("Windows Registry Editor Version 5.00\r\n"));
    QCOMPARE(contents(m_console->programFolder() + QStringLiteral("quorvane.ini")),
             QByteArray("[Quorvane]\r\nRegistrySuffix=\r\n"));
    QCOMPARE(contents(m_console->path(QStringLiteral("etc/snort.conf"))), conf);
    QVERIFY(m_console->session->snortConfig()->wizardchanged());
    // The autostart entry name joins a fixed prefix with the "Lab" suffix typed in makeValid; no
    // entry may appear when checks fail.
    QVERIFY(!QFileInfo::exists(
        m_console->path(QStringLiteral("config/autostart/quorvaneLab.desktop"))));
    // The values taken before the checks are the running settings already; the command line
    // is not.
    QCOMPARE(m_console->window->settings().Interface, QStringLiteral("eth0"));
    QCOMPARE(m_console->window->settings().Commandline, QString());

    // The next Apply starts a fresh list.
    m_console->control<QCheckBox>("filtersetcheck")->setChecked(false);
    m_console->session->snortConfig()->ruleclassificationlabel =
        QStringLiteral("classification.config");
    // Emitted directly, so the disabled Apply button does not block the second run; the log path
    // still ends in '/', leaving exactly one problem.
    emit m_console->window->applyclick();
    QCOMPARE(errorLines(),
             QStringList({QStringLiteral("|> Configuration: No alert log file specified")}));
}

void TestApply::successfulApplyWritesEverything()
{
    makeValid();
    // Autostart, activity, script and alert options are switched on to reach the extra write
    // steps; fast mode adds "-A fast" to the command line.
    m_console->control<QCheckBox>("startquorvaneinregcheck")->setChecked(true);
    m_console->control<QCheckBox>("activitycheck")->setChecked(true);
    m_console->control<QCheckBox>("actscript")->setChecked(true);
    m_console->control<QCheckBox>("alertcheck")->setChecked(true);
    m_console->control<QRadioButton>("modefastradio")->setChecked(true);
    // The new network variable must appear in the rewritten rule configuration file after Apply.
    m_console->session->snortConfig()->netvarlist.append(
        {QStringLiteral("HOME_NET"), QStringLiteral("10.1.1.0/24")});
    m_console->session->snortConfig()->dowriteconf();
    emit m_console->window->applyclick();

    QVERIFY2(errorLines().isEmpty(), qPrintable(errorLines().join(QLatin1Char('\n'))));
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
    // Worked example: the quoted executable, -c with the rule file, -l with the folder of
    // log/alert.ids (the file name dropped, giving path("log")), -A fast from the fast radio, then
    // -i eth0 from the interface field.
    const QString expected = QStringLiteral("\"%1\" -c \"%2\" -l \"%3\" -A fast -i eth0")
                                 .arg(m_console->path(QStringLiteral("snort")),
                                      m_console->path(QStringLiteral("etc/snort.conf")),
                                      m_console->path(QStringLiteral("log")));
    QCOMPARE(m_console->control<QLineEdit>("snortcommand")->text(), expected);
    QCOMPARE(m_console->window->settings().Commandline, expected);
    QVERIFY(m_console->window->settings().configapplied);
    QCOMPARE(m_console->window->statusText(1),
             QStringLiteral("Configuration applied successfully"));
    QVERIFY(!m_console->control<QToolButton>("applybutton")->isEnabled());

    // A separate SettingsStore reads the tree file from disk, independent of the window, under the
    // same "Lab" suffix.
    TConsoleSettings stored;
    SettingsStore store(m_console->treePath(), m_console->path(QStringLiteral("registry.key")),
                        QStringLiteral("Lab"));
    QVERIFY(store.load(stored).configapplied);
    QCOMPARE(stored.Commandline, expected);
    // The database port was never set in this test, so this shows that fields the pages do not
    // touch are stored as well.
    QCOMPARE(stored.DBPort, QStringLiteral("3306"));
    QCOMPARE(stored.Interface, QStringLiteral("eth0"));
    // The program folder's INI file records the suffix so the next start finds the same tree.
    QCOMPARE(IniFile::readProfileString(m_console->programFolder() + QStringLiteral("quorvane.ini"),
                                        QStringLiteral("Quorvane"),
                                        QStringLiteral("RegistrySuffix")),
             QStringLiteral("Lab"));
    QVERIFY(
        QFileInfo::exists(m_console->path(QStringLiteral("config/autostart/quorvaneLab.desktop"))));
    // The model was written and read back.
    QVERIFY(contents(m_console->path(QStringLiteral("etc/snort.conf")))
                .contains("var HOME_NET 10.1.1.0/24\r\n"));
    QVERIFY(contents(m_console->path(QStringLiteral("etc/snort.conf")))
                .contains("include classification.config"));
    QVERIFY(!m_console->session->snortConfig()->wizardchanged());
    const QList<ActivityLogEntry> &entries = m_console->session->activityLog()->entries();
    // Exactly one activity entry per successful Apply.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().event, QStringLiteral("Configuration update"));
    QCOMPARE(entries.first().details, QStringLiteral("New configuration was applied"));
}

void TestApply::appliedSettingsSurviveARestart()
{
    makeValid();
    // Each option feeds the command line: remote syslog adds "-s ip:port" and the TCP checksum
    // radio adds "-k notcp".
    m_console->control<QRadioButton>("Snort18radio")->setChecked(true);
    m_console->control<QCheckBox>("remotesyslogcheck")->setChecked(true);
    m_console->control<QLineEdit>("syslogipedit")->setText(QStringLiteral("10.0.0.5"));
    m_console->control<QLineEdit>("syslogportedit")->setText(QStringLiteral("514"));
    m_console->control<QCheckBox>("incchecksumcheckbox")->setChecked(true);
    m_console->control<QRadioButton>("incchecksumtcpradio")->setChecked(true);
    emit m_console->window->applyclick();
    QVERIFY2(errorLines().isEmpty(), qPrintable(errorLines().join(QLatin1Char('\n'))));
    const QString commandline = m_console->window->settings().Commandline;
    QVERIFY(commandline.endsWith(QStringLiteral(" -i eth0 -s 10.0.0.5:514 -k notcp")));

    // A new session on the same folder tree; the suffix must be set before readsettings so the
    // "Lab" tree is the one read.
    startSession();
    m_console->session->setRegistrySuffix(QStringLiteral("Lab"));
    m_console->session->readsettings();
    QCOMPARE(m_console->control<QLineEdit>("snortcommand")->text(), commandline);
    QVERIFY(m_console->control<QRadioButton>("Snort18radio")->isChecked());
    QCOMPARE(m_console->control<QLineEdit>("syslogportedit")->text(), QStringLiteral("514"));
    QVERIFY(m_console->control<QRadioButton>("incchecksumtcpradio")->isChecked());
    QVERIFY(m_console->window->settings().configapplied);
}

void TestApply::lockedListRefusesApply_data()
{
    // Shared rows with the columns list, message and page.
    addLockRefusalRows();
}

void TestApply::lockedListRefusesApply()
{
    QFETCH(int, list);
    QFETCH(QString, message);
    QFETCH(int, page);
    makeValid();
    // The int row value is cast to the edit-list enum to lock that one list.
    m_console->session->snortConfig()->setlocked(TEditList(list), true);
    // Apply is enabled first so the test can show that a refusal, unlike a failed check, leaves it
    // enabled.
    m_console->window->enableapply();
    emit m_console->window->applyclick();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text, message);
    QCOMPARE(m_console->window->currentPage(), page);
    QVERIFY(m_console->control<QToolButton>("applybutton")->isEnabled());
    QVERIFY(!m_console->window->settings().configapplied);
    // init never creates the tree or INI file, so their absence proves nothing was written.
    QVERIFY(!QFileInfo::exists(m_console->treePath()));
    QVERIFY(!QFileInfo::exists(m_console->programFolder() + QStringLiteral("quorvane.ini")));
}

void TestApply::unwritableConfigurationFolderWritesNothing_data()
{
    // Three ways the rule file's folder can refuse a write.
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder is a file") << QStringLiteral("file");
    QTest::newRow("folder that takes no files") << QStringLiteral("system");
    QTest::newRow("folder without write permission") << QStringLiteral("permission");
}

void TestApply::unwritableConfigurationFolderWritesNothing()
{
    QFETCH(QString, kind);
    // Permission bits do not restrict root, so this row is skipped there.
    if (kind == QLatin1String("permission") && geteuid() == 0)
        QSKIP("file permissions do not bind root; the system folder covers this");
    makeValid();
    QString conf = m_console->path(QStringLiteral("etc/snort.conf"));
    if (kind == QLatin1String("permission"))
        QVERIFY(QFile::setPermissions(m_console->path(QStringLiteral("etc")),
                                      QFile::ReadOwner | QFile::ExeOwner));
    else if (kind == QLatin1String("system"))
        conf = QStringLiteral("/proc/version"); // a file in a folder that no user can add to
    else
        conf = m_console->path(QStringLiteral("snort/snort.conf"));
    m_console->window->settings().Rulefile = conf;
    // Inline mode rewrites the configuration file at every Apply.
    m_console->control<QCheckBox>("logginginlinecheck")->setChecked(true);
    // For the "file" row both reads return the "<missing>" marker, so the comparison still holds.
    const QByteArray before = contents(conf);
    emit m_console->window->applyclick();
    // Restored right after Apply and before any QCOMPARE can return early, so the temporary tree
    // stays removable.
    QFile::setPermissions(m_console->path(QStringLiteral("etc")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A configuration file that cannot exist is caught by the checks; the other two rows pass the
    // checks and fail at the write, which shows a critical message starting with the path.
    if (kind == QLatin1String("file")) {
        // No configuration file can be there: the check reports it.
        QCOMPARE(errorLines(), QStringList({QStringLiteral(
                                   "|> Snort options: Configuration file not found (Snort.conf "
                                   "by default)")}));
    } else {
        QVERIFY(errorLines().isEmpty());
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().kind, MessageBox::Kind::Critical);
        QVERIFY2(MessageBox::shown().first().text.startsWith(conf),
                 qPrintable(MessageBox::shown().first().text));
    }
    // No step of the commit ran: no tree, INI or autostart folder, not marked applied, and no
    // command line stored.
    QCOMPARE(contents(conf), before);
    QVERIFY(!QFileInfo::exists(m_console->treePath()));
    QVERIFY(!QFileInfo::exists(m_console->programFolder() + QStringLiteral("quorvane.ini")));
    QVERIFY(!QFileInfo::exists(m_console->path(QStringLiteral("config/autostart"))));
    QVERIFY(!m_console->window->settings().configapplied);
    QVERIFY(m_console->window->settings().Commandline.isEmpty());
}

void TestApply::failingCommitStepIsShown()
{
    makeValid();
    // The program folder's INI file is a folder: the first write of the commit fails.
    QVERIFY(QDir(m_console->dir.path()).mkpath(QStringLiteral("quorvane.ini")));
    emit m_console->window->applyclick();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().kind, MessageBox::Kind::Critical);
    QVERIFY2(MessageBox::shown().first().text.contains(QStringLiteral("quorvane.ini")),
             qPrintable(MessageBox::shown().first().text));
    // A commit failure is reported by message box, not in the error list; the tree is absent
    // because the INI write comes first, and Apply stays disabled.
    QVERIFY(errorLines().isEmpty());
    QVERIFY(!QFileInfo::exists(m_console->treePath()));
    QVERIFY(!m_console->window->settings().configapplied);
    QVERIFY(!m_console->control<QToolButton>("applybutton")->isEnabled());
}

void TestApply::runningSnortIsStoppedAndStartedAgain()
{
    makeValid();
    QStringList calls;
    // Replaces the start/stop hook: each call records the button caption and whether the
    // configuration model still has unwritten changes, then flips the shown running state the way
    // the runner does.
    m_console->session->seams().startOrStopSnort = [this, &calls] {
        calls.append(m_console->window->snortControlCaption() + QLatin1Char(' ') +
                     QString::number(m_console->session->snortConfig()->wizardchanged()));
        // As the runner does: the caption shows what the button does next.
        m_console->window->showSnortRunning(m_console->window->snortControlCaption() !=
                                            QLatin1String("&Stop Snort"));
    };
    // Marks the process as running and shows the stop caption, so Apply must stop it before
    // writing.
    m_console->window->setSnortrunning(true);
    m_console->window->showSnortRunning(true);
    m_console->session->snortConfig()->dowriteconf();
    emit m_console->window->applyclick();
    QVERIFY2(errorLines().isEmpty(), qPrintable(errorLines().join(QLatin1Char('\n'))));
    // Stopped before the configuration file was written, started after it.
    QCOMPARE(calls,
             QStringList({QStringLiteral("&Stop Snort 1"), QStringLiteral("&Start Snort 0")}));

    calls.clear();
    // With nothing running, Apply makes no start or stop call at all.
    m_console->window->setSnortrunning(false);
    emit m_console->window->applyclick();
    QCOMPARE(calls, QStringList());
}

void TestApply::runTimeReportsAppendToTheList()
{
    m_console->window->showpanel(1);
    // Disabled first to show that a reported error enables the window again.
    m_console->window->setEnabled(false);
    // Each report appends one "|> " line to the list without clearing the earlier ones, unlike
    // Apply.
    m_apply->addconfigerror(QStringLiteral("Snort couldn´t be started!"));
    m_apply->addconfigerror(QStringLiteral("Database is down"));
    QCOMPARE(errorLines(), QStringList({QStringLiteral("|> Snort couldn´t be started!"),
                                        QStringLiteral("|> Database is down")}));
    QVERIFY(m_console->window->isEnabled());
    QVERIFY(m_console->window->isVisible());
    QCOMPARE(m_console->window->currentPage(), 9);
    QCOMPARE(m_console->window->statusText(1), QStringLiteral("Configuration error"));
}

void TestApply::overviewSummaryFollowsApply()
{
    // Before any Apply all three overview labels read "off".
    QCOMPARE(m_console->control<QLabel>("soundtypelabel")->text(), QStringLiteral("off"));
    QCOMPARE(m_console->control<QLabel>("executelabel")->text(), QStringLiteral("off"));
    QCOMPARE(m_console->control<QLabel>("emaillabel")->text(), QStringLiteral("off"));
    makeValid();
    TConsoleSettings &s = m_console->window->settings();
    // Set straight into the settings; the labels change only after a successful Apply.
    s.Soundtype = 2;
    s.AlertExeRun = true;
    s.AlertEXE = QStringLiteral("logger alert");
    emit m_console->window->applyclick();
    QVERIFY2(errorLines().isEmpty(), qPrintable(errorLines().join(QLatin1Char('\n'))));
    QCOMPARE(m_console->control<QLabel>("soundtypelabel")->text(), QStringLiteral("on"));
    QCOMPARE(m_console->control<QLabel>("executelabel")->text(), QStringLiteral("on"));
    QCOMPARE(m_console->control<QLabel>("emaillabel")->text(), QStringLiteral("off"));
}

void TestApply::copyToClipboard()
{
    makeValid();
    emit m_console->window->applyclick();
    // Cleared first so the comparison cannot pass on stale clipboard text.
    QGuiApplication::clipboard()->clear();
    m_console->control<QPushButton>("copyclipboardbutton")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), m_console->window->settings().Commandline);
    // Guards against both sides being empty, which would make the comparison above pass trivially.
    QVERIFY(!m_console->window->settings().Commandline.isEmpty());
    // The copy button also selects the whole command field.
    QCOMPARE(m_console->control<QLineEdit>("snortcommand")->selectedText(),
             m_console->window->settings().Commandline);
}

void TestApply::chooseAlertLogFile_data()
{
    // chosen is a relative path (empty means the dialog was cancelled), listed is the number of
    // extra entries added, expectedList holds relative paths; message, page and applyEnabled
    // describe the outcome.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QStringList>("expectedList");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("applyEnabled");

    const QString old = QStringLiteral("log/alert.ids");
    // The old entry (log/alert.ids) is removed and the new file appended at the end.
    QTest::newRow("existing file replaces the old entry")
        << QStringLiteral("log/fast.ids") << 0
        << QStringList{QStringLiteral("other.ids"), QStringLiteral("log/fast.ids")} << QString()
        << 1 << true;
    // The old entry is removed and the chosen file, already listed, is not added twice.
    QTest::newRow("a file already listed stays once")
        << QStringLiteral("other.ids") << 0 << QStringList{QStringLiteral("other.ids")} << QString()
        << 1 << true;
    // log/new.ids is never created, so the old entry is removed, nothing is added and a warning is
    // shown.
    QTest::newRow("missing file is not monitored")
        << QStringLiteral("log/new.ids") << 0 << QStringList{QStringLiteral("other.ids")}
        << QStringLiteral("log/new.ids not found -> this cause an alarm, when Snort is started "
                          "for the first time")
        << 1 << true;
    // Worked example: 2 entries plus 99 extra gives 101; dropping the old entry leaves 100, the
    // limit, so the new file is refused, page 5 is shown and Apply stays disabled.
    QTest::newRow("full list") << QStringLiteral("log/fast.ids") << 99 << QStringList()
                               << QStringLiteral("Quorvane will only monitor 100 files.") << 5
                               << false;
    // A cancelled dialog changes neither the list nor the field.
    QTest::newRow("cancelled") << QString() << 0 << QStringList{QStringLiteral("other.ids"), old}
                               << QString() << 1 << true;
}

void TestApply::chooseAlertLogFile()
{
    QFETCH(QString, chosen);
    QFETCH(int, listed);
    QFETCH(QStringList, expectedList);
    QFETCH(QString, message);
    QFETCH(int, page);
    QFETCH(bool, applyEnabled);
    const auto full = [this](const QString &name) {
        // Keeps an empty name empty, so a cancelled dialog answers with an empty string instead of
        // the tree's root path.
        return name.isEmpty() ? name : m_console->path(name);
    };
    // Only fast.ids and other.ids exist; new.ids is left absent on purpose.
    writeFile(m_console->path(QStringLiteral("log/fast.ids")), "");
    writeFile(m_console->path(QStringLiteral("other.ids")), "");
    auto *logpath = m_console->control<QLineEdit>("directorylogedit");
    logpath->setText(m_console->path(QStringLiteral("log/alert.ids")));
    QStringList files = {m_console->path(QStringLiteral("other.ids")),
                         m_console->path(QStringLiteral("log/alert.ids"))};
    // Extra entries f0 to f(listed-1); they need not exist.
    for (int i = 0; i < listed; ++i)
        files.append(m_console->path(QStringLiteral("f%1").arg(i)));
    m_console->window->settings().monitoredFiles = files;
    m_console->window->showpanel(1);
    // Setting the field text enables Apply by itself; only a full list leaves it as it was.
    const QSignalBlocker blocker(logpath);
    m_console->window->setApplyEnabled(false);
    FileDialog::setNextFileName(full(chosen));
    // Looked up with findChild because the window, not the page-level helper, owns this button.
    m_console->window->findChild<QToolButton *>(QStringLiteral("setlogdirbutton"))->click();

    QCOMPARE(FileDialog::asked().size(), 1);
    QCOMPARE(FileDialog::asked().first().title, QStringLiteral("Log/Alert file"));
    // The dialog opens at the field's current value.
    QCOMPARE(FileDialog::asked().first().dir, m_console->path(QStringLiteral("log/alert.ids")));
    QCOMPARE(logpath->text(),
             chosen.isEmpty() ? m_console->path(QStringLiteral("log/alert.ids")) : full(chosen));
    if (listed == 0) {
        QStringList expected;
        for (const QString &name : expectedList)
            expected.append(m_console->path(name));
        QCOMPARE(m_console->window->settings().monitoredFiles, expected);
    } else {
        // See the "full list" row: 100 entries and the old one gone.
        QCOMPARE(m_console->window->settings().monitoredFiles.size(), 100);
        QVERIFY(!m_console->window->settings().monitoredFiles.contains(
            m_console->path(QStringLiteral("log/alert.ids"))));
    }
    QCOMPARE(MessageBox::shown().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(MessageBox::shown().first().text,
                 message.startsWith(QLatin1String("log/")) ? m_console->path(message) : message);
    QCOMPARE(m_console->window->currentPage(), page);
    QCOMPARE(m_console->control<QToolButton>("applybutton")->isEnabled(), applyEnabled);
}

void TestApply::chooseViewers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("radio");
    QTest::newRow("external viewer")
        << QStringLiteral("externalviewbutton") << QStringLiteral("externalviewedit")
        << QStringLiteral("Select external viewer") << QStringLiteral("externalviewcheck");
    QTest::newRow("HTML address") << QStringLiteral("externalhtmlbutton")
                                  << QStringLiteral("externalhtmledit")
                                  << QStringLiteral("Snort HTML logfile")
                                  << QStringLiteral("externalhtmlcheck");
}

void TestApply::chooseViewers()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, title);
    QFETCH(QString, radio);
    // Choosing the matching radio enables the field and its button.
    m_console->window->findChild<QRadioButton *>(radio)->setChecked(true);
    auto *edit = m_console->window->findChild<QLineEdit *>(field);
    edit->setText(m_console->path(QStringLiteral("log/old")));
    // Two answers queued: the first click receives the viewer path, the second an empty name, as
    // on cancel.
    FileDialog::setNextFileName(m_console->path(QStringLiteral("viewer")));
    FileDialog::setNextFileName(QString());
    auto *choose = m_console->window->findChild<QToolButton *>(button);
    choose->click();
    QCOMPARE(FileDialog::asked().size(), 1);
    QCOMPARE(FileDialog::asked().first().title, title);
    // The dialog starts at the folder of the field's path: log/old gives log.
    QCOMPARE(FileDialog::asked().first().dir, m_console->path(QStringLiteral("log")));
    QCOMPARE(edit->text(), m_console->path(QStringLiteral("viewer")));
    choose->click();
    // A cancelled second dialog leaves the earlier choice in the field.
    QCOMPARE(edit->text(), m_console->path(QStringLiteral("viewer")));
}

QTEST_MAIN(TestApply)
#include "tst_apply.moc"
