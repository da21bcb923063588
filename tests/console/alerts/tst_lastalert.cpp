/*
 * Tests lastalert and lastalertin, which find the newest alert in a log file or in raw bytes and
 * return its message and source, or nothing. Also tests alarmnotice, which turns an optional
 * AlertSummary into a notice title and text. Sample logs from the test data folder cover the fast
 * and full layouts, link-layer and preprocessor variants, portscan output and IPv6.
 */
#include "console/alerts/alarmnotice.h"
#include "console/alerts/lastalert.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

class TestLastAlert : public QObject
{
    Q_OBJECT

private slots:
    void newestAlertOfEachLayout_data();
    void newestAlertOfEachLayout();
    void noAlert_data();
    void noAlert();
    void largeLogIsReadFromItsEnd();
    void notice_data();
    void notice();
};

void TestLastAlert::newestAlertOfEachLayout_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("source");
    // The source keeps its port when the layout gives one; ICMP and portscan sources have none.
    QTest::newRow("fast") << u"fast.ids"_s << u"SHELLCODE x86 NOOP"_s << u"10.1.1.1:1025"_s;
    QTest::newRow("full icmp") << u"full.ids"_s << u"Unreachable"_s << u"10.4.4.9"_s;
    QTest::newRow("full with link-layer line")
        << u"fulllinklayer.ids"_s << u"Pinging..."_s << u"10.6.6.7"_s;
    QTest::newRow("full preprocessor")
        << u"fullpreprocessor.ids"_s << u"spp_frag2: Oversized fragment, probable DoS"_s
        << u"10.5.5.6"_s;
    // Portscan status lines are passed over, and the whole detection sentence becomes the message.
    QTest::newRow("portscan, status lines passed over")
        << u"portscan.ids"_s
        << u"spp_portscan: PORTSCAN DETECTED from 10.3.3.3 (THRESHOLD 4 connections exceeded in "
           u"1 seconds)"_s
        << u"10.3.3.3"_s;
    QTest::newRow("ipv6 fast") << u"ipv6.ids"_s << u"v6 probe"_s << u"fe80::1"_s;
}

void TestLastAlert::newestAlertOfEachLayout()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(QString, source);
    const auto alert = lastalert(QStringLiteral(QV_TEST_DATA_DIR "/alerts/") + file);
    QVERIFY(alert);
    QCOMPARE(alert->message, message);
    QCOMPARE(alert->source, source);
}

void TestLastAlert::noAlert_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no mark") << QByteArray("Snort exiting\r\n\r\n");
    // Only the first six bytes are used, so the data ends in a mark that is never closed.
    QTest::newRow("binary") << QByteArray("\0\xff[**\n\x01", 6);
}

void TestLastAlert::noAlert()
{
    QFETCH(QByteArray, text);
    QVERIFY(!lastalertin(text));
    // A missing file and a directory both yield no alert.
    QVERIFY(!lastalert(QStringLiteral("/nonexistent/alert.ids")));
    QVERIFY(!lastalert(QStringLiteral(QV_TEST_DATA_DIR)));
}

void TestLastAlert::largeLogIsReadFromItsEnd()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"alert.ids"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray older = "12/16-13:52:55.123456  [**] [1:1:1] older [**] {TCP} 10.0.0.1:1 -> "
                             "10.0.0.2:2\n";
    // Thousands of older alerts come before the newest. The last line ends in CRLF and carries a
    // Priority field, and neither may leak into the message or the source.
    for (int i = 0; i < 5000; ++i)
        file.write(older);
    file.write("12/16-13:52:56.000000  [**] [1:2:1] newest [**] [Priority: 1] {UDP} "
               "192.0.2.5:53 -> 10.0.0.2:1024\r\n");
    file.close();
    const auto alert = lastalert(file.fileName());
    QVERIFY(alert);
    QCOMPARE(alert->message, u"newest"_s);
    QCOMPARE(alert->source, u"192.0.2.5:53"_s);
}

void TestLastAlert::notice_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("text");
    // With a source, the text is the message, a line break and "from" plus the source. Without
    // one, only the message is used. With nothing read, a fixed sentence is used.
    QTest::newRow("message and source")
        << u"ICMP PING"_s << u"10.1.1.5"_s << u"ICMP PING\nfrom 10.1.1.5"_s;
    QTest::newRow("message only") << u"ICMP PING"_s << QString() << u"ICMP PING"_s;
    QTest::newRow("nothing read") << QString() << QString() << u"Snort logged an alert."_s;
}

void TestLastAlert::notice()
{
    QFETCH(QString, message);
    QFETCH(QString, source);
    QFETCH(QString, text);
    // An empty message stands for nothing read and is passed as nullopt.
    const AlarmNotice notice = alarmnotice(
        message.isEmpty() ? std::nullopt : std::optional(AlertSummary{message, source}));
    QCOMPARE(notice.title, u"Snort alert"_s);
    QCOMPARE(notice.text, text);
}

QTEST_GUILESS_MAIN(TestLastAlert)
#include "tst_lastalert.moc"
