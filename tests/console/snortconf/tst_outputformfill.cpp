/*
 * Checks the reverse path, from a stored output line back into its form. `outputkeyvalue` and
 * `outputkeyvalues` pull values out by key with the key matched in any case, `outputlogmode`
 * decides log or alert from the word after the colon, and each fill function overwrites a form
 * from a line. Most fill tests start from a form holding "old" values, so the comparison shows
 * which fields a fill resets. Fill functions that return `false` are expected to leave the form
 * exactly as it was. `composedLinesReadBack` ties both directions together: a line filled into a
 * form and composed again must reproduce itself.
 */
#include "console/snortconf/outputcompose.h"
#include "console/snortconf/outputformfill.h"
#include "console/snortconf/outputkeyvalue.h"

#include <QTest>

using namespace qv;

Q_DECLARE_METATYPE(TFileOutputForm)
Q_DECLARE_METATYPE(TSyslogOutputForm)
Q_DECLARE_METATYPE(TDatabaseOutputForm)
Q_DECLARE_METATYPE(TXmlOutputForm)
Q_DECLARE_METATYPE(TCsvOutputForm)

// Reading an output line back into its form for editing: the key-value rules, the Alert/Log
// test and each form's fill.
class TestOutputFormFill : public QObject
{
    Q_OBJECT

private slots:
    void keyValue_data();
    void keyValue();
    void keyValuesOfEveryOccurrence();
    void logMode_data();
    void logMode();
    void fileForm_data();
    void fileForm();
    void syslogForm_data();
    void syslogForm();
    void databaseForm_data();
    void databaseForm();
    void databaseFormNeedsTwoCommas();
    void xmlForm_data();
    void xmlForm();
    void csvForm_data();
    void csvForm();
    void composedLinesReadBack_data();
    void composedLinesReadBack();
};

void TestOutputFormFill::keyValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // A value runs from just after the key up to the next blank, so "localhost" stops before "
    // port".
    QTest::newRow("middle") << QStringLiteral("a host=localhost port=3306")
                            << QStringLiteral("host=") << QStringLiteral("localhost");
    QTest::newRow("at the end") << QStringLiteral("a host=localhost port=3306")
                                << QStringLiteral("port=") << QStringLiteral("3306");
    // The key is matched in any case, but the value keeps its own case.
    QTest::newRow("key in other case")
        << QStringLiteral("x HOST=Db1 y") << QStringLiteral("host=") << QStringLiteral("Db1");
    // With a repeated key, the first occurrence gives the value.
    QTest::newRow("first occurrence")
        << QStringLiteral("user=a user=b") << QStringLiteral("user=") << QStringLiteral("a");
    QTest::newRow("absent") << QStringLiteral("user=a") << QStringLiteral("host=") << QString();
    QTest::newRow("one character before the end")
        << QStringLiteral("dbname=x port=5") << QStringLiteral("port=") << QString();
    QTest::newRow("one character, then more")
        << QStringLiteral("port=5 dbname=x") << QStringLiteral("port=") << QStringLiteral("5");
    QTest::newRow("two characters before the end")
        << QStringLiteral("dbname=x port=55") << QStringLiteral("port=") << QStringLiteral("55");
    QTest::newRow("trailing blanks are trimmed first")
        << QStringLiteral("  dbname=x port=5   ") << QStringLiteral("port=") << QString();
    // An empty value yields an empty string and does not take the following key as the value.
    QTest::newRow("empty value followed by a key")
        << QStringLiteral("host= port=1") << QStringLiteral("host=") << QString();
}

void TestOutputFormFill::keyValue()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QCOMPARE(outputkeyvalue(text, key), value);
}

void TestOutputFormFill::keyValuesOfEveryOccurrence()
{
    // Every occurrence is returned in order, the upper-case `SANATIZE=` included, and the double
    // blank between entries does not produce an empty entry.
    QCOMPARE(outputkeyvalues(QStringLiteral("file=x sanatize=10.1.0.0/16  SANATIZE=10.2.0.0/16 "
                                            "encoding=hex"),
                             QStringLiteral("sanatize=")),
             (QStringList{QStringLiteral("10.1.0.0/16"), QStringLiteral("10.2.0.0/16")}));
    // With no occurrence of the key, the list is empty.
    QVERIFY(outputkeyvalues(QStringLiteral("file=x"), QStringLiteral("sanatize=")).isEmpty());
}

// The `colon` column is the index just past the colon: in "output database:" the colon sits at
// index 15, so those rows pass 16, and "output xml:" passes 11.
void TestOutputFormFill::logMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colon");
    QTest::addColumn<bool>("log");

    QTest::newRow("database log") << QStringLiteral("output database: log, mysql, user=snort") << 16
                                  << true;
    // The mode word is matched in any case, so "LOG" reads as log.
    QTest::newRow("database LOG") << QStringLiteral("output database: LOG, mysql, user=snort") << 16
                                  << true;
    QTest::newRow("database alert")
        << QStringLiteral("output database: alert, mysql, user=snort") << 16 << false;
    QTest::newRow("xml log") << QStringLiteral("output xml: log, file=x") << 11 << true;
    QTest::newRow("xml alert") << QStringLiteral("output xml: alert, file=x") << 11 << false;
    // Log mode needs the word to be followed by a comma; "log file=x" without one reads as alert.
    QTest::newRow("no comma") << QStringLiteral("output xml: log file=x") << 11 << false;
}

void TestOutputFormFill::logMode()
{
    QFETCH(QString, text);
    QFETCH(int, colon);
    QFETCH(bool, log);
    QCOMPARE(outputlogmode(text, colon), log);
}

void TestOutputFormFill::fileForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("known");
    QTest::addColumn<TFileOutputForm>("form");

    QTest::newRow("fast") << QStringLiteral("output alert_fast: alert.ids") << true
                          << TFileOutputForm{TFileOutputChoice::fast, QStringLiteral("alert.ids")};
    // The keyword is matched in any case, and the blanks around the file name are trimmed.
    QTest::newRow("full, lower case")
        << QStringLiteral("output ALERT_FULL:   full.ids ") << true
        << TFileOutputForm{TFileOutputChoice::full, QStringLiteral("full.ids")};
    QTest::newRow("tcpdump") << QStringLiteral("output log_tcpdump: t.log") << true
                             << TFileOutputForm{TFileOutputChoice::tcpdump,
                                                QStringLiteral("t.log")};
    // For unified alert, everything after the colon is kept as the file name, options included.
    QTest::newRow("unified alert")
        << QStringLiteral("output alert_unified: filename a limit 128") << true
        << TFileOutputForm{TFileOutputChoice::unified, QStringLiteral("filename a limit 128")};
    QTest::newRow("unified log") << QStringLiteral("output log_unified: u.log") << true
                                 << TFileOutputForm{TFileOutputChoice::unifiedlog,
                                                    QStringLiteral("u.log")};
    QTest::newRow("one character after the colon")
        << QStringLiteral("output alert_fast:x") << true
        << TFileOutputForm{TFileOutputChoice::fast, QString()};
    // Without a colon the line is not recognised: the fill returns false and the form keeps the
    // starting values set in `fileForm`.
    QTest::newRow("no keyword keeps the form")
        << QStringLiteral("output alert_fast") << false
        << TFileOutputForm{TFileOutputChoice::unifiedlog, QStringLiteral("previous")};
}

void TestOutputFormFill::fileForm()
{
    QFETCH(QString, text);
    QFETCH(bool, known);
    QFETCH(TFileOutputForm, form);
    TFileOutputForm filled{TFileOutputChoice::unifiedlog, QStringLiteral("previous")};
    QCOMPARE(fillfileoutputform(text, filled), known);
    QCOMPARE(filled, form);
}

namespace {

// Same letter scheme as the syslog compose test: c, n, e and p switch on cons, ndelay, perror and
// pid, in any order.
TSyslogOutputForm syslogform(const char *facility, const char *priority, const char *host,
                             const char *port, const char *switches)
{
    TSyslogOutputForm form;
    form.facility = QLatin1String(facility);
    form.priority = QLatin1String(priority);
    form.host = QLatin1String(host);
    form.port = QLatin1String(port);
    const QString on = QLatin1String(switches);
    form.cons = on.contains(QLatin1Char('c'));
    form.ndelay = on.contains(QLatin1Char('n'));
    form.perror = on.contains(QLatin1Char('e'));
    form.pid = on.contains(QLatin1Char('p'));
    return form;
}

} // namespace

void TestOutputFormFill::syslogForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TSyslogOutputForm>("form");

    // The host text is split at its colon into host and port, and the comma after it is dropped.
    QTest::newRow("host, port, authpriv")
        << QStringLiteral("output alert_syslog: host=10.0.0.2:514, LOG_AUTHPRIV LOG_ALERT LOG_PID")
        << syslogform("LOG_AUTHPRIV", "LOG_ALERT", "10.0.0.2", "514", "p");
    QTest::newRow("host without port")
        << QStringLiteral("output alert_syslog: host=loghost, LOG_AUTH LOG_INFO")
        << syslogform("LOG_AUTH", "LOG_INFO", "loghost", "", "");
    QTest::newRow("no host, every switch")
        << QStringLiteral("output alert_syslog: LOG_LOCAL7 LOG_DEBUG LOG_CONS LOG_NDELAY "
                          "LOG_PERROR LOG_PID")
        << syslogform("LOG_LOCAL7", "LOG_DEBUG", "", "", "cnep");
    // "LOG_PERROR" contains "LOG_ERR" as a substring, yet the priority must stay LOG_ALERT and
    // only the perror switch may be set.
    QTest::newRow("perror is no error priority")
        << QStringLiteral("output alert_syslog: LOG_AUTH LOG_ALERT LOG_PERROR")
        << syslogform("LOG_AUTH", "LOG_ALERT", "", "", "e");
    // Names in lower case are stored in the form in upper case.
    QTest::newRow("names in lower case")
        << QStringLiteral("output alert_syslog: log_user log_warning log_cons")
        << syslogform("LOG_USER", "LOG_WARNING", "", "", "c");
    // With an unknown facility and no priority, every field comes out empty, including the "old"
    // values the test starts from.
    QTest::newRow("unknown names")
        << QStringLiteral("output alert_syslog: LOG_KERN") << syslogform("", "", "", "", "");
}

void TestOutputFormFill::syslogForm()
{
    QFETCH(QString, text);
    QFETCH(TSyslogOutputForm, form);
    // Whatever the form held before, it shows only this line afterwards.
    TSyslogOutputForm filled = syslogform("LOG_DAEMON", "LOG_CRIT", "old", "1", "cnep");
    fillsyslogoutputform(text, filled);
    QCOMPARE(filled, form);
}

namespace {

// `value()` returns an empty string past the end of the list, so rows may list only the first five
// fields and the rest stay empty.
TDatabaseOutputForm databaseform(bool log, const QStringList &fields)
{
    TDatabaseOutputForm form;
    form.log = log;
    form.type = fields.value(0);
    form.host = fields.value(1);
    form.port = fields.value(2);
    form.dbname = fields.value(3);
    form.user = fields.value(4);
    form.password = fields.value(5);
    form.sensor = fields.value(6);
    form.encoding = fields.value(7);
    form.detail = fields.value(8);
    return form;
}

} // namespace

void TestOutputFormFill::databaseForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TDatabaseOutputForm>("form");

    // Keys may come in any order; fields the line lacks come out empty rather than "old".
    QTest::newRow("log, mysql, three keys")
        << QStringLiteral("output database: log, mysql, user=snort dbname=snort host=localhost")
        << databaseform(true, {QStringLiteral("mysql"), QStringLiteral("localhost"), QString(),
                               QStringLiteral("snort"), QStringLiteral("snort")});
    QTest::newRow("alert, every key")
        << QStringLiteral("output database: alert, Mysql, host=db port=3306 dbname=ids user=u "
                          "password=pw sensor_name=s1 encoding=base64 detail=Fast")
        << databaseform(false,
                        {QStringLiteral("Mysql"), QStringLiteral("db"), QStringLiteral("3306"),
                         QStringLiteral("ids"), QStringLiteral("u"), QStringLiteral("pw"),
                         QStringLiteral("s1"), QStringLiteral("base64"), QStringLiteral("Fast")});
    // The type is trimmed of its blanks, and upper-case keys are still found.
    QTest::newRow("type with blanks, keys in other case")
        << QStringLiteral("output database: alert,  postgresql , DBNAME=ab USER=cd")
        << databaseform(false, {QStringLiteral("postgresql"), QString(), QString(),
                                QStringLiteral("ab"), QStringLiteral("cd")});
}

void TestOutputFormFill::databaseForm()
{
    QFETCH(QString, text);
    QFETCH(TDatabaseOutputForm, form);
    // Starting every field as "old" shows that the fill clears any field the line does not
    // mention.
    TDatabaseOutputForm filled = databaseform(false, QStringList(9, QStringLiteral("old")));
    QVERIFY(filldatabaseoutputform(text, filled));
    QCOMPARE(filled, form);
}

// A line with only one comma after the colon has no key part, so the fill refuses it and the form,
// `log` included, stays untouched.
void TestOutputFormFill::databaseFormNeedsTwoCommas()
{
    const TDatabaseOutputForm before = databaseform(true, QStringList(9, QStringLiteral("old")));
    TDatabaseOutputForm filled = before;
    QVERIFY(!filldatabaseoutputform(QStringLiteral("output database: log, mysql"), filled));
    QCOMPARE(filled, before);
}

void TestOutputFormFill::xmlForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TXmlOutputForm>("form");

    // Repeated `sanatize=` keys are joined into one field with single blanks, and detail keeps its
    // case, as in "FAST".
    TXmlOutputForm https;
    https.log = true;
    https.protocol = TXmlProtocol::https;
    https.file = QStringLiteral("snortxml");
    https.host = QStringLiteral("10.0.0.5");
    https.port = QStringLiteral("443");
    https.clientcert = QStringLiteral("c.crt");
    https.privatekey = QStringLiteral("c.key");
    https.servercert = QStringLiteral("ca.crt");
    https.serverfile = QStringLiteral("s.txt");
    https.sanatize = QStringLiteral("10.1.0.0/16 10.2.0.0/16");
    https.encoding = TXmlEncoding::base64;
    https.detail = QStringLiteral("FAST");
    QTest::newRow("https, everything")
        << QStringLiteral("output xml: log, file=snortxml protocol=https host=10.0.0.5 port=443 "
                          "cert=c.crt key=c.key ca=ca.crt server=s.txt sanatize=10.1.0.0/16  "
                          "sanatize=10.2.0.0/16 encoding=base64 detail=FAST")
        << https;

    TXmlOutputForm tcp;
    tcp.protocol = TXmlProtocol::tcp;
    tcp.host = QStringLiteral("collector");
    tcp.port = QStringLiteral("9000");
    tcp.encoding = TXmlEncoding::ascii;
    tcp.detail = QStringLiteral("full");
    // Protocol and encoding names are matched in any case; an unknown detail value is read as
    // "full".
    QTest::newRow("tcp, unknown detail")
        << QStringLiteral("output xml: alert, protocol=TCP host=collector port=9000 "
                          "encoding=ASCII detail=medium")
        << tcp;

    TXmlOutputForm file;
    file.file = QStringLiteral("alerts.xml");
    file.detail = QStringLiteral("full");
    // An unknown protocol and an unknown encoding leave the defaults of a fresh form, with only
    // the file and detail set.
    QTest::newRow("file, unknown protocol and encoding")
        << QStringLiteral("output xml: alert, file=alerts.xml protocol=ftp encoding=rot13") << file;
    TXmlOutputForm http = file;
    http.protocol = TXmlProtocol::http;
    http.host = QStringLiteral("web");
    QTest::newRow("http") << QStringLiteral("output xml: alert, file=alerts.xml protocol=http "
                                            "host=web encoding=hex detail=full")
                          << http;
}

void TestOutputFormFill::xmlForm()
{
    QFETCH(QString, text);
    QFETCH(TXmlOutputForm, form);
    // Starting as HTTPS with an "old" client certificate and `sanatize` shows that every row
    // resets these fields when the line does not give them.
    TXmlOutputForm filled;
    filled.sanatize = QStringLiteral("old");
    filled.clientcert = QStringLiteral("old");
    filled.protocol = TXmlProtocol::https;
    fillxmloutputform(text, filled);
    QCOMPARE(filled, form);
}

void TestOutputFormFill::csvForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<TCsvOutputForm>("form");

    QTest::newRow("file and options")
        << QStringLiteral("output csv: alert.csv timestamp,msg,src") << true
        << TCsvOutputForm{QStringLiteral("alert.csv"), QStringLiteral("timestamp,msg,src")};
    // A trailing blank after the file name gives empty options.
    QTest::newRow("file and trailing blank") << QStringLiteral("output csv: alert.csv ") << true
                                             << TCsvOutputForm{QStringLiteral("alert.csv"), {}};
    // The options text is trimmed of its trailing blanks.
    QTest::newRow("options with blanks")
        << QStringLiteral("output csv: a.csv default  ") << true
        << TCsvOutputForm{QStringLiteral("a.csv"), QStringLiteral("default")};
    // Without a colon the fill returns false and both fields keep "old".
    QTest::newRow("no colon") << QStringLiteral("output csv a.csv") << false
                              << TCsvOutputForm{QStringLiteral("old"), QStringLiteral("old")};
}

void TestOutputFormFill::csvForm()
{
    QFETCH(QString, text);
    QFETCH(bool, filled);
    QFETCH(TCsvOutputForm, form);
    TCsvOutputForm result{QStringLiteral("old"), QStringLiteral("old")};
    QCOMPARE(fillcsvoutputform(text, result), filled);
    QCOMPARE(result, form);
}

// A line composed by a form and opened again gives the same line when stored unchanged.
void TestOutputFormFill::composedLinesReadBack_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("file") << QStringLiteral("output log_tcpdump: tcpdump.log");
    QTest::newRow("syslog") << QStringLiteral(
        "output alert_syslog: host=10.0.0.2:514, LOG_LOCAL0 LOG_NOTICE LOG_CONS LOG_PID");
    QTest::newRow("database") << QStringLiteral(
        "output database: log, Oracle, host=h port=1521 dbname=d user=u password=p "
        "sensor_name=s encoding=ascii detail=Full");
    QTest::newRow("xml") << QStringLiteral(
        "output xml: log, file=f protocol=http host=h port=8080 sanatize=10.0.0.0/8  "
        "sanatize=192.168.0.0/16 encoding=base64 detail=fast");
    QTest::newRow("csv") << QStringLiteral("output csv: alert.csv timestamp,msg");
}

// Chooses the fill and compose pair by the line's prefix; only the tcpdump keyword is routed to
// the file form.
void TestOutputFormFill::composedLinesReadBack()
{
    QFETCH(QString, line);
    // Holds the composed line, which may be absent if the filled form does not compose.
    std::optional<QString> again;
    if (line.startsWith(QStringLiteral("output log_tcpdump"))) {
        TFileOutputForm form;
        QVERIFY(fillfileoutputform(line, form));
        again = composefileoutput(form).line;
    } else if (line.startsWith(QStringLiteral("output alert_syslog"))) {
        TSyslogOutputForm form;
        fillsyslogoutputform(line, form);
        again = composesyslogoutput(form).line;
    } else if (line.startsWith(QStringLiteral("output database"))) {
        TDatabaseOutputForm form;
        QVERIFY(filldatabaseoutputform(line, form));
        again = composedatabaseoutput(form).line;
    } else if (line.startsWith(QStringLiteral("output xml"))) {
        TXmlOutputForm form;
        fillxmloutputform(line, form);
        again = composexmloutput(form).line;
    } else {
        TCsvOutputForm form;
        QVERIFY(fillcsvoutputform(line, form));
        again = composecsvoutput(form).line;
    }
    // `value_or` turns a refused line into an empty string, so that case fails the comparison too.
    QCOMPARE(again.value_or(QString()), line);
}

// Supplies a `main` with a `QCoreApplication`; the moc include is needed because the `Q_OBJECT`
// class lives in this source file.
QTEST_GUILESS_MAIN(TestOutputFormFill)
#include "tst_outputformfill.moc"
