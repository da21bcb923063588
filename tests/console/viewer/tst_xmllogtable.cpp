/*
 * Tests loadxmllog and the XmlLogFilter proxy. loadxmllog runs Snort's XML alert log through an
 * XSLT transformation file and returns columns, rows, an ok flag and an error text; XmlLogFilter
 * shows the rows whose chosen column starts with a given text. Most tests use the shipped
 * stylesheet and a three-alert sample file, while others write their own log or stylesheet into
 * m_dir. The tests check several behaviours: broken or entity-laden input is rejected with a
 * message, neither the log nor the stylesheet can reach files or the network, rows are padded or
 * cut to the named columns, a long log keeps its order, and a set cancel flag stops the load.
 */
#include "console/viewer/xmllogmodel.h"
#include "console/viewer/xmllogtable.h"
#include "support/localhttpserver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// Snort's XML log through the shipped transformation file, the field filter, and logs and
// transformation files that are broken or hostile.
class TestXmlLogTable : public QObject
{
    Q_OBJECT

private slots:
    void shippedStylesheetMakesRowsAndColumns();
    void brokenInputIsReported_data();
    void brokenInputIsReported();
    void externalEntitiesAreNeverFetched();
    void transformationMayNotReadFiles();
    void rowsFollowTheNamedColumns();
    void longLogKeepsEveryRowInOrder();
    void cancelledLoadStops();
    void filterIsAPrefixWithoutCase_data();
    void filterIsAPrefixWithoutCase();

private:
    QString write(const QString &name, const QByteArray &content);
    // QV_DATA_DIR and QV_TEST_DATA_DIR must be string literals, since they are joined to the path
    // at compile time.
    QString stylesheet() const { return QStringLiteral(QV_DATA_DIR "/xmlparse.ids"); }
    QString sample() const { return QStringLiteral(QV_TEST_DATA_DIR "/viewer/snort-alerts.xml"); }

    QTemporaryDir m_dir;
};

QString TestXmlLogTable::write(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestXmlLogTable::shippedStylesheetMakesRowsAndColumns()
{
    const XmlLogLoad load = loadxmllog(stylesheet(), sample());
    QVERIFY2(load.ok, qPrintable(load.error));
    // The first output line of the transformation names these ten columns, in this order.
    QCOMPARE(load.table.columns,
             (QStringList{u"Time"_qs, u"Signature"_qs, u"SID"_qs, u"Source"_qs, u"Source port"_qs,
                          u"Destination"_qs, u"Destination port"_qs, u"Protocol"_qs, u"TTL"_qs,
                          u"Sensor"_qs}));
    // Rows keep the log's order; the third alert is ICMP, so its source port is empty.
    QCOMPARE(load.table.rows.size(), 3);
    QCOMPARE(load.table.rows[0], (QStringList{u"2003-01-25 05:29:35.553658+01"_qs,
                                              u"MS-SQL Worm propagation attempt"_qs, u"2003"_qs,
                                              u"61.134.1.17"_qs, u"3145"_qs, u"192.168.1.5"_qs,
                                              u"1434"_qs, u"UDP"_qs, u"113"_qs, u"gateway"_qs}));
    QCOMPARE(load.table.rows[1][7], u"TCP"_qs);
    QCOMPARE(load.table.rows[2][4], QString());
    QCOMPARE(load.table.rows[2][7], u"ICMP"_qs);
}

void TestXmlLogTable::brokenInputIsReported_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QString>("error");
    QFile shipped(stylesheet());
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray style = shipped.readAll();
    // Each expected message is checked with startsWith, so the reader may add detail after it.
    QTest::newRow("log cut short") << QByteArray("<file><event><signature>x</sig") << style
                                   << u"The XML log is not well-formed XML"_qs;
    QTest::newRow("log is binary")
        << QByteArray("\x00\x01\xff\xfe", 4) << style << u"The XML log is not well-formed XML"_qs;
    // Each nested entity would expand the text tenfold; only the start "The XML log " is fixed, so
    // any rejection of the log passes.
    QTest::newRow("internal entities (billion laughs)")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE file [<!ENTITY a \"aaaaaaaaaa\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                      "<file><event><signature>&c;</signature></event></file>")
        << style << u"The XML log "_qs;
    // Declaring an entity is refused even when nothing refers to it.
    QTest::newRow("an entity declared, not used")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE file [<!ENTITY a \"x\">]><file/>") << style
        << u"The XML log declares entities, which are not read"_qs;
    QTest::newRow("stylesheet is garbage") << QByteArray("<file/>") << QByteArray("\x01garbage")
                                           << u"The transformation file is not well-formed XML"_qs;
    // Well-formed XML that is not a stylesheet gets its own message.
    QTest::newRow("stylesheet is XML but no stylesheet")
        << QByteArray("<file/>") << QByteArray("<table/>")
        << u"The transformation file is not a stylesheet"_qs;
}

void TestXmlLogTable::brokenInputIsReported()
{
    QFETCH(QByteArray, log);
    QFETCH(QByteArray, style);
    QFETCH(QString, error);
    const XmlLogLoad load = loadxmllog(write(u"style.ids"_qs, style), write(u"log.xml"_qs, log));
    QVERIFY(!load.ok);
    QVERIFY2(load.error.startsWith(error), qPrintable(load.error));
    // A failed load carries no partial rows.
    QVERIFY(load.table.rows.isEmpty());
}

void TestXmlLogTable::externalEntitiesAreNeverFetched()
{
    LocalHttpServer server;
    QVERIFY(server.listen());
    // The secret file and the local server detect any fetch: the secret must not show up in a row,
    // and the server must receive no request.
    const QString secret = write(u"secret.txt"_qs, "TOPSECRET");
    const QByteArray url = server.url(u"/evil.dtd"_qs).toUtf8();
    // The three logs point an external entity at a file, point one at the server, and name an
    // external DTD on the server.
    const QList<QByteArray> logs = {
        "<?xml version=\"1.0\"?><!DOCTYPE file [<!ENTITY x SYSTEM \"file://" + secret.toUtf8() +
            "\">]><file><event><signature>&x;</signature></event></file>",
        "<?xml version=\"1.0\"?><!DOCTYPE file [<!ENTITY x SYSTEM \"" + url +
            "\">]><file><event><signature>&x;</signature></event></file>",
        "<?xml version=\"1.0\"?><!DOCTYPE file SYSTEM \"" + url +
            "\"><file><event><signature>plain</signature></event></file>",
    };
    for (const QByteArray &log : logs) {
        const XmlLogLoad load = loadxmllog(stylesheet(), write(u"log.xml"_qs, log));
        for (const QStringList &row : load.table.rows)
            QVERIFY(!row.join(u' ').contains(u"TOPSECRET"_qs));
        // processEvents lets the server handle a connection that a load may have opened.
        QCoreApplication::processEvents();
    }
    // Give a request that was sent the time to arrive.
    QTest::qWait(200);
    QVERIFY(server.requests().isEmpty());
    // An external DTD that is never loaded leaves the log readable.
    const XmlLogLoad plain = loadxmllog(stylesheet(), write(u"log.xml"_qs, logs[2]));
    QVERIFY2(plain.ok, qPrintable(plain.error));
    // value() gives an empty string instead of asserting when a row or field is absent.
    QCOMPARE(plain.table.rows.value(0).value(1), u"plain"_qs);
}

void TestXmlLogTable::transformationMayNotReadFiles()
{
    const QString secret = write(u"secret.xml"_qs, "<s>TOPSECRET</s>");
    // The stylesheet tries to read the secret file through document().
    const QByteArray style =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"text\"/><xsl:template match=\"/\">a&#10;<xsl:value-of select=\""
        "document('file://" +
        secret.toUtf8() + "')\"/></xsl:template></xsl:stylesheet>";
    const XmlLogLoad load =
        loadxmllog(write(u"style.ids"_qs, style), write(u"log.xml"_qs, "<file/>"));
    // Either refusing the stylesheet or loading without the file's content passes.
    QVERIFY(!load.ok || !load.table.rows.value(0).join(u' ').contains(u"TOPSECRET"_qs));
}

void TestXmlLogTable::rowsFollowTheNamedColumns()
{
    // Fields missing at the end are empty; fields beyond the named columns are left out.
    const QByteArray style =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"text\"/><xsl:template match=\"/\">"
        "<xsl:text>A&#9;B&#10;1&#10;&#10;2&#9;3&#9;4&#10;\u00e4&#9;</xsl:text>"
        "</xsl:template></xsl:stylesheet>";
    const XmlLogLoad load =
        loadxmllog(write(u"style.ids"_qs, style), write(u"log.xml"_qs, "<file/>"));
    QVERIFY2(load.ok, qPrintable(load.error));
    QCOMPARE(load.table.columns, (QStringList{u"A"_qs, u"B"_qs}));
    QCOMPARE(load.table.rows.size(), 3);
    QCOMPARE(load.table.rows[0], (QStringList{u"1"_qs, QString()}));
    QCOMPARE(load.table.rows[1], (QStringList{u"2"_qs, u"3"_qs}));
    QCOMPARE(load.table.rows[2], (QStringList{QString::fromUtf8("\xc3\xa4"), QString()}));
}

void TestXmlLogTable::longLogKeepsEveryRowInOrder()
{
    // The log is transformed a part at a time: rows on both sides of every part's border, with
    // comments and text between the alerts, nested elements of the same name and an alert that
    // is the root's last child.
    QByteArray log =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE snort-message-version-0.2>\n<file a=\"1\">";
    constexpr int alerts = 2345;
    for (int alert = 0; alert < alerts; ++alert) {
        // The id runs from 0 to 2344 and lands in the SID column at index 2, which checks the
        // order; the empty event nested in signature must not count as an alert.
        log += "<event><signature id=\"" + QByteArray::number(alert) +
               "\">s<event/></signature></event>";
        // Every seventh alert, starting with alert 0, is followed by a comment and stray text
        // instead of a bare newline.
        log += alert % 7 ? "\n" : "<!-- c -->text\n";
    }
    log += "</file>";
    const XmlLogLoad load = loadxmllog(stylesheet(), write(u"log.xml"_qs, log));
    QVERIFY2(load.ok, qPrintable(load.error));
    // Ten is the shipped stylesheet's column count.
    QCOMPARE(load.table.columns.size(), 10);
    QCOMPARE(load.table.rows.size(), alerts);
    for (int alert = 0; alert < alerts; ++alert)
        QCOMPARE(load.table.rows[alert][2], QString::number(alert));
}

void TestXmlLogTable::cancelledLoadStops()
{
    QByteArray log = "<file>";
    for (int alert = 0; alert < 1000; ++alert)
        log += "<event><signature id=\"1\">s</signature></event>";
    log += "</file>";
    // The flag is already set when the call starts, so the load must stop without returning rows.
    const std::atomic_bool cancel = true;
    const XmlLogLoad load = loadxmllog(stylesheet(), write(u"log.xml"_qs, log), &cancel);
    QVERIFY(!load.ok);
    QVERIFY(load.table.rows.isEmpty());
}

void TestXmlLogTable::filterIsAPrefixWithoutCase_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sids");
    // The prefix matches two rows, 1390 and 384, which stay in source order.
    QTest::newRow("prefix") << u"Source"_qs << u"10.0.0.7"_qs << QStringList{u"1390"_qs, u"384"_qs};
    QTest::newRow("case ignored") << u"Signature"_qs << u"shellcode"_qs << QStringList{u"1390"_qs};
    // The word Worm appears inside a signature but not at its start, so nothing matches.
    QTest::newRow("not inside") << u"Signature"_qs << u"Worm"_qs << QStringList{};
    QTest::newRow("a quote is a character")
        << u"Signature"_qs << u"ICMP PING O'Reilly"_qs << QStringList{u"384"_qs};
    // Quotes are taken literally, so text shaped like a query expression matches nothing.
    QTest::newRow("a quote cannot end the text")
        << u"Signature"_qs << u"' or '1'='1"_qs << QStringList{};
    // There are no wildcards, so an asterisk matches only a value that starts with one.
    QTest::newRow("an asterisk is a character") << u"SID"_qs << u"*"_qs << QStringList{};
    QTest::newRow("empty text matches all")
        << u"SID"_qs << QString() << QStringList{u"2003"_qs, u"1390"_qs, u"384"_qs};
    // A column name that is not in the table hides every row.
    QTest::newRow("unknown column") << u"Nope"_qs << u"1"_qs << QStringList{};
}

void TestXmlLogTable::filterIsAPrefixWithoutCase()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QStringList, sids);
    XmlLogModel model;
    model.settable(loadxmllog(stylesheet(), sample()).table);
    XmlLogFilter filter;
    filter.setSourceModel(&model);
    filter.setfilter(column, text);
    QStringList shown;
    for (int row = 0; row < filter.rowCount(); ++row)
        shown << filter.index(row, 2).data().toString();
    QCOMPARE(shown, sids);
    // clearfilter brings back all three sample rows.
    filter.clearfilter();
    QCOMPARE(filter.rowCount(), 3);
}

QTEST_GUILESS_MAIN(TestXmlLogTable)
#include "tst_xmllogtable.moc"
