/*
 * Checks that checksetup returns the message of the first check that refuses a record, or no
 * message when all pass. Each data row names one field, the value to put into it and the expected
 * message. An empty string in that column means the record is accepted. The test function copies a
 * passing record, overwrites only the named field and compares the result. The shared messages
 * come from named constants, while the name, mail, user, network and DNS messages are spelled out
 * here, so any change of wording there breaks these rows.
 */
#include "setup/setupchecks.h"

#include <QTest>

using namespace qv;

namespace {

// Every answer here passes, so a row that changes one field tests only that field's check. The
// "all good" row shows that a password with a blank, a quote and a dollar sign is accepted, and so
// is a secondary DNS without a /32 suffix. nic is left empty, which is also accepted.
SetupRecord goodRecord()
{
    SetupRecord r;
    r.webname = QStringLiteral("ids.example.net");
    r.port = QStringLiteral("8877");
    r.adminmail = QStringLiteral("admin@example.net");
    r.username = QStringLiteral("marsh");
    r.password = QStringLiteral("pa ss \"$word");
    r.snorthomeedit = QStringLiteral("192.168.1.0/24");
    r.primarydns = QStringLiteral("192.168.1.1/32");
    r.secondarydns = QStringLiteral("192.168.1.2");
    return r;
}

} // namespace

// The checks of a setup run, in their order, with the answers each refuses.
class TestSetupChecks : public QObject
{
    Q_OBJECT

private slots:
    void firstFailingCheckGivesItsMessage_data();
    void firstFailingCheckGivesItsMessage();
};

void TestSetupChecks::firstFailingCheckGivesItsMessage_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");

    // Messages used by several rows are read once. none is a null string, which matches
    // value_or(QString()) when no check refuses.
    const QString incomplete = QString::fromLatin1(SetupIncompleteMessage);
    const QString port = QString::fromLatin1(PortRangeMessage);
    const QString nic = QString::fromLatin1(InterfaceNumberMessage);
    const QString none;

    QTest::newRow("all good") << "webname"
                              << "ids.example.net" << none;
    QTest::newRow("address as server name") << "webname"
                                            << "10.0.0.5" << none;
    // Each of the eight text answers, emptied on its own, gives the same incomplete-setup message.
    // nic is not in this list because an empty interface is accepted.
    for (const char *field : {"webname", "username", "password", "adminmail", "port",
                              "snorthomeedit", "primarydns", "secondarydns"})
        QTest::newRow(qPrintable(QStringLiteral("empty %1").arg(QLatin1String(field))))
            << field << "" << incomplete;
    QTest::newRow("port 8877") << "port"
                               << "8877" << none;
    // 1 and 65535 pass while 0 and 65536 fail, so the range is 1 to 65535 inclusive. "80a", " 80"
    // and "-80" show that trailing letters, a leading blank or a sign are refused, not trimmed or
    // parsed partway.
    QTest::newRow("port 1") << "port"
                            << "1" << none;
    QTest::newRow("port 65535") << "port"
                                << "65535" << none;
    QTest::newRow("port 0") << "port"
                            << "0" << port;
    QTest::newRow("port 65536") << "port"
                                << "65536" << port;
    QTest::newRow("port 80a") << "port"
                              << "80a" << port;
    QTest::newRow("port with blank") << "port"
                                     << " 80" << port;
    QTest::newRow("port negative") << "port"
                                   << "-80" << port;
    // The interface answer is a number from 1 up to the count passed to checksetup, here 3. Empty
    // and 3 pass, while 0 and 4 fail. A name, or a number too large for ordinary integers, gets
    // the same message.
    QTest::newRow("no interface") << "nic"
                                  << "" << none;
    QTest::newRow("interface 3 of 3") << "nic"
                                      << "3" << none;
    QTest::newRow("interface 0") << "nic"
                                 << "0" << nic;
    QTest::newRow("interface beyond the list") << "nic"
                                               << "4" << nic;
    QTest::newRow("interface name") << "nic"
                                    << "eth0" << nic;
    QTest::newRow("interface huge") << "nic"
                                    << "999999999999999999" << nic;
    // A newline, a quote or a name of 10240 characters each fail the host-name check.
    QTest::newRow("server name with newline") << "webname"
                                              << "ids\nServerRoot /"
                                              << "DNS/IP must be a host name or an IP address";
    QTest::newRow("server name with quote") << "webname"
                                            << "ids\"x"
                                            << "DNS/IP must be a host name or an IP address";
    QTest::newRow("server name of 10 KB") << "webname" << QString(10240, QLatin1Char('a'))
                                          << "DNS/IP must be a host name or an IP address";
    QTest::newRow("mail with blank")
        << "adminmail"
        << "a b@c"
        << "Administrator E-Mail address must not contain blanks, quotes or line breaks";
    QTest::newRow("mail with newline")
        << "adminmail"
        << "a@b\nListen 1"
        << "Administrator E-Mail address must not contain blanks, quotes or line breaks";
    QTest::newRow("user with colon")
        << "username"
        << "a:b"
        << "Username must not contain blanks, quotes, \":\" or line breaks";
    QTest::newRow("user with blank")
        << "username"
        << "a b"
        << "Username must not contain blanks, quotes, \":\" or line breaks";
    // The password has no such limits: 10240 characters followed by a newline, a dollar sign and
    // both quote marks still pass.
    QTest::newRow("password of 10 KB with newline")
        << "password" << QString(10240, QLatin1Char('p')) + QStringLiteral("\n$'\"") << none;
    // The home network accepts "any" or a bracketed, comma-separated list of networks. It refuses
    // free text, a mask above 32 and an octet above 255.
    QTest::newRow("home network any") << "snorthomeedit"
                                      << "any" << none;
    QTest::newRow("home network list") << "snorthomeedit"
                                       << "[10.0.0.0/8,192.168.1.0/24]" << none;
    QTest::newRow("home network text") << "snorthomeedit"
                                       << "my home"
                                       << "Home network must be a network such as 192.168.1.0/24";
    QTest::newRow("home network mask 33")
        << "snorthomeedit"
        << "10.0.0.0/33"
        << "Home network must be a network such as 192.168.1.0/24";
    QTest::newRow("home network octet 256")
        << "snorthomeedit"
        << "10.0.256.0/24"
        << "Home network must be a network such as 192.168.1.0/24";
    // Both DNS answers must be addresses, not names or text with a newline.
    QTest::newRow("primary dns name")
        << "primarydns"
        << "dns.example"
        << "Primary DNS Server must be an address such as 192.168.1.1/32";
    QTest::newRow("secondary dns with newline")
        << "secondarydns"
        << "10.0.0.1\nvar X"
        << "Secondary DNS Server must be an address such as 192.168.1.2/32";
}

void TestSetupChecks::firstFailingCheckGivesItsMessage()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);

    SetupRecord r = goodRecord();
    // fields and names are parallel arrays in the same order, so the loop writes value into the
    // one field whose name matches the row.
    QString *fields[] = {&r.webname,       &r.port,       &r.adminmail,    &r.username, &r.password,
                         &r.snorthomeedit, &r.primarydns, &r.secondarydns, &r.nic};
    const char *names[] = {"webname",       "port",       "adminmail",    "username", "password",
                           "snorthomeedit", "primarydns", "secondarydns", "nic"};
    for (size_t i = 0; i < std::size(names); ++i) {
        if (field == QLatin1String(names[i]))
            *fields[i] = value;
    }
    // The second argument, 3, is the interface count the nic answer is checked against. An empty
    // optional becomes the null string that accepting rows expect.
    QCOMPARE(checksetup(r, 3).value_or(QString()), message);
}

QTEST_GUILESS_MAIN(TestSetupChecks)
#include "tst_setupchecks.moc"
