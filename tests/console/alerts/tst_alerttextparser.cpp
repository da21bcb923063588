#include "console/alerts/alerttextparser.h"
#include "console/alerts/cleanblocklist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

using namespace Qt::StringLiterals;

namespace {

// Path of a file under the alerts folder of QV_TEST_DATA_DIR, a string macro joined to the
// literal.
QString fixture(const QString &name)
{
    return QStringLiteral(QV_TEST_DATA_DIR "/alerts/") + name;
}

// Parses in-memory text into a list that already holds a stale entry. No expected list contains
// that entry, so every row also checks that parsealertlog drops what the list held before.
QStringList parsed(const QByteArray &text)
{
    BlockList blocklist;
    blocklist.add(QStringLiteral("left over from the last run IP"));
    parsealertlog(AlertLines(text), blocklist);
    return blocklist.entries();
}

} // namespace

class TestAlertTextParser : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void oddInput_data();
    void oddInput();
    void duplicatesIgnoreCase();
    void cleaning();
    void extractaddressTable_data();
    void extractaddressTable();
    void isdottedquadTable_data();
    void isdottedquadTable();
    void unreadableFiles();
    void fileReadInChunks();
};

void TestAlertTextParser::layouts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("entries");

    // In the fast layout each alert gives its source, then its destination. TCP and UDP entries
    // carry a port, while ICMP and IP entries carry none.
    QTest::newRow("fast") << u"fast.ids"_s
                          << QStringList{u"10.1.1.1:1025 TCP"_s, u"10.1.1.2:80 TCP"_s,
                                         u"10.1.1.3:68 UDP"_s,   u"10.1.1.4:67 UDP"_s,
                                         u"10.1.1.5 ICMP"_s,     u"10.1.1.6 ICMP"_s,
                                         u"10.1.1.7 IP"_s,       u"10.1.1.8 IP"_s};
    QTest::newRow("fast preprocessor, longer destination")
        << u"fastpreprocessor.ids"_s
        << QStringList{u"1.2.3.4:1 TCP"_s, u"192.168.100.100:65535 TCP"_s};
    QTest::newRow("portscan, both layouts, status lines skipped")
        << u"portscan.ids"_s << QStringList{u"10.2.2.2 IP"_s, u"10.3.3.3 IP"_s};
    // In the full layout, ICMP entries carry type and code, so one address can appear once for
    // each pair.
    QTest::newRow("full") << u"full.ids"_s
                          << QStringList{u"10.4.4.1:57263 TCP"_s, u"10.4.4.2:22 TCP"_s,
                                         u"10.4.4.3:53 UDP"_s,    u"10.4.4.2:36635 UDP"_s,
                                         u"10.4.4.2 ICMP 8 0"_s,  u"10.4.4.9 ICMP 8 0"_s,
                                         u"10.4.4.9 ICMP 3 13"_s, u"10.4.4.2 ICMP 3 13"_s};
    QTest::newRow("full with link-layer line")
        << u"fulllinklayer.ids"_s
        << QStringList{u"10.6.6.6:1025 TCP"_s, u"192.168.1.20:80 TCP"_s, u"10.6.6.7 IP"_s,
                       u"192.168.1.20 IP"_s};
    QTest::newRow("full preprocessor")
        << u"fullpreprocessor.ids"_s
        << QStringList{u"10.5.5.5:3456 TCP"_s, u"192.168.1.10:22 TCP"_s, u"10.5.5.6 ICMP"_s,
                       u"192.168.1.10 ICMP"_s};
    QTest::newRow("full preprocessor with link-layer line")
        << u"fullpreprocessorlinklayer.ids"_s
        << QStringList{u"10.5.5.7:3456 TCP"_s, u"192.168.1.11:22 TCP"_s};
    QTest::newRow("short blocks never swallow the next alert")
        << u"shortblocks.ids"_s
        << QStringList{u"10.7.7.1:4000 TCP"_s, u"10.7.7.2:443 TCP"_s, u"10.7.7.3:4001 TCP"_s};
    // IPv6 addresses contain colons yet are taken as addresses, and the unspecified address :: is
    // kept as well.
    QTest::newRow("IPv6 addresses are not hardware addresses")
        << u"ipv6.ids"_s
        << QStringList{u":: IP"_s,           u"ff02::1:ff3a:50c0 IP"_s, u"10.8.8.1:5000 TCP"_s,
                       u"10.8.8.2:80 TCP"_s, u"fe80::1 IP"_s,           u"ff02::2 IP"_s};
    QTest::newRow("block cut off at the end keeps what came before")
        << u"cutoff.ids"_s << QStringList{u"10.9.9.1:1025 TCP"_s, u"10.9.9.2:80 TCP"_s};
}

void TestAlertTextParser::layouts()
{
    QFETCH(QString, file);
    QFETCH(QStringList, entries);
    const auto lines = AlertLines::fromFile(fixture(file));
    QVERIFY(lines);
    BlockList blocklist;
    parsealertlog(*lines, blocklist);
    QCOMPARE(blocklist.entries(), entries);
}

void TestAlertTextParser::oddInput_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("entries");

    // A complete fast-layout alert reused by two rows.
    const QByteArray fast = "12/16-13:52:55.123456  [**] [1:1:1] x [**] [Priority: 1] {TCP} "
                            "10.1.1.1:1025 -> 10.1.1.2:80";
    QTest::newRow("only alert on the last line, no line end")
        << QByteArray("header\n" + fast)
        << QStringList{u"10.1.1.1:1025 TCP"_s, u"10.1.1.2:80 TCP"_s};
    QTest::newRow("CR LF line ends")
        << QByteArray("[**] [1:1000006:0] TCP connection [**]\r\n[Priority: 0] \r\n"
                      "12/16-13:52:55.123456 10.4.4.1:1 -> 10.4.4.2:2\r\nTCP TTL:1\r\n\r\n")
        << QStringList{u"10.4.4.1:1 TCP"_s, u"10.4.4.2:2 TCP"_s};
    // Identical source and destination give no entry at all.
    QTest::newRow("same source and destination adds nothing")
        << QByteArray("12/16-13:52:55.123456  [**] [1:527:8] same [**] {UDP} 0.0.0.0:68 -> "
                      "0.0.0.0:68\n")
        << QStringList{};
    QTest::newRow("braces in the message")
        << QByteArray("12/16-13:52:55.123456  [**] [1:9:1] odd {msg} -> here [**] [Priority: "
                      "1] {UDP} 10.1.1.1:53 -> 10.1.1.2:5353\n")
        << QStringList{u"10.1.1.1:53 UDP"_s, u"10.1.1.2:5353 UDP"_s};
    QTest::newRow("one blank after the time stamp")
        << QByteArray("11/14-17:31:36.069820 [**] [1:48402:1] \"cnc\" [**] [Priority: 1] {TCP} "
                      "10.11.14.101:49210 -> 50.78.167.65:7080\n")
        << QStringList{u"10.11.14.101:49210 TCP"_s, u"50.78.167.65:7080 TCP"_s};
    QTest::newRow("arrow missing") << QByteArray("12/16-13:52:55.123456  [**] [1:1:1] x [**] "
                                                 "{TCP} 10.1.1.1:1025\n")
                                   << QStringList{};
    // A NUL byte, stray [**] markers, a 1 MiB line of 0xfe bytes and a lone 0x80 come before the
    // one readable alert, which must still be found.
    QTest::newRow("binary garbage and a long line")
        << QByteArray(QByteArray(1, '\0') + "\xff[**]\x01\n" + QByteArray(1 << 20, '\xfe') +
                      "\n[**]\n\x80\n" + fast)
        << QStringList{u"10.1.1.1:1025 TCP"_s, u"10.1.1.2:80 TCP"_s};
    QTest::newRow("empty") << QByteArray() << QStringList{};
}

void TestAlertTextParser::oddInput()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, entries);
    QCOMPARE(parsed(text), entries);
}

void TestAlertTextParser::duplicatesIgnoreCase()
{
    const QByteArray text = "[**] [1:1:0] a [**]\n[Priority: 0]\n"
                            "12/16-13:52:55.123456 fe80::A -> 10.1.1.1\nIP\n\n"
                            "[**] [1:1:0] b [**]\n[Priority: 0]\n"
                            "12/16-13:52:56.123456 FE80::a -> 10.1.1.2\nIP\n";
    // FE80::a matches fe80::A without regard to case, so the first spelling stays and only the new
    // destination is added.
    QCOMPARE(parsed(text), (QStringList{u"fe80::A IP"_s, u"10.1.1.1 IP"_s, u"10.1.1.2 IP"_s}));
}

void TestAlertTextParser::cleaning()
{
    BlockList blocklist;
    // Ten entries mixing valid ones with IPv6 entries, a three-part address, an out-of-range part
    // and a UDP entry without a port.
    for (const char *entry :
         {"10.1.1.1:1025 TCP", "fe80::1 IP", "10.4.4.2 ICMP 8 0", "fe80::2 ICMP 8 0", "10.1.1.7 IP",
          "1.2.3 IP", "10.1.1.3 UDP", "10.1.1.4:67 UDP", "256.1.1.1:1 TCP", "10.1.1.5 ICMP"})
        blocklist.add(QString::fromLatin1(entry));
    cleanblocklist(blocklist);
    QCOMPARE(blocklist.entries(),
             (QStringList{u"10.1.1.1:1025 TCP"_s, u"10.4.4.2 ICMP 8 0"_s, u"10.1.1.7 IP"_s,
                          u"10.1.1.4:67 UDP"_s, u"10.1.1.5 ICMP"_s}));
    // Removal also updates the lookup: the removed entry is no longer found, and adding it again
    // in other case counts as new.
    QVERIFY(!blocklist.contains(QStringLiteral("fe80::1 IP")));
    QVERIFY(blocklist.add(QStringLiteral("FE80::1 IP")));
}

void TestAlertTextParser::extractaddressTable_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("address");
    // An address comes back only for IP entries and for TCP or UDP entries with a port. ICMP,
    // portless and blank-free entries give an empty string.
    QTest::newRow("ip") << u"10.2.2.2 IP"_s << u"10.2.2.2"_s;
    QTest::newRow("tcp") << u"10.1.1.1:1025 TCP"_s << u"10.1.1.1"_s;
    QTest::newRow("udp") << u"10.1.1.4:67 UDP"_s << u"10.1.1.4"_s;
    QTest::newRow("tcp without port") << u"10.1.1.1 TCP"_s << u""_s;
    QTest::newRow("icmp") << u"10.4.4.2 ICMP 8 0"_s << u""_s;
    QTest::newRow("no blank") << u"10.1.1.1"_s << u""_s;
}

void TestAlertTextParser::extractaddressTable()
{
    QFETCH(QString, entry);
    QFETCH(QString, address);
    QCOMPARE(extractaddress(entry), address);
}

void TestAlertTextParser::isdottedquadTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dottedquad");
    QTest::newRow("zeros") << u"0.0.0.0"_s << true;
    QTest::newRow("broadcast") << u"255.255.255.255"_s << true;
    QTest::newRow("private") << u"192.168.1.10"_s << true;
    // Each part must lie between 0 and 255, with exactly four parts made of digits only and
    // nothing before or after.
    QTest::newRow("256") << u"256.1.1.1"_s << false;
    QTest::newRow("three parts") << u"1.2.3"_s << false;
    QTest::newRow("five parts") << u"1.2.3.4.5"_s << false;
    QTest::newRow("empty part") << u"1..2.3"_s << false;
    QTest::newRow("trailing dot") << u"1.2.3."_s << false;
    QTest::newRow("sign") << u"+1.2.3.4"_s << false;
    QTest::newRow("blank") << u"1.2.3.4 "_s << false;
    QTest::newRow("ipv6") << u"::1"_s << false;
    QTest::newRow("empty") << u""_s << false;
}

void TestAlertTextParser::isdottedquadTable()
{
    QFETCH(QString, text);
    QFETCH(bool, dottedquad);
    QCOMPARE(isdottedquad(text), dottedquad);
}

void TestAlertTextParser::unreadableFiles()
{
    // A folder and a missing file both yield no AlertLines.
    QVERIFY(!AlertLines::fromFile(QStringLiteral(QV_TEST_DATA_DIR "/alerts")));
    QVERIFY(!AlertLines::fromFile(fixture(QStringLiteral("missing.ids"))));
}

// The file is read a chunk at a time: lines cut by a chunk's end, a line far longer than a chunk
// and CR LF endings must read as they would from memory.
void TestAlertTextParser::fileReadInChunks()
{
    QByteArray text;
    const QByteArray fast = "12/16-13:52:55.100000  [**] [1:1394:5] SHELLCODE x86 NOOP [**] "
                            "[Priority: 1] {TCP} ";
    for (int alert = 0; alert < 20000; ++alert)
        text += fast + "10.0." + QByteArray::number(alert % 200) + ".1:4444 -> 10.1.0.1:80\r\n";
    // A 3 MiB message line adds two UDP entries, and the unterminated last line two TCP ones: 201
    // + 2 + 2 = 205.
    text += "12/16-13:52:56.100000  [**] [1:1:1] " + QByteArray(3 << 20, 'x') +
            " [**] {UDP} 10.7.7.7:53 -> 10.1.0.1:1053\n";
    text += fast + "10.8.8.8:1 -> 10.1.0.1:2"; // no newline at the end

    QTemporaryDir dir;
    const QString path = dir.filePath(u"alert.ids"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
    file.close();

    const auto lines = AlertLines::fromFile(path);
    QVERIFY(lines);
    BlockList fromFile;
    // parsealertlog returns true when it read the log.
    QVERIFY(parsealertlog(*lines, fromFile));
    BlockList fromMemory;
    // The same bytes parsed from memory must give the same entries in the same order.
    QVERIFY(parsealertlog(AlertLines(text), fromMemory));
    QCOMPARE(fromFile.entries(), fromMemory.entries());
    QCOMPARE(fromFile.size(), 205);
    QVERIFY(fromFile.entries().contains(u"10.7.7.7:53 UDP"_s));
    QVERIFY(fromFile.entries().contains(u"10.8.8.8:1 TCP"_s));
    QVERIFY(fromFile.entries().contains(u"10.1.0.1:80 TCP"_s));

    // A file is read once; a second parse does not pass an empty log off as read.
    QVERIFY(!parsealertlog(*lines, fromFile));
    // The failed second parse also empties the list, so nothing from the first parse is kept.
    QVERIFY(fromFile.isEmpty());
}

QTEST_GUILESS_MAIN(TestAlertTextParser)
#include "tst_alerttextparser.moc"
