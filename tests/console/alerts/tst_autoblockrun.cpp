/*
 * Tests AutoBlockRun, which starts a plugin on an alert log, builds a blocklist from it and
 * reports through the pluginStarted, pluginFailed and finished signals. Before each test, init
 * gives it a fresh temporary folder that holds alert.ids. job() points a run at that log and that
 * folder. Each test starts a run and waits up to 30 s for finished. It then checks the signal
 * counts, the blocklist and any files the run left in the folder.
 */
#include "console/alerts/autoblockrun.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

// Four fast-layout alerts. The fourth repeats the first's destination, so that endpoint is listed
// only once. The IPv6 ICMP line carries no ports and adds no blocklist entry. The expected five
// entries below show this.
const QByteArray Log = "12/16-13:52:55.123456  [**] [1:1:1] x [**] {TCP} 203.0.113.7:4444 -> "
                       "192.168.1.5:80\n"
                       "12/16-13:52:56.123456  [**] [1:2:1] y [**] {UDP} 127.0.0.1:53 -> "
                       "198.51.100.9:5353\n"
                       "12/16-13:52:57.123456  [**] [1:3:1] z [**] {IPV6-ICMP} fe80::1 -> ff02::1\n"
                       "12/16-13:52:58.123456  [**] [1:4:1] w [**] {TCP} 203.0.113.7:4445 -> "
                       "192.168.1.5:80\n";

} // namespace

class TestAutoBlockRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void examplePluginBlocksThroughNft();
    void pluginRefusals_data();
    void pluginRefusals();
    void crashingPlugin();
    void missingAlertLogKeepsPreviousCopy();

private:
    AutoBlockRun::Job job(const QString &plugin) const;
    // Resolves a file name inside the current test's temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Recreated by init before every test, so no test sees files left by another.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAutoBlockRun::init()
{
    // Replacing the pointer deletes the previous folder along with its files.
    m_dir = std::make_unique<QTemporaryDir>();
    QFile log(path(u"alert.ids"_s));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(Log);
}

AutoBlockRun::Job TestAutoBlockRun::job(const QString &plugin) const
{
    // Fields in declaration order: the alert log, the working folder with a trailing '/', the
    // plugin and the command-line tool. Tests later find logparse.ids and autoblock.log in that
    // folder.
    return {path(u"alert.ids"_s), m_dir->path() + u'/', plugin, QStringLiteral(QV_CLI_PATH)};
}

void TestAutoBlockRun::examplePluginBlocksThroughNft()
{
    // The plugin and its pass list in a folder of their own, a stand-in nft first on PATH.
    const QString pluginFolder = path(u"plugin"_s);
    QVERIFY(QDir().mkpath(pluginFolder));
    const QString plugin = pluginFolder + u"/autoblock.so"_s;
    QVERIFY(QFile::copy(QStringLiteral(QV_AUTOBLOCK_PLUGIN_PATH), plugin));
    QFile config(pluginFolder + u"/autoblock.conf"_s);
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("# pass list\npass 192.168.0.0/16\ntimeout 600\n");
    config.close();
    const QString bin = path(u"bin"_s);
    QVERIFY(QDir().mkpath(bin));
    QFile nft(bin + u"/nft"_s);
    QVERIFY(nft.open(QIODevice::WriteOnly));
    // A shell script named nft that writes each argument on its own line into the file named by
    // NFT_RECORD. The test can then compare the exact command the plugin issued.
    nft.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$NFT_RECORD\"\n");
    nft.close();
    QVERIFY(nft.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner));
    const QByteArray oldPath = qgetenv("PATH");
    // Prepending bin to PATH makes an nft lookup find this script before any system nft.
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    qputenv("NFT_RECORD", QFile::encodeName(path(u"nft-arguments"_s)));

    AutoBlockRun run;
    QSignalSpy started(&run, &AutoBlockRun::pluginStarted);
    QSignalSpy failed(&run, &AutoBlockRun::pluginFailed);
    QSignalSpy finished(&run, &AutoBlockRun::finished);
    QVERIFY(run.start(job(plugin)));
    // A second start while the first run is still going is refused.
    QVERIFY(!run.start(job(plugin)));
    QVERIFY(finished.wait(30000));
    qputenv("PATH", oldPath);

    QCOMPARE(started.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(run.blocklist().entries(),
             (QStringList{u"203.0.113.7:4444 TCP"_s, u"192.168.1.5:80 TCP"_s, u"127.0.0.1:53 UDP"_s,
                          u"198.51.100.9:5353 UDP"_s, u"203.0.113.7:4445 TCP"_s}));
    QFile recorded(path(u"nft-arguments"_s));
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(recorded.readAll()).split(u'\n', Qt::SkipEmptyParts),
             (QStringList{u"add"_s, u"element"_s, u"inet"_s, u"quorvane"_s, u"autoblock"_s, u"{"_s,
                          u"203.0.113.7"_s, u"timeout"_s, u"600s"_s, u","_s, u"198.51.100.9"_s,
                          u"timeout"_s, u"600s"_s, u"}"_s}));
    QVERIFY(QFile::exists(path(u"logparse.ids"_s)));
    QFile pluginLog(path(u"autoblock.log"_s));
    QVERIFY(pluginLog.open(QIODevice::ReadOnly));
    QVERIFY(pluginLog.readAll().contains("blocked 203.0.113.7 198.51.100.9"));
}

void TestAutoBlockRun::pluginRefusals_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<bool>("handedOver");
    // handedOver says whether pluginStarted should fire. The 256-character path ('/' plus 255
    // characters) and the missing file are refused before any start. A non-library file and a
    // library lacking the export are still handed over once.
    QTest::newRow("path of 256 characters") << u"/"_s + QString(255, u'p') << false;
    QTest::newRow("no such file") << u"/nonexistent/autoblock.so"_s << false;
    QTest::newRow("not a library") << QStringLiteral(QV_TEST_DATA_DIR "/alerts/fast.ids") << true;
    QTest::newRow("library without the export")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + u"/libQt6Core.so.6"_s << true;
}

void TestAutoBlockRun::pluginRefusals()
{
    QFETCH(QString, plugin);
    QFETCH(bool, handedOver);
    AutoBlockRun run;
    QSignalSpy started(&run, &AutoBlockRun::pluginStarted);
    QSignalSpy failed(&run, &AutoBlockRun::pluginFailed);
    QSignalSpy finished(&run, &AutoBlockRun::finished);
    QVERIFY(run.start(job(plugin)));
    QVERIFY(finished.wait(30000));
    QCOMPARE(started.count(), handedOver ? 1 : 0);
    // None of these refusals counts as a plugin failure, yet finished still arrives.
    QCOMPARE(failed.count(), 0);
}

void TestAutoBlockRun::crashingPlugin()
{
    AutoBlockRun run;
    QSignalSpy failed(&run, &AutoBlockRun::pluginFailed);
    QSignalSpy finished(&run, &AutoBlockRun::finished);
    QVERIFY(run.start(job(QStringLiteral(QV_CRASHING_PLUGIN_PATH))));
    QVERIFY(finished.wait(30000));
    QCOMPARE(failed.count(), 1);
    // A crash is reported once, with this exact message, and the run is no longer marked running
    // afterwards.
    QCOMPARE(failed.first().first().toString(), u"Plugin ended abnormally"_s);
    QVERIFY(!run.running());

    // It has no loadsetup: the setup call is refused without a crash.
    QProcess setup;
    setup.start(QStringLiteral(QV_CLI_PATH),
                {u"loadsetup"_s, QStringLiteral(QV_CRASHING_PLUGIN_PATH)});
    QVERIFY(setup.waitForFinished(30000));
    QCOMPARE(setup.exitStatus(), QProcess::NormalExit);
    // The command-line tool exits normally with code 3 when the plugin has no loadsetup.
    QCOMPARE(setup.exitCode(), 3);
}

void TestAutoBlockRun::missingAlertLogKeepsPreviousCopy()
{
    QFile previous(path(u"logparse.ids"_s));
    QVERIFY(previous.open(QIODevice::WriteOnly));
    previous.write("12/16-13:52:55.123456  [**] [1:1:1] x [**] {UDP} 10.0.0.1:1 -> 10.0.0.2:2\n");
    previous.close();
    // The plugin cannot start and the alert log is missing. The blocklist then still comes from
    // the earlier logparse.ids, giving both ends of its UDP alert.
    AutoBlockRun::Job missing = job(u"/nonexistent.so"_s);
    missing.alertLog = path(u"gone.ids"_s);
    AutoBlockRun run;
    QSignalSpy finished(&run, &AutoBlockRun::finished);
    QVERIFY(run.start(missing));
    QVERIFY(finished.wait(30000));
    QCOMPARE(run.blocklist().entries(), (QStringList{u"10.0.0.1:1 UDP"_s, u"10.0.0.2:2 UDP"_s}));
}

QTEST_GUILESS_MAIN(TestAutoBlockRun)
#include "tst_autoblockrun.moc"
