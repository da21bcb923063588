/*
 * Drives TApplyConfig::applyconfig against a fresh temporary folder for each test. Most tests
 * replace its outside actions (the seams) with lambdas that append a name to m_steps, so order and
 * presence can be compared as plain string lists. Naming a step in m_failAt makes that seam fail,
 * which shows where Apply stops and what it has already written. Failed checks report through
 * TConfigErrors before anything is touched. The TConsoleSettings passed as the committed copy is
 * then inspected for the values Apply normalises. Tests that skip recordSeams leave the seams as
 * TApplyConfig sets them.
 */
#include "common/platform/inifile.h"
#include "console/shell/applyconfig.h"
#include "console/shell/configerrors.h"
#include "console/snortconf/snortconfig.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qv;

// The commit steps of Apply, in order, on a temporary program folder with every outside step
// recorded.
class TestApplyConfig : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so each test gets its own folder, configuration model, error list
    // and TApplyConfig.
    void init();

    void failedCheckWritesNothing();
    void stepsRunInOrder();
    void notRunningSnortIsNeitherStoppedNorStarted();
    void committedValues_data();
    void committedValues();
    void version17KeepsServiceMode();
    void iniSuffixKeepsTheRestOfTheFile();
    void autostartEntryFollowsTheBox();
    void failingStepEndsApplyThere_data();
    void failingStepEndsApplyThere();
    void failedConfigurationWriteKeepsTheChangeMark();
    void unwritableTargetRefusedBeforeAnyWrite();
    void unwritableSettingsFileRefusedBeforeAnyWrite();
    void activityEntryNeedsBothSwitches_data();
    void activityEntryNeedsBothSwitches();

private:
    TApplyState validState();
    void recordSeams(bool running = true);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TSnortConfig> m_config;
    std::unique_ptr<TConfigErrors> m_errors;
    std::unique_ptr<TApplyConfig> m_apply;
    // Names of the seams in the order they were called, some with their arguments appended.
    QStringList m_steps;
    // Name of the one step that should fail. Empty means every step succeeds.
    QString m_failAt;
};

void TestApplyConfig::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Redirecting the XDG config folder into the temporary folder keeps autostart entries there;
    // autostartEntryFollowsTheBox looks for them under config/autostart.
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("log")));
    // Empty files that make the program and rule file paths in validState exist on disk.
    for (const char *name : {"snort", "snort.conf"}) {
        QFile file(m_dir->filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    m_config = std::make_unique<TSnortConfig>();
    m_config->ruleclassificationlabel = QStringLiteral("classification.config");
    m_errors = std::make_unique<TConfigErrors>();
    // Context holds the folder with a trailing slash, the program path that later appears inside
    // the autostart entry, and a list holding registry.reg.
    m_apply = std::make_unique<TApplyConfig>(
        m_errors.get(), TApplyConfig::Context{m_dir->path() + QLatin1Char('/'),
                                              m_dir->filePath(QStringLiteral("quorvane")),
                                              {m_dir->filePath(QStringLiteral("registry.reg"))}});
    m_steps.clear();
    m_failAt.clear();
}

// Builds a state that passes every check. Tests change single fields from here to reach one case.
TApplyState TestApplyConfig::validState()
{
    TApplyState state;
    state.config = m_config.get();
    // The suffix "Two" becomes both the RegistrySuffix INI value and part of the autostart file
    // name quorvaneTwo.desktop.
    state.registrysuffix = QStringLiteral("Two");
    TConsoleSettings &s = state.settings;
    s.Snortexeedit = m_dir->filePath(QStringLiteral("snort"));
    s.Rulefile = m_dir->filePath(QStringLiteral("snort.conf"));
    s.logfolder = m_dir->filePath(QStringLiteral("log")) + QLatin1Char('/');
    s.alertfilename = QStringLiteral("alert.ids");
    // The one monitored file is the alert log, which shows up as "monitored 1" in the step list.
    s.monitoredFiles = {s.logfolder + s.alertfilename};
    s.Interface = QStringLiteral("eth0");
    return state;
}

void TestApplyConfig::recordSeams(bool running)
{
    TApplyConfig::Seams &seams = m_apply->seams();
    // Shared by the seams that can fail: records the name, then fails with "<name> failed" when it
    // matches m_failAt.
    const auto step = [this](const QString &name, QString *error) {
        m_steps.append(name);
        if (name == m_failAt) {
            *error = name + QStringLiteral(" failed");
            return false;
        }
        return true;
    };
    seams.setregistrysuffix = [this](const QString &s) {
        m_steps.append(QStringLiteral("suffix ") + s);
    };
    seams.snortrunning = [this, running] {
        m_steps.append(QStringLiteral("running?"));
        return running;
    };
    seams.rotationschedule = [this](const TConsoleSettings &) {
        m_steps.append(QStringLiteral("rotation schedule"));
        // A fixed, recognisable schedule value, so stepsRunInOrder can find it copied into
        // applied.Nextrotate.
        return 45000.5;
    };
    seams.mailtimer = [this](qint32 ms, bool on) {
        m_steps.append(QStringLiteral("mail timer %1 %2").arg(ms).arg(on));
    };
    seams.savealertmailtemplate = [step](QString *e) {
        return step(QStringLiteral("alertmail.ids"), e);
    };
    seams.writeoinkmasterconf = [step](const TConsoleSettings &, QString *e) {
        return step(QStringLiteral("oinkmaster.conf"), e);
    };
    seams.updatetimerinterval = [this](qint32 ms) {
        m_steps.append(QStringLiteral("update timer %1").arg(ms));
    };
    seams.monitoredfiles = [this](const QStringList &f) {
        m_steps.append(QStringLiteral("monitored %1").arg(f.size()));
    };
    seams.databaseconnection = [this](const QString &host, const QString &port, const QString &,
                                      const QString &, const QString &) {
        m_steps.append(QStringLiteral("database %1:%2").arg(host, port));
    };
    seams.overviewlabels = [this](bool exe, bool sound, bool mail) {
        m_steps.append(QStringLiteral("labels %1%2%3").arg(exe).arg(sound).arg(mail));
    };
    seams.showcommandline = [this](const QString &) {
        m_steps.append(QStringLiteral("command line"));
    };
    // Fails without recording when the settings handed in are not yet marked configapplied, so a
    // successful Apply must set that mark before writing the settings.
    seams.writesettings = [step](const TConsoleSettings &s, QString *e) {
        return s.configapplied && step(QStringLiteral("settings"), e);
    };
    seams.installservice = [step](const TConsoleSettings &, QString *e) {
        return step(QStringLiteral("install service"), e);
    };
    seams.serviceautostart = [this] { m_steps.append(QStringLiteral("service autostart")); };
    seams.stopsnort = [this] { m_steps.append(QStringLiteral("stop")); };
    seams.startsnort = [this] { m_steps.append(QStringLiteral("start")); };
    // Records only when the wizard change mark is already cleared. Because stepsRunInOrder expects
    // "snort.conf" after dowriteconf, the mark must be cleared before the save runs.
    seams.saveconf = [this, step](const TConsoleSettings &, QString *e) {
        return !m_config->wizardchanged() && step(QStringLiteral("snort.conf"), e);
    };
    seams.armtimers = [this](bool rotation, bool update) {
        m_steps.append(QStringLiteral("timers %1 %2").arg(rotation).arg(update));
    };
    seams.addactivity = [this](const QString &event, const QString &details) {
        m_steps.append(event + QStringLiteral(": ") + details);
    };
}

void TestApplyConfig::failedCheckWritesNothing()
{
    recordSeams();
    TApplyState state = validState();
    state.settings.alertfilename.clear();
    // Filterset with no filter named, plus the emptied alert file name, should produce exactly the
    // two lines checked below.
    state.settings.Filterset = true;
    // Sets the change mark that a failed check must leave set.
    m_config->dowriteconf();
    QSignalSpy reported(m_errors.get(), &TConfigErrors::reported);
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::checkfailed);
    QCOMPARE(reported.size(), 2);
    QCOMPARE(m_errors->lines(),
             QStringList({QStringLiteral("|> Configuration: No alert log file specified"),
                          QStringLiteral("|> Options: Filter activated but file was not "
                                         "found/no filter was specified")}));
    QCOMPARE(m_steps, QStringList());
    QVERIFY(!QFileInfo::exists(m_apply->inifilepath()));
    QVERIFY(m_config->wizardchanged());
    QVERIFY(!applied.configapplied);
    // The committed copy already holds the interface even though the check failed, but no command
    // line was built.
    QCOMPARE(applied.Interface, QStringLiteral("eth0"));
    QCOMPARE(applied.Commandline, QString());

    // The next Apply starts with an empty list.
    state = validState();
    // A second, valid Apply must clear the lines and the error flag left by the failed one.
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::applied);
    QCOMPARE(m_errors->lines(), QStringList());
    QVERIFY(!m_errors->errorseen());
}

void TestApplyConfig::stepsRunInOrder()
{
    recordSeams();
    TApplyState state = validState();
    // Snortservice makes the service install step run, and dowriteconf below makes the
    // configuration save run.
    state.settings.Snortservice = true;
    state.settings.AlertMail = true;
    state.settings.AlertMailInterval = 120000;
    state.settings.Logrotator = false;
    state.settings.OinkActive = false;
    state.settings.OinkInterval = 15;
    state.settings.Oinkconf = m_dir->filePath(QStringLiteral("oinkmaster.conf"));
    state.settings.ActivityLog = true;
    state.settings.ActLogScript = true;
    state.settings.AlertExeRun = true;
    state.settings.AlertEXE = QStringLiteral("notify-send alert");
    state.settings.Soundtype = 2;
    m_config->dowriteconf();
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::applied);
    // The suffix is written first and snort.conf is saved only between stop and start. "update
    // timer 900000" is OinkInterval 15 × 60000 ms. "labels 111" comes from AlertExeRun, Soundtype
    // 2 and AlertMail. "database :3306" is the empty host with its port stored as 3306, and
    // "timers 0 0" follows Logrotator and OinkActive being off.
    const QStringList expected = {
        QStringLiteral("suffix Two"),
        QStringLiteral("running?"),
        QStringLiteral("rotation schedule"),
        QStringLiteral("mail timer 120000 1"),
        QStringLiteral("alertmail.ids"),
        QStringLiteral("oinkmaster.conf"),
        QStringLiteral("update timer 900000"),
        QStringLiteral("monitored 1"),
        QStringLiteral("database :3306"),
        QStringLiteral("labels 111"),
        QStringLiteral("command line"),
        QStringLiteral("settings"),
        QStringLiteral("install service"),
        QStringLiteral("service autostart"),
        QStringLiteral("stop"),
        QStringLiteral("snort.conf"),
        QStringLiteral("start"),
        QStringLiteral("timers 0 0"),
        QStringLiteral("Configuration update: New configuration was applied"),
    };
    QCOMPARE(m_steps, expected);
    QVERIFY(!m_config->wizardchanged());
    QVERIFY(applied.configapplied);
    QCOMPARE(applied.Nextrotate, 45000.5);
    // Program, rule file and log folder are quoted, and the log folder loses the trailing slash it
    // has in settings.
    QCOMPARE(applied.Commandline, QStringLiteral("\"%1\" -c \"%2\" -l \"%3\" -i eth0")
                                      .arg(state.settings.Snortexeedit, state.settings.Rulefile,
                                           m_dir->filePath(QStringLiteral("log"))));
    QCOMPARE(IniFile::readProfileString(m_apply->inifilepath(), QStringLiteral("Quorvane"),
                                        QStringLiteral("RegistrySuffix")),
             QStringLiteral("Two"));
}

void TestApplyConfig::notRunningSnortIsNeitherStoppedNorStarted()
{
    // With the service check returning false, Apply must neither stop nor start anything.
    recordSeams(false);
    TApplyState state = validState();
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::applied);
    QVERIFY(!m_steps.contains(QStringLiteral("stop")));
    QVERIFY(!m_steps.contains(QStringLiteral("start")));
    // Neither changed by a wizard nor inline: the configuration file is left alone.
    QVERIFY(!m_steps.contains(QStringLiteral("snort.conf")));
    // Snortservice stays false in validState, so no service is installed, but the autostart seam
    // still runs.
    QVERIFY(!m_steps.contains(QStringLiteral("install service")));
    QVERIFY(m_steps.contains(QStringLiteral("service autostart")));
}

using Edit = std::function<void(TConsoleSettings &)>;
using Verify = std::function<bool(const TConsoleSettings &)>;

void TestApplyConfig::committedValues_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Verify>("verify");
    // Each row edits the settings before Apply and checks one value in the committed copy. Rows
    // pair a default or clamp with a case where the value is kept.
    QTest::newRow("empty port stored as 3306")
        << Edit([](TConsoleSettings &) {})
        << Verify([](const TConsoleSettings &s) { return s.DBPort == QLatin1String("3306"); });
    QTest::newRow("port kept") << Edit([](TConsoleSettings &s) {
        s.DBPort = QStringLiteral("3307");
    }) << Verify([](const TConsoleSettings &s) { return s.DBPort == QLatin1String("3307"); });
    QTest::newRow("purge limit 0 stored as 2")
        << Edit([](TConsoleSettings &s) { s.ActPurgeLimit = 0; })
        << Verify([](const TConsoleSettings &s) { return s.ActPurgeLimit == 2; });
    QTest::newRow("purge limit kept")
        << Edit([](TConsoleSettings &s) { s.ActPurgeLimit = 500; })
        << Verify([](const TConsoleSettings &s) { return s.ActPurgeLimit == 500; });
    QTest::newRow("line count absolute")
        << Edit([](TConsoleSettings &s) { s.Addlastcount = -20; })
        << Verify([](const TConsoleSettings &s) { return s.Addlastcount == 20; });
    QTest::newRow("database output always 0")
        << Edit([](TConsoleSettings &s) { s.AlertDBOutput = 3; })
        << Verify([](const TConsoleSettings &s) { return s.AlertDBOutput == 0; });
    QTest::newRow("AlertMail off keeps the mail fields") << Edit([](TConsoleSettings &s) {
        s.SMTPserver = QStringLiteral("127.0.0.1");
        s.Sender = QStringLiteral("ids@example.org");
        s.Recipients = QStringLiteral("a@example.org");
    }) << Verify([](const TConsoleSettings &s) {
        return !s.AlertMail && s.SMTPserver == QLatin1String("127.0.0.1") &&
               s.Sender == QLatin1String("ids@example.org") &&
               s.Recipients == QLatin1String("a@example.org");
    });
    QTest::newRow("file detection off keeps the monitored files") << Edit([](TConsoleSettings &s) {
        s.Logtodir = false;
        s.Logistodb = true;
        s.DBServer = s.DBName = s.DBUser = QStringLiteral("x");
    }) << Verify([](const TConsoleSettings &s) { return s.monitoredFiles.size() == 1; });
    QTest::newRow("last rotation and update stamp untouched") << Edit([](TConsoleSettings &s) {
        s.Lastrotate = 1.0;
        s.OinkLastModified = QStringLiteral("edited");
    }) << Verify([](const TConsoleSettings &s) {
        // These two come from the committed copy prepared in committedValues, not from the edited
        // settings.
        return s.Lastrotate == 7.0 && s.OinkLastModified == QLatin1String("stamp");
    });
}

void TestApplyConfig::committedValues()
{
    QFETCH(Edit, edit);
    QFETCH(Verify, verify);
    TApplyState state = validState();
    edit(state.settings);
    TConsoleSettings applied;
    // Pre-filled so the last row can prove Apply leaves these fields alone.
    applied.Lastrotate = 7.0;
    applied.OinkLastModified = QStringLiteral("stamp");
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::applied);
    QVERIFY(verify(applied));
}

void TestApplyConfig::version17KeepsServiceMode()
{
    // With Version 17 the committed copy keeps its stored service mode whichever value the edit
    // asks for. The Version 19 case below shows the edit being taken.
    for (const bool stored : {false, true}) {
        TApplyState state = validState();
        state.settings.Version = QStringLiteral("17");
        state.settings.Snortservice = !stored;
        TConsoleSettings applied;
        applied.Snortservice = stored;
        QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::applied);
        QCOMPARE(applied.Snortservice, stored);
    }
    TApplyState state = validState();
    state.settings.Version = QStringLiteral("19");
    state.settings.Snortservice = true;
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::applied);
    QVERIFY(applied.Snortservice);
}

void TestApplyConfig::iniSuffixKeepsTheRestOfTheFile()
{
    QFile file(m_apply->inifilepath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // CRLF lines, a comment and a second key must all come back byte for byte, with only the
    // RegistrySuffix value changed.
    file.write("; kept\r\n[Quorvane]\r\nRegistrySuffix=Old\r\nOther=1\r\n");
    file.close();
    TApplyState state = validState();
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::applied);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("; kept\r\n[Quorvane]\r\nRegistrySuffix=Two\r\nOther=1\r\n"));
}

void TestApplyConfig::autostartEntryFollowsTheBox()
{
    // Named with the registry suffix, under the redirected XDG config folder.
    const QString entry = m_dir->filePath(QStringLiteral("config/autostart/quorvaneTwo.desktop"));
    TApplyState state = validState();
    state.settings.Quorvanestart = true;
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::applied);
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(
        file.readAll().contains(QFile::encodeName(m_dir->filePath(QStringLiteral("quorvane")))));
    file.close();
    state.settings.Quorvanestart = false;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::applied);
    // Unticking the box on a later Apply removes the entry again.
    QVERIFY(!QFileInfo::exists(entry));
}

void TestApplyConfig::failingStepEndsApplyThere_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("lastStep");
    QTest::newRow("message template")
        << QStringLiteral("alertmail.ids") << QStringLiteral("alertmail.ids");
    QTest::newRow("Oinkmaster configuration")
        << QStringLiteral("oinkmaster.conf") << QStringLiteral("oinkmaster.conf");
    QTest::newRow("settings") << QStringLiteral("settings") << QStringLiteral("settings");
    QTest::newRow("service") << QStringLiteral("install service")
                             << QStringLiteral("install service");
    QTest::newRow("configuration file")
        << QStringLiteral("snort.conf") << QStringLiteral("snort.conf");
}

void TestApplyConfig::failingStepEndsApplyThere()
{
    QFETCH(QString, step);
    QFETCH(QString, lastStep);
    recordSeams();
    m_failAt = step;
    TApplyState state = validState();
    // Both switches are needed so the service install and configuration save steps are reached and
    // can be made to fail.
    state.settings.Snortservice = true;
    m_config->dowriteconf();
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::failed);
    // A failed seam's text goes to error() and not to the TConfigErrors list, which must stay
    // empty.
    QCOMPARE(m_apply->error(), step + QStringLiteral(" failed"));
    QCOMPARE(m_steps.last(), lastStep);
    QVERIFY(!m_steps.contains(QStringLiteral("start")));
    QVERIFY(m_errors->lines().isEmpty());
    // The INI suffix was written first and stays written.
    QVERIFY(QFileInfo::exists(m_apply->inifilepath()));
}

void TestApplyConfig::failedConfigurationWriteKeepsTheChangeMark()
{
    recordSeams();
    m_failAt = QStringLiteral("snort.conf");
    TApplyState state = validState();
    m_config->dowriteconf();
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::failed);
    // The stop ran before the failed write; the model still has to reach the file.
    QVERIFY(m_steps.contains(QStringLiteral("stop")));
    QVERIFY(m_config->wizardchanged());
}

void TestApplyConfig::unwritableTargetRefusedBeforeAnyWrite()
{
    recordSeams();
    // A configuration file whose folder is a regular file: no user can create files there.
    QFile blocker(m_dir->filePath(QStringLiteral("etc")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TApplyState state = validState();
    state.settings.Rulefile = m_dir->filePath(QStringLiteral("etc/snort.conf"));
    // Existence is forced true so the test reaches the writability check rather than a
    // missing-file check.
    state.fileExists = [](const QString &) { return true; };
    // Inline configuration makes the rule file a target Apply must write, so its blocked folder is
    // checked up front.
    state.settings.Inlineconfig = true;
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::failed);
    // The message must start with the blocked path, and no seam ran, not even the suffix step.
    QVERIFY2(m_apply->error().startsWith(state.settings.Rulefile), qPrintable(m_apply->error()));
    QCOMPARE(m_steps, QStringList());
    QVERIFY(!QFileInfo::exists(m_apply->inifilepath()));
    QVERIFY(!applied.configapplied);
}

void TestApplyConfig::unwritableSettingsFileRefusedBeforeAnyWrite()
{
    recordSeams();
    QFile blocker(m_dir->filePath(QStringLiteral("tree")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Adds a written file whose folder is a regular file. Apply must refuse before the INI or any
    // seam is written.
    m_apply->addwrittenfile(m_dir->filePath(QStringLiteral("tree/registry.reg")));
    TApplyState state = validState();
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::failed);
    QVERIFY2(m_apply->error().contains(QStringLiteral("registry.reg")),
             qPrintable(m_apply->error()));
    QCOMPARE(m_steps, QStringList());
    QVERIFY(!QFileInfo::exists(m_apply->inifilepath()));
}

void TestApplyConfig::activityEntryNeedsBothSwitches_data()
{
    QTest::addColumn<bool>("activityLog");
    QTest::addColumn<bool>("script");
    QTest::newRow("both") << true << true;
    QTest::newRow("log off") << false << true;
    QTest::newRow("kind off") << true << false;
}

void TestApplyConfig::activityEntryNeedsBothSwitches()
{
    QFETCH(bool, activityLog);
    QFETCH(bool, script);
    recordSeams();
    TApplyState state = validState();
    state.settings.ActivityLog = activityLog;
    state.settings.ActLogScript = script;
    TConsoleSettings applied;
    QCOMPARE(m_apply->applyconfig(state, applied), TApplyConfig::Result::applied);
    // The activity entry is the last step only when both the activity log and its script switch
    // are on. In the other rows some other step is last.
    QCOMPARE(m_steps.last() == QLatin1String("Configuration update: New configuration was applied"),
             activityLog && script);
}

QTEST_GUILESS_MAIN(TestApplyConfig)
#include "tst_applyconfig.moc"
