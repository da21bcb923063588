#include "common/platform/inifile.h"
#include "console/shell/activitylog.h"
#include "console/shell/configerrors.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/applycontroller.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/filedialog.h"
#include "console/shell/ui/installapply.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/messagebox.h"
#include "console/snortconf/snortconfig.h"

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
#include <QTemporaryDir>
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
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString programFolder() const { return m_dir->path() + QLatin1Char('/'); }
    QString treePath() const { return path(QStringLiteral("registry.reg")); }
    QByteArray contents(const QString &file) const;
    void writeFile(const QString &file, const QByteArray &data) const;
    template <typename T> T *control(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QStringList errorLines() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_window;
    std::unique_ptr<ConsoleSession> m_session;
    ApplyController *m_apply = nullptr;
};

void TestApply::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("log")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("etc")));
    writeFile(path(QStringLiteral("snort")), "#!/bin/sh\n");
    writeFile(path(QStringLiteral("etc/snort.conf")), "var HOME_NET any\r\n");
    MessageBox::setTestMode(true);
    MessageBox::clearShown();
    FileDialog::setTestMode(true);
    FileDialog::clearAsked();
    startSession();
}

void TestApply::cleanup()
{
    m_session.reset();
    m_window.reset();
    MessageBox::setTestMode(false);
    FileDialog::setTestMode(false);
    qunsetenv("XDG_CONFIG_HOME");
}

void TestApply::startSession()
{
    m_session.reset();
    m_window = std::make_unique<TForm1>();
    m_session = std::make_unique<ConsoleSession>(m_window.get(), programFolder(), treePath());
    m_apply = installApply(m_window.get(), m_session.get());
    m_apply->addWrittenFile(treePath());
}

QByteArray TestApply::contents(const QString &file) const
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TestApply::writeFile(const QString &file, const QByteArray &data) const
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QStringList TestApply::errorLines() const
{
    const QString text = control<QPlainTextEdit>("logerrors")->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Pages 1 and 3 filled in; the fields of pages not installed here go into the settings.
void TestApply::makeValid()
{
    control<QLineEdit>("snortexeedit")->setText(path(QStringLiteral("snort")));
    control<QLineEdit>("directorylogedit")->setText(path(QStringLiteral("log/alert.ids")));
    control<QLineEdit>("interfaceedit")->setText(QStringLiteral("eth0"));
    control<QLineEdit>("regsuffix")->setText(QStringLiteral("Lab"));
    TConsoleSettings &s = m_window->settings();
    s.Rulefile = path(QStringLiteral("etc/snort.conf"));
    s.monitoredFiles = {path(QStringLiteral("log/alert.ids"))};
    s.Classification = QStringLiteral("classification.config");
    m_session->snortConfig()->ruleclassificationlabel = QStringLiteral("classification.config");
}

void TestApply::threeProblemsAreListedAndNothingIsSaved()
{
    makeValid();
    writeFile(treePath(), "Windows Registry Editor Version 5.00\r\n");
    writeFile(programFolder() + QStringLiteral("quorvane.ini"),
              "[Quorvane]\r\nRegistrySuffix=\r\n");
    const QByteArray conf = contents(path(QStringLiteral("etc/snort.conf")));
    m_session->snortConfig()->dowriteconf();

    control<QLineEdit>("directorylogedit")->setText(path(QStringLiteral("log")) + QLatin1Char('/'));
    m_session->snortConfig()->ruleclassificationlabel.clear();
    control<QCheckBox>("filtersetcheck")->setChecked(true);
    m_window->showpanel(3);
    emit m_window->applyclick();

    QCOMPARE(errorLines(),
             QStringList({QStringLiteral("|> Configuration: No alert log file specified"),
                          QStringLiteral("|> Rule configuration wizard: Set a classification "
                                         "configuration file"),
                          QStringLiteral("|> Options: Filter activated but file was not found/no "
                                         "filter was specified")}));
    QCOMPARE(m_window->currentPage(), 9);
    QCOMPARE(m_window->statusText(1), QStringLiteral("Configuration error"));
    QVERIFY(!control<QToolButton>("applybutton")->isEnabled());
    QVERIFY(m_apply->configErrors()->errorseen());
    QVERIFY(!m_window->settings().configapplied);
    QCOMPARE(contents(treePath()), QByteArray("Windows Registry Editor Version 5.00\r\n"));
    QCOMPARE(contents(programFolder() + QStringLiteral("quorvane.ini")),
             QByteArray("[Quorvane]\r\nRegistrySuffix=\r\n"));
    QCOMPARE(contents(path(QStringLiteral("etc/snort.conf"))), conf);
    QVERIFY(m_session->snortConfig()->wizardchanged());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("config/autostart/quorvaneLab.desktop"))));
    // The values taken before the checks are the running settings already; the command line
    // is not.
    QCOMPARE(m_window->settings().Interface, QStringLiteral("eth0"));
    QCOMPARE(m_window->settings().Commandline, QString());

    // The next Apply starts a fresh list.
    control<QCheckBox>("filtersetcheck")->setChecked(false);
    m_session->snortConfig()->ruleclassificationlabel = QStringLiteral("classification.config");
    emit m_window->applyclick();
    QCOMPARE(errorLines(),
             QStringList({QStringLiteral("|> Configuration: No alert log file specified")}));
}

void TestApply::successfulApplyWritesEverything()
{
    makeValid();
    control<QCheckBox>("startquorvaneinregcheck")->setChecked(true);
    control<QCheckBox>("activitycheck")->setChecked(true);
    control<QCheckBox>("actscript")->setChecked(true);
    control<QCheckBox>("alertcheck")->setChecked(true);
    control<QRadioButton>("modefastradio")->setChecked(true);
    m_session->snortConfig()->netvarlist.append(
        {QStringLiteral("HOME_NET"), QStringLiteral("10.1.1.0/24")});
    m_session->snortConfig()->dowriteconf();
    emit m_window->applyclick();

    QVERIFY2(errorLines().isEmpty(), qPrintable(errorLines().join(QLatin1Char('\n'))));
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
    const QString expected =
        QStringLiteral("\"%1\" -c \"%2\" -l \"%3\" -A fast -i eth0")
            .arg(path(QStringLiteral("snort")), path(QStringLiteral("etc/snort.conf")),
                 path(QStringLiteral("log")));
    QCOMPARE(control<QLineEdit>("snortcommand")->text(), expected);
    QCOMPARE(m_window->settings().Commandline, expected);
    QVERIFY(m_window->settings().configapplied);
    QCOMPARE(m_window->statusText(1), QStringLiteral("Configuration applied successfully"));
    QVERIFY(!control<QToolButton>("applybutton")->isEnabled());

    TConsoleSettings stored;
    SettingsStore store(treePath(), path(QStringLiteral("registry.key")), QStringLiteral("Lab"));
    QVERIFY(store.load(stored).configapplied);
    QCOMPARE(stored.Commandline, expected);
    QCOMPARE(stored.DBPort, QStringLiteral("3306"));
    QCOMPARE(stored.Interface, QStringLiteral("eth0"));
    QCOMPARE(IniFile::readProfileString(programFolder() + QStringLiteral("quorvane.ini"),
                                        QStringLiteral("Quorvane"),
                                        QStringLiteral("RegistrySuffix")),
             QStringLiteral("Lab"));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("config/autostart/quorvaneLab.desktop"))));
    // The model was written and read back.
    QVERIFY(
        contents(path(QStringLiteral("etc/snort.conf"))).contains("var HOME_NET 10.1.1.0/24\r\n"));
    QVERIFY(
        contents(path(QStringLiteral("etc/snort.conf"))).contains("include classification.config"));
    QVERIFY(!m_session->snortConfig()->wizardchanged());
    const QList<ActivityLogEntry> &entries = m_session->activityLog()->entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().event, QStringLiteral("Configuration update"));
    QCOMPARE(entries.first().details, QStringLiteral("New configuration was applied"));
}

void TestApply::appliedSettingsSurviveARestart()
{
    makeValid();
    control<QRadioButton>("Snort18radio")->setChecked(true);
    control<QCheckBox>("remotesyslogcheck")->setChecked(true);
    control<QLineEdit>("syslogipedit")->setText(QStringLiteral("10.0.0.5"));
    control<QLineEdit>("syslogportedit")->setText(QStringLiteral("514"));
    control<QCheckBox>("incchecksumcheckbox")->setChecked(true);
    control<QRadioButton>("incchecksumtcpradio")->setChecked(true);
    emit m_window->applyclick();
    QVERIFY2(errorLines().isEmpty(), qPrintable(errorLines().join(QLatin1Char('\n'))));
    const QString commandline = m_window->settings().Commandline;
    QVERIFY(commandline.endsWith(QStringLiteral(" -i eth0 -s 10.0.0.5:514 -k notcp")));

    startSession();
    m_session->setRegistrySuffix(QStringLiteral("Lab"));
    m_session->readsettings();
    QCOMPARE(control<QLineEdit>("snortcommand")->text(), commandline);
    QVERIFY(control<QRadioButton>("Snort18radio")->isChecked());
    QCOMPARE(control<QLineEdit>("syslogportedit")->text(), QStringLiteral("514"));
    QVERIFY(control<QRadioButton>("incchecksumtcpradio")->isChecked());
    QVERIFY(m_window->settings().configapplied);
}

void TestApply::lockedListRefusesApply_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page");
    QTest::newRow("variables") << int(TEditList::variables)
                               << QStringLiteral("Variables wizard: modify the list first") << 21;
    QTest::newRow("output") << int(TEditList::output)
                            << QStringLiteral("Output plugins wizard: modify the list first") << 23;
    QTest::newRow("rule files") << int(TEditList::rulefiles)
                                << QStringLiteral("Ruleset wizard: modify the list first") << 24;
}

void TestApply::lockedListRefusesApply()
{
    QFETCH(int, list);
    QFETCH(QString, message);
    QFETCH(int, page);
    makeValid();
    m_session->snortConfig()->setlocked(TEditList(list), true);
    m_window->enableapply();
    emit m_window->applyclick();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text, message);
    QCOMPARE(m_window->currentPage(), page);
    QVERIFY(control<QToolButton>("applybutton")->isEnabled());
    QVERIFY(!m_window->settings().configapplied);
    QVERIFY(!QFileInfo::exists(treePath()));
    QVERIFY(!QFileInfo::exists(programFolder() + QStringLiteral("quorvane.ini")));
}

void TestApply::unwritableConfigurationFolderWritesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder is a file") << QStringLiteral("file");
    QTest::newRow("folder that takes no files") << QStringLiteral("system");
    QTest::newRow("folder without write permission") << QStringLiteral("permission");
}

void TestApply::unwritableConfigurationFolderWritesNothing()
{
    QFETCH(QString, kind);
    if (kind == QLatin1String("permission") && geteuid() == 0)
        QSKIP("file permissions do not bind root; the system folder covers this");
    makeValid();
    QString conf = path(QStringLiteral("etc/snort.conf"));
    if (kind == QLatin1String("permission"))
        QVERIFY(
            QFile::setPermissions(path(QStringLiteral("etc")), QFile::ReadOwner | QFile::ExeOwner));
    else if (kind == QLatin1String("system"))
        conf = QStringLiteral("/proc/version"); // a file in a folder that no user can add to
    else
        conf = path(QStringLiteral("snort/snort.conf"));
    m_window->settings().Rulefile = conf;
    // Inline mode rewrites the configuration file at every Apply.
    control<QCheckBox>("logginginlinecheck")->setChecked(true);
    const QByteArray before = contents(conf);
    emit m_window->applyclick();
    QFile::setPermissions(path(QStringLiteral("etc")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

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
    QCOMPARE(contents(conf), before);
    QVERIFY(!QFileInfo::exists(treePath()));
    QVERIFY(!QFileInfo::exists(programFolder() + QStringLiteral("quorvane.ini")));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("config/autostart"))));
    QVERIFY(!m_window->settings().configapplied);
    QVERIFY(m_window->settings().Commandline.isEmpty());
}

void TestApply::failingCommitStepIsShown()
{
    makeValid();
    // The program folder's INI file is a folder: the first write of the commit fails.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("quorvane.ini")));
    emit m_window->applyclick();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().kind, MessageBox::Kind::Critical);
    QVERIFY2(MessageBox::shown().first().text.contains(QStringLiteral("quorvane.ini")),
             qPrintable(MessageBox::shown().first().text));
    QVERIFY(errorLines().isEmpty());
    QVERIFY(!QFileInfo::exists(treePath()));
    QVERIFY(!m_window->settings().configapplied);
    QVERIFY(!control<QToolButton>("applybutton")->isEnabled());
}

void TestApply::runningSnortIsStoppedAndStartedAgain()
{
    makeValid();
    QStringList calls;
    m_session->seams().startOrStopSnort = [this, &calls] {
        calls.append(m_window->snortControlCaption() + QLatin1Char(' ') +
                     QString::number(m_session->snortConfig()->wizardchanged()));
        // As the runner does: the caption shows what the button does next.
        m_window->showSnortRunning(m_window->snortControlCaption() != QLatin1String("&Stop Snort"));
    };
    m_window->setSnortrunning(true);
    m_window->showSnortRunning(true);
    m_session->snortConfig()->dowriteconf();
    emit m_window->applyclick();
    QVERIFY2(errorLines().isEmpty(), qPrintable(errorLines().join(QLatin1Char('\n'))));
    // Stopped before the configuration file was written, started after it.
    QCOMPARE(calls,
             QStringList({QStringLiteral("&Stop Snort 1"), QStringLiteral("&Start Snort 0")}));

    calls.clear();
    m_window->setSnortrunning(false);
    emit m_window->applyclick();
    QCOMPARE(calls, QStringList());
}

void TestApply::runTimeReportsAppendToTheList()
{
    m_window->showpanel(1);
    m_window->setEnabled(false);
    m_apply->addconfigerror(QStringLiteral("Snort couldn´t be started!"));
    m_apply->addconfigerror(QStringLiteral("Database is down"));
    QCOMPARE(errorLines(), QStringList({QStringLiteral("|> Snort couldn´t be started!"),
                                        QStringLiteral("|> Database is down")}));
    QVERIFY(m_window->isEnabled());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->currentPage(), 9);
    QCOMPARE(m_window->statusText(1), QStringLiteral("Configuration error"));
}

void TestApply::overviewSummaryFollowsApply()
{
    QCOMPARE(control<QLabel>("soundtypelabel")->text(), QStringLiteral("off"));
    QCOMPARE(control<QLabel>("executelabel")->text(), QStringLiteral("off"));
    QCOMPARE(control<QLabel>("emaillabel")->text(), QStringLiteral("off"));
    makeValid();
    TConsoleSettings &s = m_window->settings();
    s.Soundtype = 2;
    s.AlertExeRun = true;
    s.AlertEXE = QStringLiteral("logger alert");
    emit m_window->applyclick();
    QVERIFY2(errorLines().isEmpty(), qPrintable(errorLines().join(QLatin1Char('\n'))));
    QCOMPARE(control<QLabel>("soundtypelabel")->text(), QStringLiteral("on"));
    QCOMPARE(control<QLabel>("executelabel")->text(), QStringLiteral("on"));
    QCOMPARE(control<QLabel>("emaillabel")->text(), QStringLiteral("off"));
}

void TestApply::copyToClipboard()
{
    makeValid();
    emit m_window->applyclick();
    QGuiApplication::clipboard()->clear();
    control<QPushButton>("copyclipboardbutton")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), m_window->settings().Commandline);
    QVERIFY(!m_window->settings().Commandline.isEmpty());
    QCOMPARE(control<QLineEdit>("snortcommand")->selectedText(), m_window->settings().Commandline);
}

void TestApply::chooseAlertLogFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QStringList>("expectedList");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("applyEnabled");

    const QString old = QStringLiteral("log/alert.ids");
    QTest::newRow("existing file replaces the old entry")
        << QStringLiteral("log/fast.ids") << 0
        << QStringList{QStringLiteral("other.ids"), QStringLiteral("log/fast.ids")} << QString()
        << 1 << true;
    QTest::newRow("a file already listed stays once")
        << QStringLiteral("other.ids") << 0 << QStringList{QStringLiteral("other.ids")} << QString()
        << 1 << true;
    QTest::newRow("missing file is not monitored")
        << QStringLiteral("log/new.ids") << 0 << QStringList{QStringLiteral("other.ids")}
        << QStringLiteral("log/new.ids not found -> this cause an alarm, when Snort is started "
                          "for the first time")
        << 1 << true;
    QTest::newRow("full list") << QStringLiteral("log/fast.ids") << 99 << QStringList()
                               << QStringLiteral("Quorvane will only monitor 100 files.") << 5
                               << false;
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
    const auto full = [this](const QString &name) { return name.isEmpty() ? name : path(name); };
    writeFile(path(QStringLiteral("log/fast.ids")), "");
    writeFile(path(QStringLiteral("other.ids")), "");
    auto *logpath = control<QLineEdit>("directorylogedit");
    logpath->setText(path(QStringLiteral("log/alert.ids")));
    QStringList files = {path(QStringLiteral("other.ids")), path(QStringLiteral("log/alert.ids"))};
    for (int i = 0; i < listed; ++i)
        files.append(path(QStringLiteral("f%1").arg(i)));
    m_window->settings().monitoredFiles = files;
    m_window->showpanel(1);
    // Setting the field text enables Apply by itself; only a full list leaves it as it was.
    const QSignalBlocker blocker(logpath);
    m_window->setApplyEnabled(false);
    FileDialog::setNextFileName(full(chosen));
    m_window->findChild<QToolButton *>(QStringLiteral("setlogdirbutton"))->click();

    QCOMPARE(FileDialog::asked().size(), 1);
    QCOMPARE(FileDialog::asked().first().title, QStringLiteral("Log/Alert file"));
    QCOMPARE(FileDialog::asked().first().dir, path(QStringLiteral("log/alert.ids")));
    QCOMPARE(logpath->text(),
             chosen.isEmpty() ? path(QStringLiteral("log/alert.ids")) : full(chosen));
    if (listed == 0) {
        QStringList expected;
        for (const QString &name : expectedList)
            expected.append(path(name));
        QCOMPARE(m_window->settings().monitoredFiles, expected);
    } else {
        QCOMPARE(m_window->settings().monitoredFiles.size(), 100);
        QVERIFY(
            !m_window->settings().monitoredFiles.contains(path(QStringLiteral("log/alert.ids"))));
    }
    QCOMPARE(MessageBox::shown().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(MessageBox::shown().first().text,
                 message.startsWith(QLatin1String("log/")) ? path(message) : message);
    QCOMPARE(m_window->currentPage(), page);
    QCOMPARE(control<QToolButton>("applybutton")->isEnabled(), applyEnabled);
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
    m_window->findChild<QRadioButton *>(radio)->setChecked(true);
    auto *edit = m_window->findChild<QLineEdit *>(field);
    edit->setText(path(QStringLiteral("log/old")));
    FileDialog::setNextFileName(path(QStringLiteral("viewer")));
    FileDialog::setNextFileName(QString());
    auto *choose = m_window->findChild<QToolButton *>(button);
    choose->click();
    QCOMPARE(FileDialog::asked().size(), 1);
    QCOMPARE(FileDialog::asked().first().title, title);
    QCOMPARE(FileDialog::asked().first().dir, path(QStringLiteral("log")));
    QCOMPARE(edit->text(), path(QStringLiteral("viewer")));
    choose->click();
    QCOMPARE(edit->text(), path(QStringLiteral("viewer")));
}

QTEST_MAIN(TestApply)
#include "tst_apply.moc"
