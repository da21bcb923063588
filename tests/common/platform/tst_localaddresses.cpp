/*
 * Tests the local address helpers and capture adapter discovery. `localaddresstexts` is fed fixed
 * address lists to show that loopback and IPv6 addresses are skipped and that only the first
 * eleven remaining ones are kept. `getlocaladdresses` is compared against the same rule applied by
 * hand to this machine's interfaces that are up, cut to `maxlocaladdresses`. `findcaptureadapters`
 * must either report an error with no adapters or list named adapters that include every interface
 * that is up.
 */
#include "common/platform/captureadapters.h"
#include "common/platform/localaddresses.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTest>

using namespace qv;

// The local address list and the capture adapters of this machine.
class TestLocalAddresses : public QObject
{
    Q_OBJECT

private slots:
    void addressTexts_data();
    void addressTexts();
    void thisMachinesAddressesAreUpIPv4Interfaces();
    void captureAdaptersHaveNamesOrAnError();
};

void TestLocalAddresses::addressTexts_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QStringList>("expected");

    QStringList thirteen;
    for (int i = 1; i <= 13; ++i)
        thirteen.append(QStringLiteral("192.168.7.%1").arg(i));
    // Of 13 usable addresses only the first 11 are returned, in input order.
    QTest::newRow("13 addresses give the first 11") << thirteen << thirteen.mid(0, 11);
    QTest::newRow("exactly 11") << thirteen.mid(0, 11) << thirteen.mid(0, 11);
    QTest::newRow("none") << QStringList() << QStringList();
    QTest::newRow("loopback and IPv6 are skipped")
        << QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("::1"),
                       QStringLiteral("10.0.0.5"),  QStringLiteral("fe80::1"),
                       QStringLiteral("127.0.1.1"), QStringLiteral("172.16.0.9")}
        << QStringList{QStringLiteral("10.0.0.5"), QStringLiteral("172.16.0.9")};

    // Skipped addresses do not count towards the eleven.
    QStringList mixed{QStringLiteral("::1"), QStringLiteral("127.0.0.1")};
    mixed += thirteen;
    // Two skipped addresses come first, yet the result is still the first 11 of the thirteen
    // usable ones, so skipped entries do not use up slots.
    QTest::newRow("skipped ones do not count") << mixed << thirteen.mid(0, 11);
}

void TestLocalAddresses::addressTexts()
{
    QFETCH(QStringList, addresses);
    QFETCH(QStringList, expected);
    QList<QHostAddress> hosts;
    for (const QString &text : std::as_const(addresses))
        hosts.append(QHostAddress(text));
    QCOMPARE(localaddresstexts(hosts), expected);
}

void TestLocalAddresses::thisMachinesAddressesAreUpIPv4Interfaces()
{
    QStringList expected;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (!(interface.flags() & QNetworkInterface::IsUp))
            continue;
        const auto entries = interface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                expected.append(ip.toString());
        }
    }
    // The expected list keeps interface and entry order, IPv4 only, without loopback, then is cut
    // to `maxlocaladdresses`.
    QCOMPARE(getlocaladdresses(), expected.mid(0, maxlocaladdresses));
}

void TestLocalAddresses::captureAdaptersHaveNamesOrAnError()
{
    const CaptureAdapterList list = findcaptureadapters();
    // An error must come with an empty adapter list. The interface check is then skipped, so the
    // test passes where adapters cannot be found.
    if (!list.error.isEmpty()) {
        QVERIFY(list.adapters.isEmpty());
        return;
    }
    QStringList names;
    for (const CaptureAdapter &adapter : list.adapters) {
        QVERIFY(!adapter.name.isEmpty());
        names.append(adapter.name);
    }
    // Every interface that is up can be captured on, so the library lists it.
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (interface.flags() & QNetworkInterface::IsUp)
            QVERIFY2(names.contains(interface.name()), qPrintable(interface.name()));
    }
}

QTEST_GUILESS_MAIN(TestLocalAddresses)
#include "tst_localaddresses.moc"
