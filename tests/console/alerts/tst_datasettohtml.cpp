/*
 * Tests TDatasetToHTML and TAlertCellFormatter. TDatasetToHTML appends a TQueryResult, made of
 * column names and rows, to a QStringList as HTML table lines. It can add host-name cells through
 * resolvepool.lookup. TAlertCellFormatter rewrites one THTMLCell at a time in
 * logemailquerytohtmlFormatCell, choosing the treatment by field name, and can be plugged in
 * through OnFormatCell. The formatter keeps state between calls: the last value seen in an
 * encoding column decides how later data_payload cells are decoded.
 */
#include "console/alerts/alertcellformatter.h"
#include "console/alerts/datasettohtml.h"

#include <QTest>
#include <atomic>
#include <mutex>

using namespace qv;
using namespace Qt::StringLiterals;

class TestDatasetToHtml : public QObject
{
    Q_OBJECT

private slots:
    void emptyResult();
    void withoutResolution();
    void resolutionAddsHostCells();
    void noResultFails();
    void formattedCell_data();
    void formattedCell();
    void headerNames_data();
    void headerNames();
    void payloadFollowsTheRowsEncoding();
    void attackerBytesNeverBecomeMarkup();

private:
    static QString formatted(TAlertCellFormatter &formatter, const QString &field,
                             const QString &value);
};

void TestDatasetToHtml::emptyResult()
{
    // With no rows, the writer still appends the table tag (rows = "0"), the header row and the
    // closing tag after the existing lines.
    TQueryResult result{{u"sid"_s, u"cid"_s}, {}};
    TDatasetToHTML writer;
    writer.DataSet = &result;
    QStringList lines{u"before"_s};
    QVERIFY(writer.writetable(false, lines));
    const QStringList expected = {
        u"before"_s,
        u"<table border = \"1\" rows = \"0\" bordercolor=\"#000000\" cellspacing=\"0\" "
        u"cellpadding=\"2\">"_s,
        u"<tr>"_s,
        u"<th bgcolor=\"#666666\" ><font color=\"#FFFFFF\">sid</font> </th>"_s,
        u"<th bgcolor=\"#666666\" ><font color=\"#FFFFFF\">cid</font> </th>"_s,
        u"</tr>"_s,
        u"</table>"_s};
    QCOMPARE(lines, expected);
}

void TestDatasetToHtml::withoutResolution()
{
    // Passing false to writetable means no host resolution, so the lookup must never run. An empty
    // value renders as a non-breaking space.
    TQueryResult result{{u"ip_src"_s, u"sig_name"_s}, {{u"16843009"_s, QString()}}};
    TDatasetToHTML writer;
    writer.DataSet = &result;
    std::atomic_int lookups = 0;
    writer.resolvepool.lookup = [&lookups](const QString &) {
        ++lookups;
        return u"never"_s;
    };
    QStringList lines;
    QVERIFY(writer.writetable(false, lines));
    QCOMPARE(lines.at(2),
             u"<th bgcolor=\"#666666\" ><font color=\"#FFFFFF\">ip_src</font> </th>"_s);
    QCOMPARE(lines.mid(5, 4), (QStringList{u"<tr>"_s, u"<td nowrap  >16843009 </td>"_s,
                                           u"<td nowrap  >&nbsp </td>"_s, u"</tr>"_s}));
    QCOMPARE(lookups.load(), 0);
}

void TestDatasetToHtml::resolutionAddsHostCells()
{
    // The third row repeats the header names as data. Only two distinct addresses are asked for,
    // which shows that repeated values are looked up once and a value equal to a field name is not
    // looked up.
    TQueryResult result{{u"ip_src"_s, u"ip_dst"_s},
                        {{u"2130706433"_s, u"3221225985"_s},
                         {u"2130706433"_s, u"3221225985"_s},
                         {u"ip_src"_s, u"2130706433"_s}}};
    TDatasetToHTML writer;
    writer.DataSet = &result;
    QStringList asked;
    // Guards the list in case lookups run concurrently. The sort below removes any dependence on
    // their order.
    std::mutex mutex;
    writer.resolvepool.lookup = [&asked, &mutex](const QString &address) {
        std::lock_guard lock(mutex);
        asked.append(address);
        return address == u"127.0.0.1"_s ? u"<loop>"_s : QString();
    };
    QStringList lines;
    QVERIFY(writer.writetable(true, lines));
    asked.sort();
    QCOMPARE(asked, (QStringList{u"127.0.0.1"_s, u"192.0.2.1"_s}));
    // With resolution, an address header spans two columns: the address itself and its host name.
    QCOMPARE(
        lines.at(2),
        u"<th bgcolor=\"#666666\" colspan=\"2\" ><font color=\"#FFFFFF\">ip_src</font> </th>"_s);
    // A host name comes from a PTR record its owner controls: escaped.
    QCOMPARE(lines.mid(5, 6),
             (QStringList{u"<tr>"_s, u"<td nowrap  >2130706433 </td>"_s,
                          u"<td nowrap  >&lt;loop&gt; </td>"_s, u"<td nowrap  >3221225985 </td>"_s,
                          u"<td nowrap  >&nbsp; </td>"_s, u"</tr>"_s}));
}

void TestDatasetToHtml::noResultFails()
{
    TDatasetToHTML writer;
    QStringList lines;
    // With no DataSet set, writetable fails and appends nothing.
    QVERIFY(!writer.writetable(false, lines));
    QVERIFY(lines.isEmpty());
}

QString TestDatasetToHtml::formatted(TAlertCellFormatter &formatter, const QString &field,
                                     const QString &value)
{
    // The first number 2 makes this a data cell, while headerNames passes 1 for a header cell. The
    // cell carries the field name, the escaped text and the raw value, and the result is read back
    // from CellData.
    THTMLCell cell{2, 1, field, QString(), value.toHtmlEscaped(), value};
    formatter.logemailquerytohtmlFormatCell(cell);
    return cell.CellData;
}

void TestDatasetToHtml::formattedCell_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cell");
    TCellLinks links;
    // Each bit maps to one letter in UAPRSF order, from 32 down to 1. 18 is 16 + 2, giving A and
    // S. 0 gives none and 63 sets all six.
    QTest::newRow("flags AS") << u"tcp_flags"_s << u"18"_s << u"AS"_s;
    QTest::newRow("flags none") << u"tcp_flags"_s << u"0"_s << u"none"_s;
    QTest::newRow("flags all") << u"tcp_flags"_s << u"63"_s << u"UAPRSF"_s;
    // A private address is shown as plain dotted text. The public one below becomes a whois link
    // instead.
    QTest::newRow("private address") << u"ip_src"_s << u"3232235777"_s << u"192.168.1.1"_s;
    QTest::newRow("public address")
        << u"ip_dst"_s << u"16843009"_s
        << u"<a href=\""_s + links.whois +
               u"form_type=simple&full_query_string=&searchtext=1.1.1.1&do_search="
               u"Search\">1.1.1.1</a>"_s;
    // A value equal to its own field name, as in repeated header rows, is left unchanged.
    QTest::newRow("own field name") << u"ip_src"_s << u"ip_src"_s << u"ip_src"_s;
    // The link query drops the bracketed preprocessor and percent-encodes the rest. In the colon
    // form, the query keeps the text from the colon onward.
    QTest::newRow("preprocessor in brackets")
        << u"sig_name"_s << u"(spp_stream4) STEALTH ACTIVITY"_s
        << u"<a href=\""_s + links.cve +
               u"STEALTH%20ACTIVITY\">(spp_stream4) STEALTH ACTIVITY</a>"_s;
    QTest::newRow("preprocessor with colon")
        << u"sig_name"_s << u"spp_portscan: PORTSCAN DETECTED"_s
        << u"<a href=\""_s + links.cve +
               u"%3A%20PORTSCAN%20DETECTED\">spp_portscan: PORTSCAN DETECTED</a>"_s;
    // Known protocol numbers become centred names. An unknown number is centred as given.
    QTest::newRow("protocol name")
        << u"ip_proto"_s << u"6"_s << u"<div align=\"center\">TCP</div>"_s;
    QTest::newRow("unknown protocol")
        << u"ip_proto"_s << u"200"_s << u"<div align=\"center\">200</div>"_s;
    QTest::newRow("other field") << u"ip_ttl"_s << u"64"_s << u"64"_s;
}

void TestDatasetToHtml::formattedCell()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, cell);
    TAlertCellFormatter formatter;
    QCOMPARE(formatted(formatter, field, value), cell);
}

void TestDatasetToHtml::headerNames_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("sensor") << u"hostname"_s << u"Sensor"_s;
    QTest::newRow("flags") << u"tcp_flags"_s << u"TCP flags"_s;
    QTest::newRow("payload") << u"data_payload"_s << u"Payload"_s;
    // A field with no display name keeps its own name.
    QTest::newRow("unknown") << u"count(*)"_s << u"count(*)"_s;
}

void TestDatasetToHtml::headerNames()
{
    QFETCH(QString, field);
    QFETCH(QString, shown);
    TAlertCellFormatter formatter;
    THTMLCell cell{1, 1, field, QString(), field.toHtmlEscaped(), field};
    formatter.logemailquerytohtmlFormatCell(cell);
    QCOMPARE(cell.CellData, shown);
}

void TestDatasetToHtml::payloadFollowsTheRowsEncoding()
{
    TAlertCellFormatter formatter;
    const QString red = u"<font color=\"#FF0000\">`</font>"_s;
    // Hex is the default encoding. Printable bytes appear after ASCII=, and the 0A byte appears as
    // a red backtick.
    QCOMPARE(formatted(formatter, u"data_payload"_s, u"41420A"_s), u"41420A ASCII=AB"_s + red);
    formatted(formatter, u"encoding"_s, u"1"_s);
    QCOMPARE(formatter.lastencoding(), 1);
    // Under encoding 1 the payload is read as base64, and this value gives the same output as the
    // hex above. Text that is not base64 leaves the ASCII part empty.
    QCOMPARE(formatted(formatter, u"data_payload"_s, u"QUIK"_s), u"QUIK ASCII=AB"_s + red);
    QCOMPARE(formatted(formatter, u"data_payload"_s, u"*not base64*"_s), u"*not base64* ASCII="_s);
    formatted(formatter, u"encoding"_s, u"2"_s);
    // Under encoding 2 the payload is shown as given, with no ASCII part.
    QCOMPARE(formatted(formatter, u"data_payload"_s, u"plain"_s), u"plain"_s);
}

void TestDatasetToHtml::attackerBytesNeverBecomeMarkup()
{
    const QString script = u"<script>alert(\"x\")&</script>"_s;
    // The script is given as hex so that, under encoding 0, the payload decodes back to the same
    // markup.
    const QString hex = QString::fromLatin1(script.toLatin1().toHex());
    TQueryResult result{{u"sig_name"_s, u"hostname"_s, u"encoding"_s, u"data_payload"_s},
                        {{script, script, u"0"_s, hex}}};
    TAlertCellFormatter formatter;
    TDatasetToHTML writer;
    writer.DataSet = &result;
    writer.OnFormatCell = [&formatter](THTMLCell &cell) {
        formatter.logemailquerytohtmlFormatCell(cell);
    };
    QStringList lines;
    QVERIFY(writer.writetable(false, lines));
    const QString table = lines.join(u'\n');
    QVERIFY2(!table.contains(u"<script"_s), qPrintable(table));
    const QString escaped = u"&lt;script&gt;alert(&quot;x&quot;)&amp;&lt;/script&gt;"_s;
    // The signature's link shows the name escaped and carries it URL-encoded.
    QVERIFY(table.contains(u"%3Cscript%3Ealert%28%22x%22%29%26%3C%2Fscript%3E\">"_s + escaped +
                           u"</a>"_s));
    QVERIFY(table.contains(u"<td nowrap  >"_s + escaped + u" </td>"_s));
    QVERIFY(table.contains(u" ASCII="_s + escaped + u" </td>"_s));
}

QTEST_GUILESS_MAIN(TestDatasetToHtml)
#include "tst_datasettohtml.moc"
