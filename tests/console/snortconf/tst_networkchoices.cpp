/*
 * Checks how networkchoices turns a list of addresses and a capture adapter list into the address
 * choices, numbered adapter rows, names, descriptions and error text. It also checks how
 * adapterinterface maps a picked row back to a device name. Fixed input comes from threeAdapters,
 * and a last case runs updateips on the real machine.
 */
#include "console/snortconf/networkchoices.h"

#include <QTest>

using namespace qv;

// What "Update lists" offers on the parameters page, from given addresses and adapters.
class TestNetworkChoices : public QObject
{
    Q_OBJECT

private slots:
    void adaptersAreNumberedFromOneInTheLibrarysOrder();
    void pickingARowGivesItsDeviceName_data();
    void pickingARowGivesItsDeviceName();
    void failingAdapterCallLeavesAnEmptyListWithTheReason();
    void thisMachine();
};

namespace {

// Three adapters in order, and only the middle one has a description; the trailing empty string is
// the adapter error, so no failure is reported.
CaptureAdapterList threeAdapters()
{
    return {{{QStringLiteral("eth0"), QString()},
             {QStringLiteral("any"), QStringLiteral("Pseudo-device that captures on all")},
             {QStringLiteral("lo"), QString()}},
            QString()};
}

} // namespace

void TestNetworkChoices::adaptersAreNumberedFromOneInTheLibrarysOrder()
{
    const QStringList addresses{QStringLiteral("10.0.0.5"), QStringLiteral("10.0.1.7")};
    const TNetworkChoices choices = networkchoices(addresses, threeAdapters());
    QCOMPARE(choices.ipchoices, addresses);
    // Row labels count from one, so index 0 "eth0" becomes "1: eth0", while adapternames keeps the
    // bare device name for lookup.
    QCOMPARE(choices.adapterrows, (QStringList{QStringLiteral("1: eth0"), QStringLiteral("2: any"),
                                               QStringLiteral("3: lo")}));
    QCOMPARE(choices.adapternames,
             (QStringList{QStringLiteral("eth0"), QStringLiteral("any"), QStringLiteral("lo")}));
    // Descriptions line up with names by index, so index 1 holds the text given for "any".
    QCOMPARE(choices.adapterdescriptions.at(1),
             QStringLiteral("Pseudo-device that captures on all"));
    QVERIFY(choices.adaptererror.isEmpty());
}

void TestNetworkChoices::pickingARowGivesItsDeviceName_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first") << 0 << QStringLiteral("eth0");
    QTest::newRow("last") << 2 << QStringLiteral("lo");
    // Both -1 (nothing picked) and 3 (one past the last of three rows) give an empty name instead
    // of failing.
    QTest::newRow("no row") << -1 << QString();
    QTest::newRow("past the end") << 3 << QString();
}

void TestNetworkChoices::pickingARowGivesItsDeviceName()
{
    QFETCH(int, row);
    QFETCH(QString, expected);
    QCOMPARE(adapterinterface(networkchoices({}, threeAdapters()), row), expected);
}

void TestNetworkChoices::failingAdapterCallLeavesAnEmptyListWithTheReason()
{
    // The adapter list is empty and carries an error text, yet the addresses still pass through
    // unchanged.
    const TNetworkChoices choices = networkchoices(
        {QStringLiteral("10.0.0.5")}, {{}, QStringLiteral("socket: Operation not permitted")});
    QVERIFY(choices.adapterrows.isEmpty());
    QVERIFY(choices.adapternames.isEmpty());
    QCOMPARE(choices.adaptererror, QStringLiteral("socket: Operation not permitted"));
    QCOMPARE(choices.ipchoices, QStringList{QStringLiteral("10.0.0.5")});
    // With no rows, even row 0 is out of range and yields an empty name.
    QCOMPARE(adapterinterface(choices, 0), QString());
}

void TestNetworkChoices::thisMachine()
{
    // Results depend on the host, so only the shape is checked: at most 11 addresses, parallel
    // lists of equal size, and each label built from its index plus one and its name.
    const TNetworkChoices choices = updateips();
    QVERIFY(choices.ipchoices.size() <= 11);
    QCOMPARE(choices.adapterrows.size(), choices.adapternames.size());
    QCOMPARE(choices.adapterdescriptions.size(), choices.adapternames.size());
    for (int row = 0; row < choices.adapterrows.size(); ++row)
        QCOMPARE(choices.adapterrows.at(row),
                 QString::number(row + 1) + QStringLiteral(": ") + choices.adapternames.at(row));
}

QTEST_GUILESS_MAIN(TestNetworkChoices)
#include "tst_networkchoices.moc"
