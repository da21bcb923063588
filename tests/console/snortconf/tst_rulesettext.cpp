#include "console/snortconf/rulesettext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// The configuration file's text as the ruleset editor loads and saves it.
class TestRulesetText : public QObject
{
    Q_OBJECT

private slots:
    void lineEndingIsKept_data();
    void lineEndingIsKept();
    void savedFileReplacesTheOld();
    void missingFileIsReported();
    void unwritableFolderIsReported();
};

void TestRulesetText::lineEndingIsKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("crlf") << QByteArray("var A 1\r\ninclude x.rules\r\n")
                          << QStringLiteral("var A 1\ninclude x.rules\n")
                          << QByteArray("var A 1\r\ninclude x.rules\r\n");
    QTest::newRow("lf") << QByteArray("var A 1\ninclude x.rules\n")
                        << QStringLiteral("var A 1\ninclude x.rules\n")
                        << QByteArray("var A 1\ninclude x.rules\n");
    QTest::newRow("lf first line empty")
        << QByteArray("\nvar A 1\n") << QStringLiteral("\nvar A 1\n") << QByteArray("\nvar A 1\n");
    // The last line is ended too, as every line the console writes.
    QTest::newRow("last line unended")
        << QByteArray("var A 1\r\nvar B 2") << QStringLiteral("var A 1\nvar B 2")
        << QByteArray("var A 1\r\nvar B 2\r\n");
    QTest::newRow("one line takes crlf")
        << QByteArray("var A 1") << QStringLiteral("var A 1") << QByteArray("var A 1\r\n");
    QTest::newRow("empty") << QByteArray() << QString() << QByteArray();
    QTest::newRow("utf8") << QByteArray("# caf\xc3\xa9\r\n") << QStringLiteral("# caf\u00e9\n")
                          << QByteArray("# caf\xc3\xa9\r\n");
}

void TestRulesetText::lineEndingIsKept()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("snort.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    TRulesetText text;
    QVERIFY(loadrulesettext(path, text));
    QCOMPARE(text.text, shown);
    QVERIFY(saverulesettext(path, text));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), saved);
}

void TestRulesetText::savedFileReplacesTheOld()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("snort.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a much longer old content\r\nthat must be gone\r\n");
    file.close();

    TRulesetText text;
    text.text = QStringLiteral("new\n");
    QVERIFY(saverulesettext(path, text));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new\r\n"));
    // Nothing but the file is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("snort.conf")});
}

void TestRulesetText::missingFileIsReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TRulesetText text;
    text.text = QStringLiteral("kept");
    QString error;
    QVERIFY(!loadrulesettext(dir.filePath(QStringLiteral("none.conf")), text, &error));
    QVERIFY(error.contains(QStringLiteral("none.conf")));
    QCOMPARE(text.text, QStringLiteral("kept"));
}

void TestRulesetText::unwritableFolderIsReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("no/such/folder/snort.conf"));
    QString error;
    QVERIFY(!saverulesettext(path, rulesettextof(QStringLiteral("x")), &error));
    QVERIFY(error.contains(path));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestRulesetText)
#include "tst_rulesettext.moc"
