/*
 * Tests TRulesetText, the editor's copy of a configuration file. loadrulesettext reads the bytes
 * as UTF-8 and stores text with every CRLF turned into LF. saverulesettext writes the text back,
 * ending each line. rulesettextof builds a value from a string, and configurationfiletoolarge
 * gives the size-limit message. The data rows show the line ending is taken from the file at load,
 * with CRLF written when the file offers none; a failing load leaves the text as it was, and a
 * failing load or save names the path in its error.
 */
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
    void oversizedFileIsRefusedUnread();
    void longLinesAreShortened_data();
    void longLinesAreShortened();
};

// content is the file's bytes, shown the loaded text, and saved the bytes after that text is saved
// back to the same path.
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
    // Even when the first line is empty, LF is kept.
    QTest::newRow("lf first line empty")
        << QByteArray("\nvar A 1\n") << QStringLiteral("\nvar A 1\n") << QByteArray("\nvar A 1\n");
    // The last line is ended too, as every line the console writes.
    QTest::newRow("last line unended")
        << QByteArray("var A 1\r\nvar B 2") << QStringLiteral("var A 1\nvar B 2")
        << QByteArray("var A 1\r\nvar B 2\r\n");
    // With no line ending in the file to go by, CRLF is written.
    QTest::newRow("one line takes crlf")
        << QByteArray("var A 1") << QStringLiteral("var A 1") << QByteArray("var A 1\r\n");
    // An empty file saves as empty: no line ending is added when there are no lines.
    QTest::newRow("empty") << QByteArray() << QString() << QByteArray();
    // é is two bytes in UTF-8 but one character in the loaded text, and it is written back as the
    // same two bytes.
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
    // Closed so the bytes are on disk before loadrulesettext opens the path; the same QFile is
    // reopened later to read what was saved.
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
    // The old content is longer than the new, so leftover bytes would show if the file were only
    // overwritten in place.
    file.write("a much longer old content\r\nthat must be gone\r\n");
    file.close();

    TRulesetText text;
    // This text was never loaded from a file, and the saved bytes use CRLF.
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
    // Set beforehand so the test can see that a failed load leaves it unchanged.
    text.text = QStringLiteral("kept");
    QString error;
    QVERIFY(!loadrulesettext(dir.filePath(QStringLiteral("none.conf")), text, &error));
    // The error carries the file name.
    QVERIFY(error.contains(QStringLiteral("none.conf")));
    QCOMPARE(text.text, QStringLiteral("kept"));
}

void TestRulesetText::unwritableFolderIsReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Three folder levels that do not exist; the last check shows saverulesettext does not create
    // them.
    const QString path = dir.filePath(QStringLiteral("no/such/folder/snort.conf"));
    QString error;
    // rulesettextof builds the value to save without reading any file.
    QVERIFY(!saverulesettext(path, rulesettextof(QStringLiteral("x")), &error));
    QVERIFY(error.contains(path));
    QVERIFY(!QFile::exists(path));
}

void TestRulesetText::oversizedFileIsRefusedUnread()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("snort.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(maxconfigurationfilebytes)); // sparse: NUL bytes that cost no disk
    file.close();
    TRulesetText text;
    QString error;
    // Exactly maxconfigurationfilebytes is still accepted, NUL bytes and all, and
    // configurationfiletoolarge returns an empty string for it.
    QVERIFY(loadrulesettext(path, text, &error));
    QVERIFY(configurationfiletoolarge(path).isEmpty());

    // One byte over the limit; resize works on the closed file by its name.
    QVERIFY(file.resize(maxconfigurationfilebytes + 1));
    text.text = QStringLiteral("kept");
    // The refused load leaves text as it was and puts into error the same message
    // configurationfiletoolarge gives for that path.
    QVERIFY(!loadrulesettext(path, text, &error));
    QCOMPARE(error, configurationfiletoolarge(path));
    QVERIFY2(error.contains(path) && error.contains(QStringLiteral("32 MB")), qPrintable(error));
    QCOMPARE(text.text, QStringLiteral("kept"));
}

void TestRulesetText::longLinesAreShortened_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("shown");

    // A line of exactly maxrulesetlinelength characters, the longest shown whole.
    const QString limit(maxrulesetlinelength, QLatin1Char('a'));
    // The cut part is replaced by this marker, %1 being how many characters were dropped.
    const QString marker = QStringLiteral(" \u2026 (%1 more characters)");
    QTest::newRow("at the limit") << limit + QStringLiteral("\r\nvar B 2\r\n")
                                  << limit + QStringLiteral("\nvar B 2\n");
    // One character over: the b is dropped and the marker reports 1.
    QTest::newRow("one over") << QStringLiteral("var A 1\n") + limit + QStringLiteral("b\nx\n")
                              << QStringLiteral("var A 1\n") + limit + marker.arg(1) +
                                     QStringLiteral("\nx\n");
    // The marker counts every dropped character, here 10 * 1024 * 1024 - maxrulesetlinelength, and
    // no line ending is added to the unended last line.
    QTest::newRow("ten megabytes on the last line, unended")
        << QStringLiteral("# head\n") + QString(10 * 1024 * 1024, QLatin1Char('z'))
        << QStringLiteral("# head\n") + QString(maxrulesetlinelength, QLatin1Char('z')) +
               marker.arg(10 * 1024 * 1024 - maxrulesetlinelength);
}

void TestRulesetText::longLinesAreShortened()
{
    QFETCH(QString, content);
    QFETCH(QString, shown);
    const TRulesetText text = rulesettextof(content);
    QCOMPARE(text.text, shown);
    // shortened must be set exactly when the text differs from the input after CRLF becomes LF;
    // QString(content) is a copy because replace changes the string it is called on.
    QCOMPARE(text.shortened,
             text.text != QString(content).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

QTEST_GUILESS_MAIN(TestRulesetText)
#include "tst_rulesettext.moc"
