/*
 * Tests RuleUpdate, which on each timer tick asks the rule site for its Last-Modified stamp and,
 * when the stamp is new, runs the Oinkscript under OinkPerl to replace the rule files, checks the
 * result and reports through hooks. Rig builds the setting for each test: a simulated snort setup,
 * a temporary folder holding the rules, the script's config and a site folder, a local HTTP server
 * giving the stamp, and hooks that record each call into lists. The script reads the control file
 * named by OINKSIM_CONTROL for its source folder, the file to write its arguments to, and extra
 * behaviour such as an exit code, a hang or a linger. LastModifiedCheck is also tested alone
 * against servers that stall, fail or send oversized headers.
 */
#include "console/maintenance/lastmodifiedcheck.h"
#include "console/maintenance/ruleupdate.h"
#include "support/localhttpserver.h"
#include "support/snortsimsetup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

namespace {

// Two different stamps: changing the served header from stamp1 to stamp2 is what makes a later
// tick update again.
const QByteArray stamp1 = "Tue, 15 Dec 2026 10:00:00 GMT";
const QByteArray stamp2 = "Wed, 16 Dec 2026 10:00:00 GMT";

// Creates the missing parent folders first; true only when the file opened and every byte was
// written.
bool writefile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives an empty array when the file cannot be opened, so a missing rules file compares as empty.
QByteArray readfile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds one rule line; extra goes between msg and sid, so rule(3, "three") gives alert tcp any
// any -> any 80 (msg:"three"; sid:3; rev:1;) followed by a newline.
QByteArray rule(int sid, const QByteArray &msg, const QByteArray &extra = QByteArray())
{
    return "alert tcp any any -> any 80 (msg:\"" + msg + "\"; " + extra +
           "sid:" + QByteArray::number(sid) + "; rev:1;)\n";
}

// Snort with its rules folder, the rule site, Oinkmaster's stand-in and what the rule site
// "serves" (the source folder the stand-in copies from).
struct Rig
{
    SnortSimSetup snort;
    QTemporaryDir dir;
    LocalHttpServer server;
    TConsoleSettings settings;
    // Declared after settings, so settings is already built when its address is handed over.
    RuleUpdate update{&settings};
    QStringList errors;
    QStringList activity;
    QStringList snortcalls;
    QString stored;
    // Returned by the snortrunning hook; true by default, so a full install expects a stop and
    // then a start.
    bool snortrunning = true;

    Rig()
    {
        snort.applyTo(settings);
        settings.ActLogOnlineupdate = true;
        settings.OinkPerl = QStandardPaths::findExecutable(QStringLiteral("perl"));
        settings.Oinkscript = QStringLiteral(QV_OINKSIM_PATH);
        settings.Oinkrules = dir.filePath(QStringLiteral("rules"));
        settings.Oinkconf = dir.filePath(QStringLiteral("oinkmaster.conf"));
        // The config disables sid 3, so after an update that rule comes back commented out with a
        // leading #.
        writefile(settings.Oinkconf, "url = x\ndisablesid 3\n");
        writefile(settings.Oinkrules + QStringLiteral("/web.rules"),
                  rule(1, "one") + rule(2, "two") + rule(3, "three"));
        snort.writeConf("var RULE_PATH " + QFile::encodeName(settings.Oinkrules) +
                        "\ninclude $RULE_PATH/web.rules\n");
        // The site differs from the installed rules: sid 2 has a new message and sid 4 is new.
        serve(rule(1, "one") + rule(2, "two changed") + rule(3, "three") + rule(4, "four"));
        control(QByteArray());
        // Points the script at the control file through the environment, which the script's
        // process inherits.
        qputenv("OINKSIM_CONTROL", QFile::encodeName(dir.filePath(QStringLiteral("oinksim"))));

        server.listen();
        server.setheaders({"Last-Modified: " + stamp1});
        update.seturl(server.url());
        // Each hook captures this and only appends to or sets a field, so the tests read the
        // results from those fields.
        RuleUpdate::Hooks &hooks = update.hooks();
        hooks.snortrunning = [this] { return snortrunning; };
        hooks.stopsnort = [this] { snortcalls << QStringLiteral("stop"); };
        hooks.startsnort = [this] { snortcalls << QStringLiteral("start"); };
        hooks.addconfigerror = [this](const QString &text) { errors << text; };
        hooks.addactivity = [this](const QString &event, const QString &details) {
            activity << event + QStringLiteral(" / ") + details;
        };
        hooks.storelastmodified = [this](const QString &value) { stored = value; };
    }

    // Replaces the file the script copies from, which is what the site serves.
    void serve(const QByteArray &rules)
    {
        writefile(dir.filePath(QStringLiteral("site/web.rules")), rules);
    }

    // Rewrites the whole control file: the source and args lines are always written, and extra
    // adds behaviour lines after them.
    void control(const QByteArray &extra)
    {
        writefile(dir.filePath(QStringLiteral("oinksim")),
                  "source=" + QFile::encodeName(dir.filePath(QStringLiteral("site"))) + "\nargs=" +
                      QFile::encodeName(dir.filePath(QStringLiteral("args"))) + "\n" + extra);
    }

    QByteArray rules() const { return readfile(settings.Oinkrules + QStringLiteral("/web.rules")); }

    // One tick; true when an update ran to its end (installed or not).
    bool tick(int ms = 20000)
    {
        // The spy is made before the tick so that it also sees a finish that happens during the
        // call.
        QSignalSpy finished(&update, &RuleUpdate::updatefinished);
        update.oinkupdatetimerTimer();
        // A tick that started nothing (unchanged stamp, missing URL and so on) returns false at
        // once without waiting.
        if (!update.updaterunning())
            return false;
        if (!finished.wait(ms))
            return false;
        return true;
    }
};

} // namespace

class tst_RuleUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstCheckInstallsAndRestartsSnort();
    void sameStampInstallsOnce();
    void noUpdateWithout_data();
    void noUpdateWithout();
    void commandLine_data();
    void commandLine();
    void brokenRulesAreRestored();
    void failingOinkmasterStoresNothing_data();
    void failingOinkmasterStoresNothing();
    void missingPerlIsReported();
    void oneUpdateAtATime();
    void exitDuringAnUpdateRestoresTheRules();
    void hostileServers_data();
    void hostileServers();
    void requestHeaders();
};

void tst_RuleUpdate::initTestCase()
{
    // A failure here skips every test that follows, since each one runs the script through Perl.
    if (QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty())
        QFAIL("perl is needed to run the Oinkmaster stand-in");
}

// With no stamp stored yet, the first tick must install: sid 4 is the added rule, sid 2 the
// changed one and sid 3, disabled by the config, the removed one.
void tst_RuleUpdate::firstCheckInstallsAndRestartsSnort()
{
    Rig rig;
    QSignalSpy finished(&rig.update, &RuleUpdate::updatefinished);
    QVERIFY(rig.tick());
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY2(rig.errors.isEmpty(), qPrintable(rig.errors.join(QLatin1Char('\n'))));
    QCOMPARE(rig.stored, QString::fromLatin1(stamp1));
    QCOMPARE(rig.settings.OinkLastModified, QString::fromLatin1(stamp1));
    QCOMPARE(rig.rules(),
             rule(1, "one") + rule(2, "two changed") + "#" + rule(3, "three") + rule(4, "four"));
    // snortrunning is true, so the engine is stopped before the install and started again after
    // it.
    QCOMPARE(rig.snortcalls, (QStringList{QStringLiteral("stop"), QStringLiteral("start")}));
    QCOMPARE(rig.activity, (QStringList{
                               QStringLiteral("Online update / Installing new rule files"),
                               QStringLiteral("Online update / New rules installed: 1 added, "
                                              "1 removed, 1 changed"),
                           }));
}

// With snortrunning false, no stop or start may be requested; an unchanged stamp starts nothing,
// and only stamp2 brings a second run.
void tst_RuleUpdate::sameStampInstallsOnce()
{
    Rig rig;
    rig.snortrunning = false;
    QVERIFY(rig.tick());
    QVERIFY(!rig.tick());
    QCOMPARE(rig.activity.count(QStringLiteral("Online update / Installing new rule files")), 1);
    QVERIFY(rig.snortcalls.isEmpty());
    rig.server.setheaders({"Last-Modified: " + stamp2});
    QVERIFY(rig.tick());
    QCOMPARE(rig.stored, QString::fromLatin1(stamp2));
}

void tst_RuleUpdate::noUpdateWithout_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("Last-Modified") << "header";
    QTest::newRow("a url") << "url";
    QTest::newRow("a Perl interpreter") << "perl";
    QTest::newRow("a server") << "server";
}

// Each row removes one prerequisite; the update must end without emitting updatefinished, changing
// the rules, reporting an error or storing a stamp.
void tst_RuleUpdate::noUpdateWithout()
{
    QFETCH(QString, missing);
    Rig rig;
    const QByteArray before = rig.rules();
    if (missing == QLatin1String("header"))
        rig.server.setheaders({});
    if (missing == QLatin1String("url"))
        rig.update.seturl(QStringLiteral("  "));
    if (missing == QLatin1String("perl"))
        rig.settings.OinkPerl = rig.dir.filePath(QStringLiteral("no-perl"));
    if (missing == QLatin1String("server"))
        rig.update.seturl(QStringLiteral("http://127.0.0.1:1/rules.tar.gz"));
    QSignalSpy finished(&rig.update, &RuleUpdate::updatefinished);
    rig.update.oinkupdatetimerTimer();
    // The stamp check may run asynchronously, so the test polls until no update is running instead
    // of checking at once.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.update.updaterunning(), 20000);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(rig.rules(), before);
    QVERIFY(rig.errors.isEmpty());
    QVERIFY(rig.stored.isEmpty());
}

void tst_RuleUpdate::commandLine_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<bool>("reenable");
    QTest::newRow("plain") << false << false;
    QTest::newRow("backup") << true << false;
    QTest::newRow("re-enable") << false << true;
    QTest::newRow("both") << true << true;
}

// The backup folder's name holds a space, so the path must reach the script as one argument to
// match the expected list.
void tst_RuleUpdate::commandLine()
{
    QFETCH(bool, backup);
    QFETCH(bool, reenable);
    Rig rig;
    const QString backupfolder = rig.dir.filePath(QStringLiteral("backup folder"));
    QDir().mkpath(backupfolder);
    rig.settings.OinkDoBackup = backup;
    rig.settings.OinkBackup = backupfolder;
    rig.settings.OinkReEnable = reenable;
    const QByteArray before = rig.rules();
    QVERIFY(rig.tick());
    QStringList expected{rig.settings.Oinkscript, QStringLiteral("-o"), rig.settings.Oinkrules,
                         QStringLiteral("-C"), rig.settings.Oinkconf};
    if (backup)
        expected << QStringLiteral("-b") << backupfolder;
    if (reenable)
        expected << QStringLiteral("-e");
    expected.removeFirst(); // the script is Perl's first argument, not the stand-in's
    // The script writes one argument per line to the args file, and blank lines are dropped before
    // comparing.
    QCOMPARE(QString::fromUtf8(readfile(rig.dir.filePath(QStringLiteral("args"))))
                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             expected);
    // With backup on, the backup folder must hold the rules as they were before the update.
    if (backup)
        QCOMPARE(readfile(backupfolder + QStringLiteral("/web.rules")), before);
}

// The snortsim_broken option in sid 5 makes the checked rules fail, so the update reports false
// and puts back the old rules.
void tst_RuleUpdate::brokenRulesAreRestored()
{
    Rig rig;
    const QByteArray before = rig.rules();
    rig.serve(rule(1, "one") + rule(5, "five", "snortsim_broken; "));
    QSignalSpy finished(&rig.update, &RuleUpdate::updatefinished);
    QVERIFY(rig.tick());
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(rig.rules(), before);
    QCOMPARE(rig.errors, QStringList{RuleUpdate::selftestfailed});
    QVERIFY(rig.activity.contains(QStringLiteral("Online update / ") + RuleUpdate::selftestfailed));
    QVERIFY(rig.snortcalls.isEmpty());
    // Oinkmaster itself ended well: the same archive is not tried again.
    QCOMPARE(rig.stored, QString::fromLatin1(stamp1));

    // With the self test off, the new stamp makes the broken rules get installed as they are.
    rig.settings.OinkSelfTest = false;
    rig.server.setheaders({"Last-Modified: " + stamp2});
    QVERIFY(rig.tick());
    QVERIFY(rig.rules().contains("snortsim_broken"));
}

void tst_RuleUpdate::failingOinkmasterStoresNothing_data()
{
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("message");
    QTest::newRow("exit code") << QByteArray("exit=3\n")
                               << "Online update failed: Oinkmaster ended with exit code 3";
    QTest::newRow("hangs") << QByteArray("hang=30\n")
                           << "Online update failed: Oinkmaster did not end within 0.05 minutes";
}

// A failed script run stores no stamp and leaves the rules and the engine alone, so the next tick
// tries the same archive again.
void tst_RuleUpdate::failingOinkmasterStoresNothing()
{
    QFETCH(QByteArray, control);
    QFETCH(QString, message);
    Rig rig;
    rig.control(control);
    // The 3000 ms value matches the message: 3000 / 60000 gives 0.05 minutes, well below the 30 s
    // hang.
    rig.update.settimeouts(15000, 3000, 120000);
    const QByteArray before = rig.rules();
    QVERIFY(rig.tick());
    QCOMPARE(rig.errors, QStringList{message});
    QVERIFY(rig.stored.isEmpty());
    QVERIFY(rig.settings.OinkLastModified.isEmpty());
    QCOMPARE(rig.rules(), before);
    QVERIFY(rig.snortcalls.isEmpty());
    QVERIFY(rig.activity.contains(QStringLiteral("Online update / Update failed")));
}

// A file named perl that exists but is not a program still counts as a Perl interpreter, so the
// start failure must be reported as an error.
void tst_RuleUpdate::missingPerlIsReported()
{
    Rig rig;
    // An interpreter that exists but cannot be started.
    rig.settings.OinkPerl = rig.dir.filePath(QStringLiteral("perl"));
    writefile(rig.settings.OinkPerl, "not a program");
    QVERIFY(rig.tick());
    QCOMPARE(rig.errors,
             QStringList{QStringLiteral("Online update failed: could not start Oinkmaster")});
    QVERIFY(rig.stored.isEmpty());
}

// The script hangs for 2 s, so the second tick falls while the first update is still running.
void tst_RuleUpdate::oneUpdateAtATime()
{
    Rig rig;
    rig.control("hang=2\n");
    QSignalSpy finished(&rig.update, &RuleUpdate::updatefinished);
    rig.update.oinkupdatetimerTimer();
    QTRY_VERIFY(rig.activity.contains(QStringLiteral("Online update / Installing new rule files")));
    // The console is responsive meanwhile, and a second tick starts nothing.
    QElapsedTimer clock;
    clock.start();
    rig.update.oinkupdatetimerTimer();
    QVERIFY(clock.elapsed() < 500);
    QVERIFY(rig.update.updaterunning());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    // A single HEAD request shows that the second tick did not even check the stamp.
    QCOMPARE(rig.server.requests().size(), 1);
}

// linger lets the test see the new rules on disk while the update is still running; abandon must
// put back the old rules before it returns.
void tst_RuleUpdate::exitDuringAnUpdateRestoresTheRules()
{
    Rig rig;
    // Oinkmaster has written the new rules and not ended yet.
    rig.control("linger=60\n");
    const QByteArray before = rig.rules();
    rig.update.oinkupdatetimerTimer();
    QTRY_VERIFY_WITH_TIMEOUT(rig.rules() != before, 20000);
    QVERIFY(rig.update.updaterunning());
    rig.update.abandon();
    QVERIFY(!rig.update.updaterunning());
    QCOMPARE(rig.rules(), before);
    QVERIFY(rig.stored.isEmpty());
}

void tst_RuleUpdate::hostileServers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("stalls") << "stall";
    QTest::newRow("answers 500 without a stamp") << "500";
    QTest::newRow("sends a 10 MB header") << "huge";
}

// A separate server per row; the 2000 ms timeout must end every case well inside 15 s.
void tst_RuleUpdate::hostileServers()
{
    QFETCH(QString, kind);
    LocalHttpServer server;
    QVERIFY(server.listen());
    if (kind == QLatin1String("stall"))
        server.setstalling(true);
    if (kind == QLatin1String("500"))
        server.setstatus(500, "Internal Server Error");
    if (kind == QLatin1String("huge"))
        server.setheaders({"X-Filler: " + QByteArray(10 << 20, 'f'), "Last-Modified: " + stamp1});
    LastModifiedCheck check;
    check.settimeout(2000);
    QSignalSpy finished(&check, &LastModifiedCheck::finished);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(check.start(server.url()));
    // A second start while a check is still running is refused.
    QVERIFY(!check.start(server.url()));
    QVERIFY(finished.wait(20000));
    QVERIFY(clock.elapsed() < 15000);
    // For a stalled server or a 500 answer no stamp may be reported; the result for the huge
    // header is not checked.
    if (kind != QLatin1String("huge"))
        QCOMPARE(finished.first().at(1).toString(), QString());
}

// Spaces around the header value are trimmed, and the check sends a HEAD request with a fixed
// User-Agent and Accept list.
void tst_RuleUpdate::requestHeaders()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    LastModifiedCheck check;
    QSignalSpy finished(&check, &LastModifiedCheck::finished);
    server.setheaders({"Last-Modified:   " + stamp1 + "  "});
    QVERIFY(check.start(server.url()));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(finished.first().at(1).toString(), QString::fromLatin1(stamp1));
    const QByteArray request = server.requests().first();
    QVERIFY(request.startsWith("HEAD /rules.tar.gz HTTP/1.1"));
    QVERIFY(request.contains("User-Agent: Mozilla/5.0 (compatible)"));
    QVERIFY(request.contains("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*"));
}

QTEST_GUILESS_MAIN(tst_RuleUpdate)
#include "tst_ruleupdate.moc"
