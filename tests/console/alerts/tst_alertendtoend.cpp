// Snort's stand-in logs alerts to its alert file and to the alert database; detection raises the
// alarm, the example plugin blocks through a stand-in nft, and the activity is recorded.

#include "console/alerts/alertdetection.h"
#include "support/mariadbfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

// Runs a MariaDB fixture once for both tests. It also builds log, bin and plugin folders under one
// temporary directory and puts a recording nft script ahead of the real one on PATH.
class TestAlertEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void alertsReachAlarmPluginAndActivityLog();
    void databaseDownStopsTheStandIn();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &text);
    int eventCount();

    // Started in initTestCase and shared by both tests.
    MariaDbFixture m_server;
    QTemporaryDir m_dir;
};

// Truncates first, so rewriting the control file replaces its earlier settings.
void TestAlertEndToEnd::write(const QString &name, const QByteArray &text)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Creates the alert database with the user and password that both configuration files and
// eventCount use.
void TestAlertEndToEnd::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QVERIFY2(m_server.createAlertDatabase(u"snort"_s, u"snort"_s, u"s3cret"_s, &error),
             qPrintable(error));
    QVERIFY(QDir(m_dir.path()).mkpath(u"log"_s));
    QVERIFY(QDir(m_dir.path()).mkpath(u"bin"_s));
    QVERIFY(QDir(m_dir.path()).mkpath(u"plugin"_s));
    QVERIFY(QFile::copy(QStringLiteral(QV_AUTOBLOCK_PLUGIN_PATH), path(u"plugin/autoblock.so"_s)));
    write(u"bin/nft"_s, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$NFT_RECORD\"\n");
    QVERIFY(QFile::setPermissions(path(u"bin/nft"_s), QFileDevice::ReadOwner |
                                                          QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner));
    // Prepending the bin folder means any nft looked up through PATH by this process or its
    // children finds the recording script first.
    qputenv("PATH", QFile::encodeName(path(u"bin"_s)) + ':' + qgetenv("PATH"));
    qputenv("NFT_RECORD", QFile::encodeName(path(u"nft-calls"_s)));
    qputenv("SNORTSIM_CONTROL", QFile::encodeName(path(u"control"_s)));
}

// Drops the named connection that eventCount creates. The local QSqlDatabase copies from
// eventCount are already out of scope by now.
void TestAlertEndToEnd::cleanupTestCase()
{
    QSqlDatabase::removeDatabase(u"end-to-end"_s);
}

// Reuses the named connection on later calls. It counts events that have both an IP header row and
// a TCP header row, joined on sid and cid. It returns -1 if the database cannot be opened or the
// query returns no row, so the polling compare below keeps retrying.
int TestAlertEndToEnd::eventCount()
{
    QSqlDatabase database = QSqlDatabase::contains(u"end-to-end"_s)
                                ? QSqlDatabase::database(u"end-to-end"_s)
                                : QSqlDatabase::addDatabase(u"QMYSQL"_s, u"end-to-end"_s);
    database.setHostName(m_server.host());
    database.setPort(m_server.port());
    database.setDatabaseName(u"snort"_s);
    database.setUserName(u"snort"_s);
    database.setPassword(u"s3cret"_s);
    if (!database.isOpen() && !database.open())
        return -1;
    QSqlQuery query(u"SELECT COUNT(*) FROM event JOIN iphdr USING (sid, cid) "
                    u"JOIN tcphdr USING (sid, cid)"_s,
                    database);
    return query.next() ? query.value(0).toInt() : -1;
}

void TestAlertEndToEnd::alertsReachAlarmPluginAndActivityLog()
{
    write(u"snort.conf"_s, "var HOME_NET 10.1.1.0/24\n"
                           "output database: log, mysql, user=snort password=s3cret dbname=snort "
                           "host=127.0.0.1 port=" +
                               QByteArray::number(m_server.port()) + "\n");
    write(u"control"_s, "alerts=0\n");
    const QString alertLog = path(u"log/alert.ids"_s);
    write(u"log/alert.ids"_s, "");

    DetectionSettings settings;
    settings.Logtodir = true;
    settings.Logistodb = true;
    settings.monitoredFiles = {alertLog};
    settings.alertLog = alertLog;
    settings.database = {m_server.host(), QString::number(m_server.port()), u"snort"_s, u"snort"_s,
                         u"s3cret"_s};
    settings.AutoBlock = true;
    settings.Firewallplugin = path(u"plugin/autoblock.so"_s);
    settings.ActivityLog = true;
    settings.ActLogFile = true;
    settings.ActLogSQL = true;
    settings.ActLogAutoBlock = true;
    AlertDetection detection(m_dir.path() + u'/', QStringLiteral(QV_CLI_PATH));
    QStringList activity;
    int alarms = 0;
    bool alarmRunning = false;
    auto &hooks = detection.hooks();
    hooks.addactivity = [&](const QString &event, const QString &details) {
        activity << event + u": "_s + details;
    };
    hooks.errorseen = [] { return false; };
    hooks.addconfigerror = [&](const QString &message) { activity << u"error: "_s + message; };
    hooks.alarmrunning = [&] { return alarmRunning; };
    hooks.startalarm = [&] {
        ++alarms;
        alarmRunning = true;
    };
    detection.apply(settings);

    QProcess snort;
    snort.setProcessChannelMode(QProcess::MergedChannels);
    snort.start(QStringLiteral(QV_SNORTSIM_PATH),
                {u"-c"_s, path(u"snort.conf"_s), u"-l"_s, path(u"log"_s), u"-A"_s, u"fast"_s});
    QVERIFY(snort.waitForStarted());
    QByteArray said;
    // Collects output until the start banner appears or the process stops. The next check tells
    // these two endings apart.
    QTRY_VERIFY_WITH_TIMEOUT((said += snort.readAll()).contains("Commencing packet processing") ||
                                 snort.state() != QProcess::Running,
                             20000);
    QCOMPARE(snort.state(), QProcess::Running);
    detection.snapshotlogfiles();
    // The first count after the start is the starting point.
    detection.checkalerts();
    // The database count answers asynchronously, so the test waits for answered before the second
    // check, which then compares against that starting count.
    QSignalSpy answered(&detection.counter(), &DatabaseCounter::answered);
    QVERIFY(answered.wait(20000));
    detection.checkalerts();

    // Asks for two alerts 50 apart, between the given source and destination. The destination lies
    // inside HOME_NET.
    write(u"control"_s, "alerts=2\ninterval=50\nsource=203.0.113.7:4444\n"
                        "destination=10.1.1.2:80\n");
    QSignalSpy dispatched(&detection, &AlertDetection::dispatched);
    QTRY_COMPARE_WITH_TIMEOUT(eventCount(), 2, 20000);
    // Polls checkalerts every 100 ms, at most 100 times (about 10 seconds), until the database
    // change is reported.
    for (int tick = 0; tick < 100 && !activity.contains(u"SQL monitoring: Database was modified"_s);
         ++tick) {
        detection.checkalerts();
        QTest::qWait(100);
    }
    QTRY_VERIFY_WITH_TIMEOUT(detection.autoblockidle(), 20000);
    snort.terminate();
    QVERIFY(snort.waitForFinished(10000));

    // The file change and the database change are both detected, but alarmRunning is already true
    // after the first startalarm, so the alarm starts once.
    QCOMPARE(alarms, 1);
    QVERIFY(dispatched.count() >= 1);
    QVERIFY2(activity.contains(u"File monitoring: "_s + alertLog + u" was modified"_s),
             qPrintable(activity.join(u'\n')));
    QVERIFY2(activity.contains(u"SQL monitoring: Database was modified"_s),
             qPrintable(activity.join(u'\n')));
    QVERIFY(activity.contains(u"AutoBlock: Plugin started"_s));
    QFile calls(path(u"nft-calls"_s));
    QVERIFY(calls.open(QIODevice::ReadOnly));
    // Both addresses from the control file go into one nft call, each with a 3600 s timeout.
    QVERIFY(calls.readAll().contains("add element inet quorvane autoblock { 203.0.113.7 timeout "
                                     "3600s , 10.1.1.2 timeout 3600s }"));
}

void TestAlertEndToEnd::databaseDownStopsTheStandIn()
{
    write(u"down.conf"_s, "output database: log, mysql, user=snort password=wrong dbname=snort "
                          "host=127.0.0.1 port=" +
                              QByteArray::number(m_server.port()) + "\n");
    QProcess snort;
    snort.setProcessChannelMode(QProcess::MergedChannels);
    snort.start(QStringLiteral(QV_SNORTSIM_PATH), {u"-c"_s, path(u"down.conf"_s)});
    QVERIFY(snort.waitForFinished(20000));
    QCOMPARE(snort.exitCode(), 1);
    QVERIFY(snort.readAll().contains("FATAL ERROR: database: mysql_error: "));
}

QTEST_GUILESS_MAIN(TestAlertEndToEnd)
#include "tst_alertendtoend.moc"
