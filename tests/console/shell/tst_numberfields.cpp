/*
 * Table-driven checks of two pure helpers. isportnumber and ispositivenumber judge typed text, and
 * splitlogpath cuts one log path into a folder and a file name. Each row gives an input and both
 * expected results, so the edges of the accepted ranges sit side by side.
 */
#include "console/shell/logpathchoice.h"
#include "console/shell/numberfields.h"

#include <QTest>

using namespace qv;

// The typed-number rules of the parameters page and the split of page 1's log path.
class TestNumberFields : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void logPath_data();
    void logPath();
};

void TestNumberFields::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("port");
    QTest::addColumn<bool>("positive");
    // A port is a whole number from 1 to 65535, while a positive number need only be above zero,
    // so 65536 passes only the second. Empty, fractional, negative, lettered and beyond-32-bit
    // text fails both.
    QTest::newRow("lowest port") << QStringLiteral("1") << true << true;
    QTest::newRow("highest port") << QStringLiteral("65535") << true << true;
    QTest::newRow("above the ports") << QStringLiteral("65536") << false << true;
    QTest::newRow("zero") << QStringLiteral("0") << false << false;
    QTest::newRow("negative") << QStringLiteral("-5") << false << false;
    QTest::newRow("empty") << QString() << false << false;
    QTest::newRow("fraction") << QStringLiteral("1.5") << false << false;
    QTest::newRow("letters") << QStringLiteral("80a") << false << false;
    QTest::newRow("beyond 32 bits") << QStringLiteral("99999999999") << false << false;
}

void TestNumberFields::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, port);
    QFETCH(bool, positive);
    QCOMPARE(isportnumber(text), port);
    QCOMPARE(ispositivenumber(text), positive);
}

// The folder keeps its trailing slash, and either part may be empty.
void TestNumberFields::logPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("filename");
    QTest::newRow("full path") << QStringLiteral("/var/log/snort/alert.ids")
                               << QStringLiteral("/var/log/snort/") << QStringLiteral("alert.ids");
    QTest::newRow("folder only") << QStringLiteral("/var/log/snort/")
                                 << QStringLiteral("/var/log/snort/") << QString();
    QTest::newRow("file name only")
        << QStringLiteral("alert.ids") << QString() << QStringLiteral("alert.ids");
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestNumberFields::logPath()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, filename);
    const TLogPathParts parts = splitlogpath(path);
    QCOMPARE(parts.folder, folder);
    QCOMPARE(parts.filename, filename);
    // Whatever the split, joining the parts gives back the input, so no character is lost or
    // added.
    QCOMPARE(parts.folder + parts.filename, path);
}

QTEST_GUILESS_MAIN(TestNumberFields)
#include "tst_numberfields.moc"
