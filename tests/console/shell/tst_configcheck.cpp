/*
 * Tests checkconfiguration, which turns a TApplyState into the list of problems reported before
 * Apply, and takecheckedvalues, which copies some edited settings even when that check fails.
 * Every case starts from validState, whose fileExists and dirExists callbacks answer from two
 * fixed path sets, so no real file system is consulted. An Edit then switches one feature on or
 * breaks one value. The TSnortConfig lives on each test's stack and the state holds only a pointer
 * to it, so the config must outlive the state, and later changes to it are seen by later checks.
 */
#include "console/base/consolesettings.h"
#include "console/shell/configcheck.h"
#include "console/snortconf/snortconfig.h"

#include <QSet>
#include <QTest>
#include <functional>

using namespace qv;

using Edit = std::function<void(TApplyState &)>;
// Registers the std::function type with Qt's meta-type system so it can be a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(Edit)

// The configuration check of Apply, one row per check, on paths that a set says exist.
class TestConfigCheck : public QObject
{
    Q_OBJECT

private slots:
    void validStatePasses();
    void eachCheckReportsItsMessage_data();
    void eachCheckReportsItsMessage();
    void problemsAreListedInTableOrder();
    void reassemblyWithoutStream4CannotBeReached();
    void alertMailAddressCheckReportsInPlaceAndTidies();
    void failedCheckStillTakesTheCheckedValues();
};

namespace {

// Paths for which the fake fileExists answers true; every path the helper states rely on is listed
// here, and every row that breaks a path uses one outside it.
const QSet<QString> files = {
    QStringLiteral("/usr/sbin/snort"),         QStringLiteral("/etc/snort/snort.conf"),
    QStringLiteral("/etc/snort/report.tpl"),   QStringLiteral("/usr/bin/perl"),
    QStringLiteral("/opt/oink/oinkmaster.pl"), QStringLiteral("/opt/oink/oinkmaster.conf"),
    QStringLiteral("/etc/snort/bpf.filter"),   QStringLiteral("/usr/share/sounds/alarm.wav"),
    QStringLiteral("/usr/lib/autoblock.so"),   QStringLiteral("/var/log/smtp.log"),
};
// The relative "var/log/snort/" is listed on purpose: the row "3 log folder not a full path" shows
// that the log-folder check rejects it even though dirExists answers true. "/var/log/snort/old"
// exists but lies under the log folder, for the rotation subfolder row.
const QSet<QString> dirs = {
    QStringLiteral("/var/log/snort/"),    QStringLiteral("/etc/snort/rules"),
    QStringLiteral("/backup/rules"),      QStringLiteral("/archive"),
    QStringLiteral("/var/log/snort/old"), QStringLiteral("var/log/snort/"),
};

// A state that passes every check: file detection of one file, nothing else switched on.
TApplyState validState(TSnortConfig *config)
{
    TApplyState state;
    state.config = config;
    // The callbacks capture nothing and read the namespace-level sets, so the returned state stays
    // usable after this function returns.
    state.fileExists = [](const QString &path) { return files.contains(path); };
    state.dirExists = [](const QString &path) { return dirs.contains(path); };
    TConsoleSettings &s = state.settings;
    // The folder keeps its trailing slash and the file name is held apart; monitoredFiles holds
    // their join, "/var/log/snort/" + "alert.ids".
    s.logfolder = QStringLiteral("/var/log/snort/");
    s.alertfilename = QStringLiteral("alert.ids");
    s.Snortexeedit = QStringLiteral("/usr/sbin/snort");
    s.Rulefile = QStringLiteral("/etc/snort/snort.conf");
    // Logtodir is the one detection switched on, which keeps check 24 quiet; row 25 then clears
    // monitoredFiles to trip the file-list check.
    s.Logtodir = true;
    s.monitoredFiles = {QStringLiteral("/var/log/snort/alert.ids")};
    return state;
}

// Switches the HTML report on together with database detection and its host, name and user, so the
// report checks and the database checks both pass. The output file "/var/www/report.html" is not
// in files, so only the template has to exist.
void reportOn(TApplyState &state)
{
    TConsoleSettings &s = state.settings;
    s.SQLHTMLDoReport = true;
    s.Logistodb = true;
    s.DBServer = QStringLiteral("127.0.0.1");
    s.DBName = QStringLiteral("snort");
    s.DBUser = QStringLiteral("snort");
    s.SQLReportHTML = QStringLiteral("/var/www/report.html");
    s.SQLReportTemplate = QStringLiteral("/etc/snort/report.tpl");
}

// Interpreter, script and configuration are in files and the rules folder is in dirs. The
// temporary folder "/tmp" is in neither set yet passes, so only its emptiness is checked (row 14).
// Backup stays off, so no backup folder is needed.
void onlineUpdateOn(TApplyState &state)
{
    TConsoleSettings &s = state.settings;
    s.OinkActive = true;
    s.OinkPerl = QStringLiteral("/usr/bin/perl");
    s.Oinkscript = QStringLiteral("/opt/oink/oinkmaster.pl");
    s.Oinkconf = QStringLiteral("/opt/oink/oinkmaster.conf");
    s.Oinkrules = QStringLiteral("/etc/snort/rules");
    state.update.oinktempedit = QStringLiteral("/tmp");
    state.update.oinkurledit = QStringLiteral("http://127.0.0.1/rules.tar.gz");
    state.update.oinkpathedit = QStringLiteral("/bin:/usr/bin");
    state.update.oinkupdateregexpedit = QStringLiteral("\\.rules$");
}

// Minimal database detection that passes checks 26 to 30; the port "3306" lies inside 1..65535.
void databaseOn(TApplyState &state)
{
    TConsoleSettings &s = state.settings;
    s.Logistodb = true;
    s.DBServer = QStringLiteral("127.0.0.1");
    s.DBPort = QStringLiteral("3306");
    s.DBName = QStringLiteral("snort");
    s.DBUser = QStringLiteral("snort");
}

void alertMailOn(TApplyState &state)
{
    TConsoleSettings &s = state.settings;
    s.AlertMail = true;
    // Intervals are in milliseconds, so this is five minutes; row 36 shows that 0 and negative
    // intervals fail.
    s.AlertMailInterval = 5 * 60000;
}

} // namespace

// Each feature helper, applied alone on the valid base, must leave nothing to report, and the
// empty Edit covers the base itself. A fresh state per edit keeps one helper's fields from leaking
// into the next.
void TestConfigCheck::validStatePasses()
{
    TSnortConfig config;
    // Without a classification label the check reports the rule wizard message (row 9), so every
    // passing state needs one.
    config.ruleclassificationlabel = QStringLiteral("classification.config");
    for (const Edit &edit : {Edit([](TApplyState &) {}), Edit(reportOn), Edit(onlineUpdateOn),
                             Edit(databaseOn), Edit(alertMailOn)}) {
        TApplyState state = validState(&config);
        edit(state);
        QCOMPARE(checkconfiguration(state), QStringList());
    }
}

// Gives one row per way a check can fail. Each edit breaks exactly one thing on top of the valid
// state, or on top of a helper when the check runs only with a feature on. The row's message must
// then be the only one reported. Row names begin with the check's number, and a number repeats
// when one check fails in more than one way.
void TestConfigCheck::eachCheckReportsItsMessage_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("message");

    // Messages go through fromUtf8 because some contain a non-ASCII character, as in "doesn´t".
    const auto row = [](const char *name, Edit edit, const char *message) {
        QTest::newRow(name) << edit << QString::fromUtf8(message);
    };
    // Composes two edits into one. base switches a feature on first, then edit breaks a value, so
    // the edit wins wherever both touch the same field. Both functions are captured by value into
    // the new std::function.
    const auto with = [](Edit base, Edit edit) {
        return Edit([base, edit](TApplyState &state) {
            base(state);
            edit(state);
        });
    };

    row(
        "1 log path without file name", [](TApplyState &st) { st.settings.alertfilename.clear(); },
        "Configuration: No alert log file specified");
    row(
        "2 Snort executable missing",
        [](TApplyState &st) { st.settings.Snortexeedit = QStringLiteral("/usr/bin/snort"); },
        "Configuration: Snort executable file not found");
    row(
        "3 log folder missing",
        [](TApplyState &st) { st.settings.logfolder = QStringLiteral("/var/log/nosuch/"); },
        "Configuration: Snort log folder doesn´t exist");
    // This relative path is in dirs, so the row fails only because the path is not absolute, and
    // it gets the same message as a missing folder.
    row(
        "3 log folder not a full path",
        [](TApplyState &st) { st.settings.logfolder = QStringLiteral("var/log/snort/"); },
        "Configuration: Snort log folder doesn´t exist");
    // reportOn sets Logistodb; clearing it afterwards leaves the other report fields valid, so
    // only check 4 fires.
    row("4 report without database detection",
        with(reportOn, [](TApplyState &st) { st.settings.Logistodb = false; }),
        "Configuration: HTML report cannot be generated if SQL alert detection is not activated");
    row("5 report file empty",
        with(reportOn, [](TApplyState &st) { st.settings.SQLReportHTML.clear(); }),
        "Configuration: HTML report file not selected, open setup window");
    row("6 report template missing",
        with(
            reportOn,
            [](TApplyState &st) { st.settings.SQLReportTemplate = QStringLiteral("/nosuch.tpl"); }),
        "Configuration: HTML report template does not exist, open setup window");
    // Switching ExternHTMLRun on with no target set is enough to trip check 7.
    row(
        "7 Explorer URL empty", [](TApplyState &st) { st.settings.ExternHTMLRun = true; },
        "Configuration: External HTML viewer needs a file/URL");
    row(
        "8 configuration file missing",
        [](TApplyState &st) { st.settings.Rulefile = QStringLiteral("/etc/snort.conf"); },
        "Snort options: Configuration file not found (Snort.conf by default)");
    // The label lives in the TSnortConfig that the state points to, not in settings, so the edit
    // goes through st.config.
    row(
        "9 classification file empty",
        [](TApplyState &st) { st.config->ruleclassificationlabel.clear(); },
        "Rule configuration wizard: Set a classification configuration file");
    row("11 Perl missing",
        with(onlineUpdateOn, [](TApplyState &st) { st.settings.OinkPerl.clear(); }),
        "Online update: Perl interpreter not found");
    row("12 Oinkmaster script missing",
        with(onlineUpdateOn,
             [](TApplyState &st) { st.settings.Oinkscript = QStringLiteral("/x.pl"); }),
        "Online update: Oinkmaster perl script not found");
    row("13 Oinkmaster configuration missing",
        with(onlineUpdateOn,
             [](TApplyState &st) { st.settings.Oinkconf = QStringLiteral("/x.conf"); }),
        "Online update: Oinkmaster configuration file not found");
    row("14 temporary folder empty",
        with(onlineUpdateOn, [](TApplyState &st) { st.update.oinktempedit.clear(); }),
        "Online update: Set a temporary folder for downloading and extraction of new rulesets");
    row("15 rules folder missing",
        with(onlineUpdateOn,
             [](TApplyState &st) { st.settings.Oinkrules = QStringLiteral("/etc/snort/norules"); }),
        "Online update: Snort rules folder does not exist");
    row("16 URL empty",
        with(onlineUpdateOn, [](TApplyState &st) { st.update.oinkurledit.clear(); }),
        "Online update: URL not specified");
    row("17 environment path empty",
        with(onlineUpdateOn, [](TApplyState &st) { st.update.oinkpathedit.clear(); }),
        "Online update: Set environment path");
    row("18 file pattern empty",
        with(onlineUpdateOn, [](TApplyState &st) { st.update.oinkupdateregexpedit.clear(); }),
        "Online update: Set regexp of files to update");
    row("19 backup folder missing",
        with(onlineUpdateOn,
             [](TApplyState &st) {
                 // Backup is off in onlineUpdateOn, so the backup folder is checked only once
                 // OinkDoBackup is set.
                 st.settings.OinkDoBackup = true;
                 st.settings.OinkBackup = QStringLiteral("/nosuch");
             }),
        "Online update: Selected backup directory doesn't exist");
    // Two rows with different Version strings get the same message, so the remote syslog server
    // check runs for both versions.
    row(
        "20 syslog server empty on 1.8",
        [](TApplyState &st) {
            st.settings.Version = QStringLiteral("19");
            st.settings.Remotesyslog = true;
        },
        "Options: Remote syslog support is activated, but server IP was not set");
    row(
        "20 syslog server empty on 1.7",
        [](TApplyState &st) {
            st.settings.Version = QStringLiteral("17");
            st.settings.Remotesyslog = true;
        },
        "Options: Remote syslog support is activated, but server IP was not set");
    row(
        "21 filter file missing", [](TApplyState &st) { st.settings.Filterset = true; },
        "Options: Filter activated but file was not found/no filter was specified");
    // "/nosuch" is outside dirs; the message speaks of an unspecified target, but this row shows
    // it also covers a target that does not exist.
    row(
        "22 rotation folder missing",
        [](TApplyState &st) {
            st.settings.Logrotator = true;
            st.settings.Rotatedir = QStringLiteral("/nosuch");
        },
        "Log rotation: Target directory for log rotation was not specified");
    // This folder exists in dirs, so only the subfolder check fires: the folder starts with the
    // log folder "/var/log/snort/".
    row(
        "23 rotation below the log folder",
        [](TApplyState &st) {
            st.settings.Logrotator = true;
            st.settings.Rotatedir = QStringLiteral("/var/log/snort/old");
        },
        "Log rotation: Select a folder, which is not a subfolder of your log folder or check that "
        "you really selected a file in Logs/Alerts");
    row(
        "24 no detection", [](TApplyState &st) { st.settings.Logtodir = false; },
        "Alert detection: No alert detection selected!");
    row(
        "25 no monitored files", [](TApplyState &st) { st.settings.monitoredFiles.clear(); },
        "Alert detection: Files not specified for alert detection");
    row("26 database host empty",
        with(databaseOn, [](TApplyState &st) { st.settings.DBServer.clear(); }),
        "Alert detection: Database host not specified");
    // A port that is not a number and a port outside 1..65535 give different messages; 0 and 70000
    // lie below and above that range.
    row("27 port not a number",
        with(databaseOn, [](TApplyState &st) { st.settings.DBPort = QStringLiteral("33a"); }),
        "Alert detection: Port is not valid");
    row("28 port 0",
        with(databaseOn, [](TApplyState &st) { st.settings.DBPort = QStringLiteral("0"); }),
        "Alert detection: Database port is invalid");
    row("28 port 70000",
        with(databaseOn, [](TApplyState &st) { st.settings.DBPort = QStringLiteral("70000"); }),
        "Alert detection: Database port is invalid");
    row("29 database name empty",
        with(databaseOn, [](TApplyState &st) { st.settings.DBName.clear(); }),
        "Alert detection: Database name not specified");
    row("30 database user empty",
        with(databaseOn, [](TApplyState &st) { st.settings.DBUser.clear(); }),
        "Alert detection: Database username not specified");
    // A Soundtype of 1 with a sound file outside files trips check 31; validState leaves Soundtype
    // at its default, where no file is asked for.
    row(
        "31 sound file missing",
        [](TApplyState &st) {
            st.settings.Soundtype = 1;
            st.settings.AlarmWAV = QStringLiteral("/nosuch.wav");
        },
        "Alert notification: Alarm sound is on, but no soundfile is specified");
    row(
        "32 alert program empty", [](TApplyState &st) { st.settings.AlertExeRun = true; },
        "Alert notification: Starting executable is selected, but no program is specified");
    row(
        "33 AutoBlock plugin missing",
        [](TApplyState &st) {
            st.settings.AutoBlock = true;
            st.settings.Firewallplugin = QStringLiteral("/nosuch.so");
        },
        "Alert notification: AutoBlock plugin file not found");
    // databaseOn keeps a detection on once Logtodir is cleared, so check 24 stays quiet and only
    // AutoBlock's need for file detection is reported.
    row("34 AutoBlock without file detection",
        with(databaseOn,
             [](TApplyState &st) {
                 st.settings.Logtodir = false;
                 st.settings.AutoBlock = true;
             }),
        "Alert notification: Quorvane AutoBlock needs log file alert detection activated");
    row("35 SMTP log missing",
        with(alertMailOn,
             [](TApplyState &st) {
                 st.settings.SMTPlogging = true;
                 st.settings.SMTPlogfile = QStringLiteral("/nosuch.log");
             }),
        "AlertMail: SMTP logging enabled, log file could not be created");
    row("36 interval 0",
        with(alertMailOn, [](TApplyState &st) { st.settings.AlertMailInterval = 0; }),
        "AlertMail: Set a correct/smaller interval time");
    row("36 interval negative",
        with(alertMailOn, [](TApplyState &st) { st.settings.AlertMailInterval = -60000; }),
        "AlertMail: Set a correct/smaller interval time");
    // The address check is a callback held in the state. This one always reports, which shows that
    // whatever it reports is added to the list unchanged.
    row("37 address check",
        with(alertMailOn,
             [](TApplyState &st) {
                 st.checkalertmailsettings = [](TConsoleSettings &,
                                                const TApplyState::Report &report) {
                     report(QStringLiteral("AlertMail: SMTP server not specified"));
                 };
             }),
        "AlertMail: SMTP server not specified");
    // alertMailOn leaves Logistodb off, so asking for database queries trips check 38.
    row("38 queries without database detection",
        with(alertMailOn, [](TApplyState &st) { st.settings.AlertDBQuery = true; }),
        "AlertMail: Activate database alert detection to use database queries in AlertMail");
    // Addlast with the line count left as validState gives it trips check 39.
    row("39 zero lines", with(alertMailOn, [](TApplyState &st) { st.settings.Addlast = true; }),
        "AlertMail: Choose a higher number of lines than 0 to add");
}

// Every row starts from a fresh config and a fresh valid state, and the result must equal the
// single expected message, so a row that also tripped another check would fail.
void TestConfigCheck::eachCheckReportsItsMessage()
{
    QFETCH(Edit, edit);
    QFETCH(QString, message);
    TSnortConfig config;
    config.ruleclassificationlabel = QStringLiteral("classification.config");
    TApplyState state = validState(&config);
    edit(state);
    QCOMPARE(checkconfiguration(state), QStringList{message});
}

void TestConfigCheck::problemsAreListedInTableOrder()
{
    // The config gets no classification label here, which is why the rule wizard message is
    // expected second.
    TSnortConfig config;
    TApplyState state = validState(&config);
    // Set in another order than the table's.
    state.settings.AlertMail = true;
    state.settings.AlertMailInterval = 0;
    state.settings.Filterset = true;
    state.settings.alertfilename.clear();
    // A missing target that merely shares the log folder's beginning trips both rotation checks.
    state.settings.Logrotator = true;
    state.settings.Rotatedir = QStringLiteral("/var/log/snort2");
    const QStringList expected = {
        QStringLiteral("Configuration: No alert log file specified"),
        QStringLiteral("Rule configuration wizard: Set a classification configuration file"),
        QStringLiteral("Options: Filter activated but file was not found/no filter was specified"),
        QStringLiteral("Log rotation: Target directory for log rotation was not specified"),
        QStringLiteral("Log rotation: Select a folder, which is not a subfolder of your log folder "
                       "or check that you really selected a file in Logs/Alerts"),
        QStringLiteral("AlertMail: Set a correct/smaller interval time"),
    };
    QCOMPARE(checkconfiguration(state), expected);
}

void TestConfigCheck::reassemblyWithoutStream4CannotBeReached()
{
    // The model keeps the reassembly directive off whenever stream4 is off, so the check that
    // guards against that state stays quiet in every state the model can reach.
    TSnortConfig config;
    config.ruleclassificationlabel = QStringLiteral("classification.config");
    // setenabled refuses stream4_reassemble while stream4 is off and returns false; once stream4
    // is on, the same call succeeds.
    QVERIFY(!config.setenabled(TPreprocessor::stream4_reassemble, true));
    QVERIFY(config.setenabled(TPreprocessor::stream4, true));
    QVERIFY(config.setenabled(TPreprocessor::stream4_reassemble, true));
    // The state holds a pointer to config, so turning stream4 off below is seen by the next check
    // without building a new state.
    TApplyState state = validState(&config);
    QCOMPARE(checkconfiguration(state), QStringList());
    // Turning stream4 off also clears stream4_reassemble, as the next line verifies.
    config.setenabled(TPreprocessor::stream4, false);
    QVERIFY(!config.isenabled(TPreprocessor::stream4_reassemble));
    QCOMPARE(checkconfiguration(state), QStringList());
}

// The address callback gets the state's own settings by non-const reference, so its trimming of
// Recipients stays in state.settings after the check. Its message lands between the interval
// message and the line-count message, at the place the address check holds in the order.
void TestConfigCheck::alertMailAddressCheckReportsInPlaceAndTidies()
{
    TSnortConfig config;
    config.ruleclassificationlabel = QStringLiteral("classification.config");
    TApplyState state = validState(&config);
    alertMailOn(state);
    state.settings.AlertMailInterval = 0;
    state.settings.Addlast = true;
    state.settings.Recipients = QStringLiteral("a@b.c;;");
    state.checkalertmailsettings = [](TConsoleSettings &s, const TApplyState::Report &report) {
        while (s.Recipients.endsWith(QLatin1Char(';')))
            s.Recipients.chop(1);
        report(QStringLiteral("AlertMail: x is an invalid e-mail address"));
    };
    const QStringList expected = {
        QStringLiteral("AlertMail: Set a correct/smaller interval time"),
        QStringLiteral("AlertMail: x is an invalid e-mail address"),
        QStringLiteral("AlertMail: Choose a higher number of lines than 0 to add"),
    };
    QCOMPARE(checkconfiguration(state), expected);
    QCOMPARE(state.settings.Recipients, QStringLiteral("a@b.c"));

    // AlertMail off: the address check does not run at all.
    state.settings.AlertMail = false;
    state.settings.Recipients = QStringLiteral("a@b.c;");
    // With AlertMail off, the interval and line-count problems vanish too, so those checks run
    // only when AlertMail is on.
    QCOMPARE(checkconfiguration(state), QStringList());
    QCOMPARE(state.settings.Recipients, QStringLiteral("a@b.c;"));
}

// takecheckedvalues copies a fixed set of fields from edited to applied. The test lists the fields
// it must copy and two that it must leave at their defaults.
void TestConfigCheck::failedCheckStillTakesTheCheckedValues()
{
    TConsoleSettings edited;
    edited.Version = QStringLiteral("17");
    edited.Snortexeedit = QStringLiteral("/s");
    edited.Homenetedit = QStringLiteral("10.0.0.0/8");
    edited.Remotesyslog = true;
    edited.Syslogip = QStringLiteral("10.0.0.5");
    edited.Logistodb = true;
    edited.alertfilename = QStringLiteral("a.ids");
    edited.AlertMail = true;
    edited.DBServer = QStringLiteral("db");
    // applied starts default-constructed, so the false and the empty string expected below are its
    // initial values.
    TConsoleSettings applied;
    takecheckedvalues(edited, applied);
    QCOMPARE(applied.Version, edited.Version);
    QCOMPARE(applied.Snortexeedit, edited.Snortexeedit);
    QCOMPARE(applied.Homenetedit, edited.Homenetedit);
    QCOMPARE(applied.Remotesyslog, true);
    QCOMPARE(applied.Syslogip, edited.Syslogip);
    QCOMPARE(applied.Logistodb, true);
    QCOMPARE(applied.alertfilename, edited.alertfilename);
    // Values taken only by a successful Apply stay as they were.
    QCOMPARE(applied.AlertMail, false);
    QCOMPARE(applied.DBServer, QString());
}

// Runs without a GUI application; the moc include supplies the meta-object code for the class
// declared in this file.
QTEST_GUILESS_MAIN(TestConfigCheck)
#include "tst_configcheck.moc"
