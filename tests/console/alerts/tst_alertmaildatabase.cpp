/*
 * Runs the query templates, a statement that is not SQL, and the mail builder's database
 * directives against a MariaDB server that the fixture starts, with tables filled once in
 * initTestCase. Qt runs the slots in their declared order, and most of them share one connection
 * named "test", which stays open between slots and is closed only in cleanupTestCase. Slots that
 * need a paused server, a slow query or many rows open connections under their own names and close
 * them themselves. eachEventWithItsOwnSensorsHeader adds a second sensor's rows and deletes its
 * events again, so the slots after it see only the first 20 events.
 */
#include "console/alerts/alertmailbody.h"
#include "console/alerts/databasequery.h"
#include "console/alerts/queryresult.h"
#include "console/alerts/querytemplates.h"
#include "support/mariadbfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

// The query templates and the directives of AlertMail against a real server with Snort's schema.
class TestAlertMailDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void templatesRunOnTheServer_data();
    void templatesRunOnTheServer();
    void notSqlFails();
    void eachEventWithItsOwnSensorsHeader();
    void mailWithRealTables();
    void databaseDown();
    void unansweredQueryFails();
    void directiveOfManyRowsKeepsEveryRow();

private:
    // Builds the settings from the fixture's host and port, with the port as text. Every slot
    // passes this same value, so only the name given to databasequeryrunner decides whether slots
    // share a connection.
    DatabaseConnection connection() const;

    // The server for the whole test case. initTestCase starts it, and databaseDown pauses and
    // resumes it.
    MariaDbFixture m_server;
    // Holds the alertmail.ids templates that buildalertmail reads from the folder it is given.
    QTemporaryDir m_dir;
};

DatabaseConnection TestAlertMailDatabase::connection() const
{
    return {m_server.host(), QString::number(m_server.port()), u"snort"_s, u"snort"_s, u"pw"_s};
}

void TestAlertMailDatabase::initTestCase()
{
    QString error;
    // A failure here stops the whole test case, because every later slot needs the server, the
    // database and its rows.
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QVERIFY2(m_server.createAlertDatabase(u"snort"_s, u"snort"_s, u"pw"_s, &error),
             qPrintable(error));
    // 20 events of three kinds, two of them sharing each second.
    QString sql =
        u"INSERT INTO sensor (sid, hostname, interface, encoding, last_cid) VALUES "
        u"(1, 'sensor<1>', 'eth0', 0, 20);"
        u"INSERT INTO signature (sig_id, sig_name, sig_class_id) VALUES "
        u"(1, '<script>alert(1)</script>', 1), (2, '(spp_stream4) STEALTH ACTIVITY', 1);"_s;
    // Each event falls in second cid / 2, so cid 1 lands in second 00, cids 2 and 3 in 01, and cid
    // 20 alone in 10. That gives 11 distinct seconds in all.
    for (int cid = 1; cid <= 20; ++cid) {
        const QString time = u"'2026-12-16 10:00:%1'"_s.arg(cid / 2, 2, 10, QLatin1Char('0'));
        // The protocol number decides which header table gets a row below: cid % 3 == 0 gives 6
        // and a tcphdr row, 1 gives 17 and a udphdr row, 2 gives 1 and an icmphdr row. For
        // example, cid 3 is TCP, cid 4 UDP and cid 5 ICMP.
        const int proto = cid % 3 == 0 ? 6 : (cid % 3 == 1 ? 17 : 1);
        // Odd cids get signature 2 and even cids signature 1, so both the markup-like name and the
        // STEALTH name appear in the results.
        sql += u"INSERT INTO event VALUES (1, %1, %2, %3);"_s.arg(cid).arg(cid % 2 + 1).arg(time);
        // Every event of sensor 1 has the same source and destination, stored as integers. The
        // second sensor later uses another source, and eachEventWithItsOwnSensorsHeader tells the
        // two apart by this value.
        sql += u"INSERT INTO iphdr (sid, cid, ip_src, ip_dst, ip_ver, ip_proto, ip_flags, ip_ttl) "
               u"VALUES (1, %1, 16843009, 3232235777, 4, %2, 0, 64);"_s.arg(cid)
                   .arg(proto);
        if (proto == 6)
            sql += u"INSERT INTO tcphdr (sid, cid, tcp_sport, tcp_dport, tcp_flags) "
                   u"VALUES (1, %1, 1024, 80, 18);"_s.arg(cid);
        else if (proto == 17)
            sql += u"INSERT INTO udphdr (sid, cid, udp_sport, udp_dport) VALUES (1, %1, 53, 53);"_s
                       .arg(cid);
        else
            sql +=
                u"INSERT INTO icmphdr (sid, cid, icmp_type, icmp_code) VALUES (1, %1, 8, 0);"_s.arg(
                    cid);
    }
    // The whole batch of statements runs in the snort database in one call.
    QVERIFY2(m_server.execute(sql, u"snort"_s, &error), qPrintable(error));
}

void TestAlertMailDatabase::cleanupTestCase()
{
    // Closes only the shared "test" connection; the slots that open the other names close them.
    closeQueryConnection(u"test"_s);
}

void TestAlertMailDatabase::templatesRunOnTheServer_data()
{
    // Each row gives an index into querytemplates(), the expected number of columns and the
    // expected number of rows.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // GROUP BY the time keeps one event per second: 11 seconds hold the 20 events.
    QTest::newRow("Overview (last 15)") << 0 << 6 << 11;
    QTest::newRow("IP attacks (last 15)") << 1 << 15 << 11;
    // Only seconds that hold an event of the protocol count. TCP cids 3, 6, 9, 12, 15 and 18 fall
    // in seconds 1, 3, 4, 6, 7 and 9, which makes six rows. UDP cids 1 to 19 and ICMP cids 2 to
    // 20, taken every third, each cover seven seconds.
    QTest::newRow("TCP attacks (last 15)") << 2 << 18 << 6;
    QTest::newRow("UDP attacks (last 15)") << 3 << 11 << 7;
    QTest::newRow("ICMP attacks (last 15)") << 4 << 12 << 7;
}

void TestAlertMailDatabase::templatesRunOnTheServer()
{
    QFETCH(int, index);
    QFETCH(int, columns);
    QFETCH(int, rows);
    const TQueryOutcome outcome =
        databasequeryrunner(u"test"_s, connection())(querytemplates().at(index).query);
    QVERIFY2(outcome.status == TQueryOutcome::Status::ok, qPrintable(outcome.error));
    QCOMPARE(outcome.result.fieldnames.size(), columns);
    QCOMPARE(outcome.result.fieldnames.first(), u"timestamp"_s);
    QCOMPARE(outcome.result.rows.size(), rows);
    // Newest first.
    QVERIFY(outcome.result.rows.first().first() > outcome.result.rows.last().first());
    // 19 characters is the length of YYYY-MM-DD HH:MM:SS, so the time comes back neither cut nor
    // padded.
    QCOMPARE(outcome.result.rows.first().first().size(), 19);
}

void TestAlertMailDatabase::notSqlFails()
{
    const TQueryOutcome outcome = databasequeryrunner(u"test"_s, connection())(u"not sql"_s);
    // A statement the server rejects counts as a failed query, not as a database that is down, and
    // it carries the server's error text.
    QVERIFY(outcome.status == TQueryOutcome::Status::queryfailed);
    QVERIFY(!outcome.error.isEmpty());
    // The connection stays usable.
    QVERIFY(databasequeryrunner(u"test"_s, connection())(u"SELECT 1"_s).status ==
            TQueryOutcome::Status::ok);
}

// Both sensors number their events from 1, so a join on cid alone would pair sensor 2's events
// with sensor 1's headers. Each row's source in column 3 must fit the hostname in column 1.
void TestAlertMailDatabase::eachEventWithItsOwnSensorsHeader()
{
    // A second sensor counts its events from 1 as well, later in time and from another address.
    QString sql = u"INSERT INTO sensor (sid, hostname, interface, encoding, last_cid) VALUES "
                  u"(2, 'sensor-2', 'eth1', 0, 20);"_s;
    for (int cid = 1; cid <= 20; ++cid) {
        // Sensor 2's events fall in seconds 01 to 20 at 11:00, all newer than sensor 1's. They
        // therefore lead the newest-first results.
        sql += u"INSERT INTO event VALUES (2, %1, 1, '2026-12-16 11:00:%2');"_s.arg(cid).arg(
            cid, 2, 10, QLatin1Char('0'));
        sql += u"INSERT INTO iphdr (sid, cid, ip_src, ip_dst, ip_proto) "
               u"VALUES (2, %1, 33686018, 3232235777, 6);"_s.arg(cid);
    }
    QString error;
    QVERIFY2(m_server.execute(sql, u"snort"_s, &error), qPrintable(error));
    const TQueryOutcome outcome =
        databasequeryrunner(u"test"_s, connection())(querytemplates().at(0).query);
    QVERIFY2(outcome.status == TQueryOutcome::Status::ok, qPrintable(outcome.error));
    // Although 11 + 20 = 31 distinct seconds are on hand, the overview returns only 15 rows.
    QCOMPARE(outcome.result.rows.size(), 15);
    for (const QStringList &row : outcome.result.rows)
        QCOMPARE(row.at(3), row.at(1) == u"sensor-2"_s ? u"33686018"_s : u"16843009"_s);
    // Removes sensor 2's events and IP headers so later slots see the original 20 events. The
    // sensor row itself stays.
    QVERIFY2(
        m_server.execute(u"DELETE FROM event WHERE sid = 2; DELETE FROM iphdr WHERE sid = 2;"_s,
                         u"snort"_s, &error),
        qPrintable(error));
}

// The template holds a plain line, the directive for template 0 and a directive with invalid SQL.
// The checks cover the table header, the address cells, the escaping of names taken from the rows,
// and the failure text for the bad directive.
void TestAlertMailDatabase::mailWithRealTables()
{
    const QString folder = m_dir.path() + u"/"_s;
    QFile file(folder + u"alertmail.ids"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Alerts:\n" + directiveline(0).toUtf8() + "\n[db:not sql]\n");
    file.close();
    TConsoleSettings settings;
    // Both database switches are set on the settings object that buildalertmail receives.
    settings.AlertDBQuery = true;
    settings.Logistodb = true;
    const TAlertMailBody body =
        buildalertmail(settings, {folder, databasequeryrunner(u"test"_s, connection()), {}, {}});
    const QString text = body.lines.join(u'\n');
    QVERIFY(text.contains(u"<font color=\"#FFFFFF\">Signature</font>"_s));
    QVERIFY(text.contains(u">1.1.1.1</a>"_s));
    QVERIFY(text.contains(u"<td nowrap  >192.168.1.1 </td>"_s));
    QVERIFY(text.contains(u"STEALTH%20ACTIVITY\">(spp_stream4) STEALTH ACTIVITY</a>"_s));
    QVERIFY(text.contains(u"&lt;script&gt;alert(1)&lt;/script&gt;</a>"_s));
    QVERIFY(text.contains(u"sensor&lt;1&gt;"_s));
    // No raw <script> may appear anywhere in the body, whichever field it came from.
    QVERIFY(!text.contains(u"<script>"_s));
    QVERIFY(text.contains(u"Query failed: not sql\n<br><br>"_s));
}

void TestAlertMailDatabase::databaseDown()
{
    // The query runs on its own connection name, so the shared "test" connection is not touched
    // while the server is paused.
    m_server.pause();
    const TQueryOutcome outcome =
        databasequeryrunner(u"down"_s, connection())(querytemplates().at(0).query);
    QString error;
    // Resumes the server before any check, because a failing QVERIFY returns at once and would
    // leave the server paused for the later slots.
    QVERIFY2(m_server.resume(&error), qPrintable(error));
    QVERIFY(outcome.status == TQueryOutcome::Status::databasedown);
    closeQueryConnection(u"down"_s);
}

void TestAlertMailDatabase::unansweredQueryFails()
{
    QElapsedTimer clock;
    clock.start();
    const TQueryOutcome outcome =
        databasequeryrunner(u"slow"_s, connection(), 1)(u"SELECT SLEEP(60)"_s);
    // Closing the connection before the checks means a failure does not leave the slow connection
    // open.
    closeQueryConnection(u"slow"_s);
    QVERIFY(outcome.status != TQueryOutcome::Status::ok);
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
}

void TestAlertMailDatabase::directiveOfManyRowsKeepsEveryRow()
{
    // A subfolder keeps this template apart from the one mailWithRealTables wrote into the root
    // folder.
    const QString folder = m_dir.path() + u"/many/"_s;
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + u"alertmail.ids"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // MariaDB's sequence tables make 100,000 rows without filling a table first.
    file.write("Before\n[db:SELECT seq AS n, 'row' AS kind FROM seq_1_to_100000]\nAfter\n");
    file.close();
    TConsoleSettings settings;
    settings.AlertDBQuery = true;
    settings.Logistodb = true;
    const TAlertMailBody body =
        buildalertmail(settings, {folder, databasequeryrunner(u"many"_s, connection()), {}, {}});
    closeQueryConnection(u"many"_s);
    const QString text = body.lines.join(u'\n');
    QVERIFY(!text.contains(u"Query failed"_s));
    // The body holds one <tr for each result row plus one more: 100,000 + 1 = 100,001. So no row
    // is dropped or merged.
    QCOMPARE(text.count(u"<tr"_s), 100001);
    QVERIFY(text.contains(u">100000 </td>"_s));
    // The plain lines around the directive keep their places: Before comes ahead of the first row
    // and After behind the last.
    QVERIFY(text.indexOf(u"Before"_s) < text.indexOf(u">1 </td>"_s));
    QVERIFY(text.lastIndexOf(u"After"_s) > text.indexOf(u">100000 </td>"_s));
}

QTEST_GUILESS_MAIN(TestAlertMailDatabase)
#include "tst_alertmaildatabase.moc"
