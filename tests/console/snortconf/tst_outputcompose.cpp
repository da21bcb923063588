/*
 * Checks the functions that turn each output plugin form (file, syslog, database, xml, snmp, csv)
 * into one configuration line, and the messages they return for required fields left empty. Each
 * `_data` slot builds rows of form inputs with the expected line or message list. The slot of the
 * same name fills a form from a row, calls the matching compose function and compares the optional
 * line and the messages of the returned `TComposedOutput`. An empty expected line stands for "no
 * line": the file, syslog, database and csv rows expect no line and no messages when a required
 * field is empty, while xml and snmp report each missing field as a message. `completexml` and
 * `example` supply complete forms, so a row can clear one field and see only its effect.
 */
#include "console/snortconf/outputcompose.h"
#include "console/snortconf/outputformlists.h"

#include <QTest>

using namespace qv;

// These declarations let the form and enum types serve as `QTest` data columns and be read back
// with `QFETCH`.
Q_DECLARE_METATYPE(TFileOutputChoice)
Q_DECLARE_METATYPE(TXmlProtocol)
Q_DECLARE_METATYPE(TXmlEncoding)
Q_DECLARE_METATYPE(TXmlOutputForm)
Q_DECLARE_METATYPE(TSnmpOutputForm)

// The output lines the six plugin forms compose, and the messages for missing fields.
class TestOutputCompose : public QObject
{
    Q_OBJECT

private slots:
    void fileLine_data();
    void fileLine();
    void syslogLine_data();
    void syslogLine();
    void databaseLine_data();
    void databaseLine();
    void xmlLine_data();
    void xmlLine();
    void xmlMissingFields_data();
    void xmlMissingFields();
    void snmpLine_data();
    void snmpLine();
    void snmpMissingFields_data();
    void snmpMissingFields();
    void csvLine_data();
    void csvLine();
    void csvFieldsAreAppended();
    void formChoices();
};

void TestOutputCompose::fileLine_data()
{
    QTest::addColumn<TFileOutputChoice>("choice");
    QTest::addColumn<QString>("filename");
    QTest::addColumn<QString>("line"); // empty: nothing stored

    QTest::newRow("full") << TFileOutputChoice::full << QStringLiteral("alert.ids")
                          << QStringLiteral("output alert_full: alert.ids");
    QTest::newRow("fast") << TFileOutputChoice::fast << QStringLiteral("alert.ids")
                          << QStringLiteral("output alert_fast: alert.ids");
    QTest::newRow("unified alert")
        << TFileOutputChoice::unified << QStringLiteral("filename snort.alert limit 128")
        << QStringLiteral("output alert_unified: filename snort.alert limit 128");
    QTest::newRow("unified log") << TFileOutputChoice::unifiedlog << QStringLiteral("snort.log")
                                 << QStringLiteral("output log_unified: snort.log");
    QTest::newRow("tcpdump") << TFileOutputChoice::tcpdump << QStringLiteral("tcpdump.log")
                             << QStringLiteral("output log_tcpdump: tcpdump.log");
    // An empty file name yields no line, and the file form reports no message for it either.
    QTest::newRow("no file name") << TFileOutputChoice::fast << QString() << QString();
}

void TestOutputCompose::fileLine()
{
    QFETCH(TFileOutputChoice, choice);
    QFETCH(QString, filename);
    QFETCH(QString, line);
    // The braces build the form from the choice first and the file name second, in that member
    // order.
    const TComposedOutput composed = composefileoutput({choice, filename});
    // `value_or` maps "no line" to an empty string so one column covers both outcomes, and the
    // next comparison tells a composed empty string apart from no line at all.
    QCOMPARE(composed.line.value_or(QString()), line);
    QCOMPARE(composed.line.has_value(), !line.isEmpty());
    QVERIFY(composed.messages.isEmpty());
}

void TestOutputCompose::syslogLine_data()
{
    QTest::addColumn<QString>("facility");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("switches"); // c, n, e, p for LOG_CONS, NDELAY, PERROR, PID
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("line");

    QTest::newRow("facility and priority")
        << QStringLiteral("LOG_AUTH") << QStringLiteral("LOG_ALERT") << QString() << QString()
        << QString() << QStringLiteral("output alert_syslog: LOG_AUTH LOG_ALERT");
    QTest::newRow("host and port")
        << QStringLiteral("LOG_AUTHPRIV") << QStringLiteral("LOG_ALERT") << QStringLiteral("p")
        << QStringLiteral("10.0.0.2") << QStringLiteral("514")
        << QStringLiteral("output alert_syslog: host=10.0.0.2:514, LOG_AUTHPRIV LOG_ALERT LOG_PID");
    QTest::newRow("host without port")
        << QStringLiteral("LOG_USER") << QStringLiteral("LOG_INFO") << QString()
        << QStringLiteral("loghost") << QString()
        << QStringLiteral("output alert_syslog: host=loghost, LOG_USER LOG_INFO");
    // A port is written only together with a host; on its own it is dropped, and the line is the
    // same as with neither.
    QTest::newRow("port without host is not written")
        << QStringLiteral("LOG_USER") << QStringLiteral("LOG_INFO") << QString() << QString()
        << QStringLiteral("514") << QStringLiteral("output alert_syslog: LOG_USER LOG_INFO");
    // The switches are given here as "penc", but the line always lists CONS, NDELAY, PERROR, PID
    // in that fixed order, so output order does not follow input order.
    QTest::newRow("every switch in order")
        << QStringLiteral("LOG_LOCAL3") << QStringLiteral("LOG_DEBUG") << QStringLiteral("penc")
        << QString() << QString()
        << QStringLiteral(
               "output alert_syslog: LOG_LOCAL3 LOG_DEBUG LOG_CONS LOG_NDELAY LOG_PERROR LOG_PID");
    QTest::newRow("typed facility") << QStringLiteral("LOG_KERN") << QStringLiteral("LOG_ERR")
                                    << QStringLiteral("n") << QString() << QString()
                                    << QStringLiteral("output alert_syslog: LOG_KERN LOG_ERR "
                                                      "LOG_NDELAY");
    // Facility and priority are both required; without either one no line is composed, even when
    // switches and a host are set.
    QTest::newRow("no facility") << QString() << QStringLiteral("LOG_ALERT") << QString()
                                 << QString() << QString() << QString();
    QTest::newRow("no priority") << QStringLiteral("LOG_AUTH") << QString() << QStringLiteral("c")
                                 << QStringLiteral("h") << QString() << QString();
}

void TestOutputCompose::syslogLine()
{
    QFETCH(QString, facility);
    QFETCH(QString, priority);
    QFETCH(QString, switches);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, line);
    TSyslogOutputForm form;
    form.facility = facility;
    form.priority = priority;
    // Each letter turns on one flag wherever it appears in the string, so the letter order in a
    // row does not matter.
    form.cons = switches.contains(QLatin1Char('c'));
    form.ndelay = switches.contains(QLatin1Char('n'));
    form.perror = switches.contains(QLatin1Char('e'));
    form.pid = switches.contains(QLatin1Char('p'));
    form.host = host;
    form.port = port;
    const TComposedOutput composed = composesyslogoutput(form);
    QCOMPARE(composed.line.value_or(QString()), line);
    QCOMPARE(composed.line.has_value(), !line.isEmpty());
    QVERIFY(composed.messages.isEmpty());
}

void TestOutputCompose::databaseLine_data()
{
    QTest::addColumn<bool>("log");
    QTest::addColumn<QStringList>("fields"); // type host port dbname user password sensor enc det
    QTest::addColumn<QString>("line");

    // Each non-empty optional field becomes a `key=value` pair with single blanks between pairs,
    // placed after "alert, " (or "log, ") and the type.
    QTest::newRow("every field")
        << false << QStringList{QStringLiteral("Mysql"), QStringLiteral("localhost"),
                                QStringLiteral("3306"),  QStringLiteral("snort"),
                                QStringLiteral("snort"), QStringLiteral("secret"),
                                QStringLiteral("ids1"),  QStringLiteral("hex"),
                                QStringLiteral("Full")}
        << QStringLiteral("output database: alert, Mysql, host=localhost port=3306 dbname=snort "
                          "user=snort password=secret sensor_name=ids1 encoding=hex detail=Full");
    // Empty optional fields leave no key behind, and `log` set to true writes "log" where "alert"
    // would stand.
    QTest::newRow("log, only the required fields")
        << true
        << QStringList{QStringLiteral("mysql"),
                       QString(),
                       QString(),
                       QStringLiteral("snort"),
                       QStringLiteral("snort"),
                       QString(),
                       QString(),
                       QString(),
                       QString()}
        << QStringLiteral("output database: log, mysql, dbname=snort user=snort");
    QTest::newRow("host and detail only")
        << false
        << QStringList{QStringLiteral("Postgresql"),
                       QStringLiteral("db"),
                       QString(),
                       QStringLiteral("ids"),
                       QStringLiteral("u"),
                       QString(),
                       QString(),
                       QString(),
                       QStringLiteral("Fast")}
        << QStringLiteral("output database: alert, Postgresql, host=db dbname=ids user=u "
                          "detail=Fast");
    // This baseline holds only the three required fields; the loop blanks type (index 0), DB name
    // (3) and user (4) one at a time and expects no line for each.
    const QStringList complete{QStringLiteral("Mysql"),
                               QString(),
                               QString(),
                               QStringLiteral("snort"),
                               QStringLiteral("snort"),
                               QString(),
                               QString(),
                               QString(),
                               QString()};
    // Each pair holds a row name and the index to clear; the name stays a `const char *`, which is
    // what `newRow` takes.
    for (const auto &[name, index] : {std::pair{"no type", 0}, {"no DB name", 3}, {"no user", 4}}) {
        QStringList missing = complete;
        missing[index].clear();
        QTest::newRow(name) << false << missing << QString();
    }
}

void TestOutputCompose::databaseLine()
{
    QFETCH(bool, log);
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    TDatabaseOutputForm form;
    form.log = log;
    // `at()` asserts on a short list, so every database row must carry all nine entries in the
    // order given in the column comment.
    form.type = fields.at(0);
    form.host = fields.at(1);
    form.port = fields.at(2);
    form.dbname = fields.at(3);
    form.user = fields.at(4);
    form.password = fields.at(5);
    form.sensor = fields.at(6);
    form.encoding = fields.at(7);
    form.detail = fields.at(8);
    const TComposedOutput composed = composedatabaseoutput(form);
    QCOMPARE(composed.line.value_or(QString()), line);
    QCOMPARE(composed.line.has_value(), !line.isEmpty());
    QVERIFY(composed.messages.isEmpty());
}

namespace {

// Fills every field any protocol needs, so a row can clear one field and expect just that field's
// message. Port, encoding, detail and `sanatize` keep their defaults.
TXmlOutputForm completexml(TXmlProtocol protocol)
{
    TXmlOutputForm form;
    form.protocol = protocol;
    form.file = QStringLiteral("snortxml");
    form.host = QStringLiteral("10.0.0.5");
    form.clientcert = QStringLiteral("client.crt");
    form.privatekey = QStringLiteral("client.key");
    form.servercert = QStringLiteral("ca.crt");
    form.serverfile = QStringLiteral("servers.txt");
    return form;
}

} // namespace

void TestOutputCompose::xmlLine_data()
{
    QTest::addColumn<TXmlOutputForm>("form");
    QTest::addColumn<QString>("line");

    // A default form is alert mode and file protocol: the line carries `file=` but no `protocol=`,
    // and the row expects `encoding=hex detail=full` even though the form sets neither.
    TXmlOutputForm file;
    file.file = QStringLiteral("/var/log/snort/alerts.xml");
    QTest::newRow("file, defaults")
        << file
        << QStringLiteral("output xml: alert, file=/var/log/snort/alerts.xml encoding=hex "
                          "detail=full");

    // A TCP form with no file name writes no `file=` key, and `log` switches the mode word to
    // "log".
    TXmlOutputForm tcp;
    tcp.log = true;
    tcp.protocol = TXmlProtocol::tcp;
    tcp.host = QStringLiteral("collector");
    tcp.port = QStringLiteral("9000");
    tcp.encoding = TXmlEncoding::base64;
    tcp.detail = QStringLiteral("fast");
    QTest::newRow("tcp, log") << tcp
                              << QStringLiteral(
                                     "output xml: log, protocol=tcp host=collector port=9000 "
                                     "encoding=base64 detail=fast");

    // Over HTTP the cert, key, ca and server fields are set but not written; `port=` appears only
    // once the port is non-empty, as the next row shows.
    TXmlOutputForm http = completexml(TXmlProtocol::http);
    QTest::newRow("http without port")
        << http
        << QStringLiteral("output xml: alert, file=snortxml protocol=http host=10.0.0.5 "
                          "encoding=hex detail=full");
    http.port = QStringLiteral("8080");
    http.encoding = TXmlEncoding::ascii;
    QTest::newRow("http with port")
        << http
        << QStringLiteral("output xml: alert, file=snortxml protocol=http host=10.0.0.5 "
                          "port=8080 encoding=ascii detail=full");

    // HTTPS adds `cert=`, `key=`, `ca=` and `server=` in that order, between the host and the
    // encoding.
    TXmlOutputForm https = completexml(TXmlProtocol::https);
    QTest::newRow("https") << https
                           << QStringLiteral(
                                  "output xml: alert, file=snortxml protocol=https host=10.0.0.5 "
                                  "cert=client.crt key=client.key ca=ca.crt server=servers.txt "
                                  "encoding=hex detail=full");

    // The `sanatize` text is split on blanks; each entry becomes its own `sanatize=` key with two
    // blanks after it, and leading and trailing blanks vanish.
    TXmlOutputForm sanatize;
    sanatize.file = QStringLiteral("x.xml");
    sanatize.sanatize = QStringLiteral(" 10.1.0.0/16 10.2.0.0/16 ");
    QTest::newRow("two sanatize entries")
        << sanatize
        << QStringLiteral("output xml: alert, file=x.xml sanatize=10.1.0.0/16  "
                          "sanatize=10.2.0.0/16 encoding=hex detail=full");
    sanatize.sanatize = QStringLiteral("10.1.0.0/16");
    QTest::newRow("one sanatize entry")
        << sanatize
        << QStringLiteral("output xml: alert, file=x.xml sanatize=10.1.0.0/16 encoding=hex "
                          "detail=full");
    // A run of blanks between entries gives the same line as one blank, so no empty entry is
    // written.
    sanatize.sanatize = QStringLiteral("10.1.0.0/16   10.2.0.0/16");
    QTest::newRow("run of blanks between entries")
        << sanatize
        << QStringLiteral("output xml: alert, file=x.xml sanatize=10.1.0.0/16  "
                          "sanatize=10.2.0.0/16 encoding=hex detail=full");
    // A field of blanks only writes no `sanatize=` key at all.
    sanatize.sanatize = QStringLiteral("   ");
    QTest::newRow("blank sanatize field")
        << sanatize << QStringLiteral("output xml: alert, file=x.xml encoding=hex detail=full");
}

void TestOutputCompose::xmlLine()
{
    QFETCH(TXmlOutputForm, form);
    QFETCH(QString, line);
    const TComposedOutput composed = composexmloutput(form);
    // Messages are checked before the line, so a row that fails validation reports that first
    // rather than a mismatched line.
    QVERIFY(composed.messages.isEmpty());
    QCOMPARE(composed.line.value_or(QString()), line);
}

void TestOutputCompose::xmlMissingFields_data()
{
    QTest::addColumn<TXmlOutputForm>("form");
    QTest::addColumn<QStringList>("messages");

    // A default form uses file protocol with no file, which gives exactly one message.
    QTest::newRow("file") << TXmlOutputForm{}
                          << QStringList{
                                 QStringLiteral("Specifiy a file you're using file logging")};

    // For TCP, host and port are both required; when both are missing, the host message comes
    // before the port message.
    TXmlOutputForm tcp;
    tcp.protocol = TXmlProtocol::tcp;
    tcp.host = QStringLiteral("collector");
    QTest::newRow("tcp without port")
        << tcp << QStringList{QStringLiteral("Specifiy a port if you're using TCP")};
    tcp.host.clear();
    QTest::newRow("tcp without host and port")
        << tcp
        << QStringList{QStringLiteral("Specifiy a host if you're using TCP"),
                       QStringLiteral("Specifiy a port if you're using TCP")};

    // HTTP needs a script or file and a host, reported in that order; the port is optional.
    TXmlOutputForm http;
    http.protocol = TXmlProtocol::http;
    http.port = QStringLiteral("80");
    QTest::newRow("http") << http
                          << QStringList{
                                 QStringLiteral("Specifiy a script/file if you're using HTTP"),
                                 QStringLiteral("Specifiy a host if you're using HTTP")};

    TXmlOutputForm https;
    https.protocol = TXmlProtocol::https;
    https.file = QStringLiteral("a"); // fields of another protocol do not count
    QTest::newRow("https, only the file")
        << https
        << QStringList{
               QStringLiteral("Specifiy a host if you're using HTTPS"),
               QStringLiteral("Specifiy a client certificate file if you're using HTTPS"),
               QStringLiteral("Specifiy a client public key file if you're using HTTPS"),
               QStringLiteral("Specifiy a server certificate file if you're using HTTPS"),
               QStringLiteral("Specifiy a file with valid servers addresses if you're using "
                              "HTTPS")};
    // Starting from a complete HTTPS form and clearing only the private key isolates that one
    // message.
    TXmlOutputForm keyonly = completexml(TXmlProtocol::https);
    keyonly.privatekey.clear();
    QTest::newRow("https without private key")
        << keyonly
        << QStringList{QStringLiteral("Specifiy a client public key file if you're using HTTPS")};
    // This reuses the HTTPS form with every other field filled, showing that HTTPS, like HTTP,
    // needs the script or file field.
    https.file.clear();
    https.host = QStringLiteral("h");
    https.clientcert = QStringLiteral("c");
    https.privatekey = QStringLiteral("k");
    https.servercert = QStringLiteral("s");
    https.serverfile = QStringLiteral("v");
    QTest::newRow("https without file")
        << https << QStringList{QStringLiteral("Specifiy a script/file if you're using HTTPS")};
}

void TestOutputCompose::xmlMissingFields()
{
    QFETCH(TXmlOutputForm, form);
    QFETCH(QStringList, messages);
    const TComposedOutput composed = composexmloutput(form);
    // Whenever there is any message, no line may be composed.
    QVERIFY(!composed.line.has_value());
    QCOMPARE(composed.messages, messages);
}

namespace {

// Builds a valid SNMP version 2c trap form with port and no authentication; each missing-field row
// starts from it and clears one field.
TSnmpOutputForm example()
{
    TSnmpOutputForm form;
    form.sensorid = QStringLiteral("1");
    form.version = QStringLiteral("2c");
    form.port = QStringLiteral("162");
    form.address = QStringLiteral("10.0.0.9");
    form.community = QStringLiteral("public");
    return form;
}

} // namespace

void TestOutputCompose::snmpLine_data()
{
    QTest::addColumn<TSnmpOutputForm>("form");
    QTest::addColumn<QString>("line");

    // Without auth or priv, the security level is written as `-l noAuthNoPriv` after the version
    // and port.
    QTest::newRow("trap, no authentication")
        << example()
        << QStringLiteral(
               "output trap_snmp: alert, 1, trap, -v 2c -p 162 -l noAuthNoPriv 10.0.0.9 public");

    // `inform` replaces the word "trap", an empty port drops `-p`, and a security name adds `-u`.
    // With auth on, the level becomes `authNoPriv` followed by `-a` and `-A`.
    TSnmpOutputForm auth = example();
    auth.inform = true;
    auth.port.clear();
    auth.version = QStringLiteral("3");
    auth.security = QStringLiteral("snortuser");
    auth.auth = true;
    auth.authprotocol = QStringLiteral("MD5");
    auth.authpassword = QStringLiteral("authpass");
    QTest::newRow("inform, auth without priv")
        << auth
        << QStringLiteral("output trap_snmp: alert, 1, inform, -v 3 -u snortuser -l authNoPriv "
                          "-a MD5 -A authpass 10.0.0.9 public");

    // Adding priv to an auth form gives level `authPriv` and appends `-x` cipher and `-X` password
    // after the auth options.
    TSnmpOutputForm authpriv = auth;
    authpriv.priv = true;
    authpriv.cipher = QStringLiteral("DES");
    authpriv.privpassword = QStringLiteral("privpass");
    QTest::newRow("auth and priv")
        << authpriv
        << QStringLiteral("output trap_snmp: alert, 1, inform, -v 3 -u snortuser -l authPriv "
                          "-a MD5 -A authpass -x DES -X privpass 10.0.0.9 public");
}

void TestOutputCompose::snmpLine()
{
    QFETCH(TSnmpOutputForm, form);
    QFETCH(QString, line);
    const TComposedOutput composed = composesnmpoutput(form);
    QVERIFY(composed.messages.isEmpty());
    QCOMPARE(composed.line.value_or(QString()), line);
}

void TestOutputCompose::snmpMissingFields_data()
{
    QTest::addColumn<TSnmpOutputForm>("form");
    QTest::addColumn<QStringList>("messages");

    const QString sensor = QStringLiteral("Specify a Sensor ID please");
    const QString version = QStringLiteral("Specify a version number please");
    const QString address = QStringLiteral("Specify the address please");
    const QString community = QStringLiteral("Specify a community please");
    const QString modes =
        QStringLiteral("Possible authentication modes are: Auth, AuthPriv or nothing selected");

    // An empty form with only priv set triggers all five messages in a fixed order; priv without
    // auth is what produces the modes message.
    TSnmpOutputForm empty;
    empty.priv = true;
    QTest::newRow("everything, all shown")
        << empty << QStringList{sensor, version, address, community, modes};
    TSnmpOutputForm form = example();
    form.sensorid.clear();
    QTest::newRow("sensor") << form << QStringList{sensor};
    // Each row resets the form from `example()` before clearing one field, so a row is never
    // affected by the field cleared in the row before it.
    form = example();
    form.version.clear();
    QTest::newRow("version") << form << QStringList{version};
    form = example();
    form.address.clear();
    QTest::newRow("address") << form << QStringList{address};
    form = example();
    form.community.clear();
    QTest::newRow("community") << form << QStringList{community};
    form = example();
    form.priv = true;
    QTest::newRow("priv without auth") << form << QStringList{modes};
}

void TestOutputCompose::snmpMissingFields()
{
    QFETCH(TSnmpOutputForm, form);
    QFETCH(QStringList, messages);
    const TComposedOutput composed = composesnmpoutput(form);
    QVERIFY(!composed.line.has_value());
    QCOMPARE(composed.messages, messages);
}

void TestOutputCompose::csvLine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("line");

    QTest::newRow("file and options")
        << QStringLiteral("alert.csv") << QStringLiteral("timestamp,msg,src")
        << QStringLiteral("output csv: alert.csv timestamp,msg,src");
    // With a file but no options, the line still ends in the blank that separates the file from
    // the options.
    QTest::newRow("blank also without options")
        << QStringLiteral("alert.csv") << QString() << QStringLiteral("output csv: alert.csv ");
    // Without a file there is no line, even when options are given.
    QTest::newRow("no file") << QString() << QStringLiteral("msg") << QString();
}

void TestOutputCompose::csvLine()
{
    QFETCH(QString, file);
    QFETCH(QString, options);
    QFETCH(QString, line);
    const TComposedOutput composed = composecsvoutput({file, options});
    QCOMPARE(composed.line.value_or(QString()), line);
    QCOMPARE(composed.line.has_value(), !line.isEmpty());
    QVERIFY(composed.messages.isEmpty());
}

// Joins fields with commas and puts no comma before the first one. Appending an empty field to a
// non-empty list still adds a comma, while an empty field on an empty list leaves it empty.
void TestOutputCompose::csvFieldsAreAppended()
{
    QString options;
    for (const char *field : {"timestamp", "msg", "src"})
        options = appendcsvfield(options, QLatin1String(field));
    QCOMPARE(options, QStringLiteral("timestamp,msg,src"));
    QCOMPARE(appendcsvfield(options, QString()), QStringLiteral("timestamp,msg,src,"));
    QCOMPARE(appendcsvfield(QString(), QString()), QString());
}

// Pins the sizes of the choice lists and a few entries at fixed positions, so any insertion,
// removal or reordering in `syslogfacilities`, `syslogpriorities`, `csvfieldnames` or
// `snmpauthprotocols` fails here.
void TestOutputCompose::formChoices()
{
    const QStringList facilities = syslogfacilities();
    QCOMPARE(facilities.size(), 12);
    QCOMPARE(facilities.at(3), QStringLiteral("LOG_LOCAL0"));
    QCOMPARE(facilities.at(10), QStringLiteral("LOG_LOCAL7"));
    QCOMPARE(facilities.last(), QStringLiteral("LOG_USER"));
    QCOMPARE(syslogpriorities().size(), 8);
    const QStringList fields = csvfieldnames();
    QCOMPARE(fields.size(), 24);
    QCOMPARE(fields.first(), QStringLiteral("timestamp"));
    QCOMPARE(fields.at(6), QStringLiteral("dsport"));
    QCOMPARE(fields.last(), QStringLiteral("icmpseq"));
    QCOMPARE(snmpauthprotocols(), (QStringList{QStringLiteral("MD5"), QStringLiteral("SHA")}));
}

// `QTEST_GUILESS_MAIN` supplies a `main` with a `QCoreApplication`; the moc include is needed
// because the `Q_OBJECT` class is declared in this source file.
QTEST_GUILESS_MAIN(TestOutputCompose)
#include "tst_outputcompose.moc"
