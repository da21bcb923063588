/*
 * Checks that a CVE address set in Lookupcve replaces the built-in CVE address of referencetourl
 * once trimmed, with %1 taking the reference id. Empty or blank settings and other reference
 * systems keep the built-in addresses.
 */
#include "console/ruletools/referencetourl.h"

#include <QTest>

using namespace qv;

class TestReferenceHosts : public QObject
{
    Q_OBJECT

private slots:
    void settingsReplaceBuiltInAddresses_data();
    void settingsReplaceBuiltInAddresses();
};

void TestReferenceHosts::settingsReplaceBuiltInAddresses_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("address");
    // Expected built-in addresses come from referencetourl without hosts, so the rows do not fix
    // their text.
    const QString builtin = referencetourl(QStringLiteral("cve,2004-0001"));
    QTest::newRow("empty keeps the built-in address")
        << QString() << QStringLiteral("cve,2004-0001") << builtin;
    QTest::newRow("blanks keep the built-in address")
        << QStringLiteral("  ") << QStringLiteral("cve,2004-0001") << builtin;
    QTest::newRow("a mirror replaces it")
        << QStringLiteral(" http://127.0.0.1:8080/cve/%1 ") << QStringLiteral("cve,2004-0001")
        << QStringLiteral("http://127.0.0.1:8080/cve/2004-0001");
    QTest::newRow("other systems keep theirs")
        << QStringLiteral("http://127.0.0.1:8080/cve/%1") << QStringLiteral("nessus,10001")
        << referencetourl(QStringLiteral("nessus,10001"));
}

void TestReferenceHosts::settingsReplaceBuiltInAddresses()
{
    QFETCH(QString, setting);
    QFETCH(QString, reference);
    QFETCH(QString, address);
    TConsoleSettings settings;
    settings.Lookupcve = setting;
    // referenceHostsOf turns the settings into the hosts that are passed as the second argument.
    QCOMPARE(referencetourl(reference, referenceHostsOf(settings)), address);
}

QTEST_GUILESS_MAIN(TestReferenceHosts)
#include "tst_referencehosts.moc"
