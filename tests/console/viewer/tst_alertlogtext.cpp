/*
 * Tests, without a GUI, the text model of the alert log page. AlertLogText holds bytes either
 * given with setText or mapped from a file with open. It splits them into rows, each given by its
 * start offset: nextrow and previousrow step between rows and return -1 past either end, rowstart
 * maps any position to the start of its row, and rowend gives where the row's text ends. Other
 * tests check the caseless find, the free caselessfind against a lowercase indexOf, and decoderow.
 * decoderow turns row bytes into display text plus a byte offset for each character. The random
 * tests use fixed seeds, so any failure repeats.
 */
#include "console/viewer/alertlogtext.h"
#include "console/viewer/caselessfind.h"
#include "console/viewer/rowtext.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// The text page's model over the mapped working copy: rows, search and the bytes it draws.
class TestAlertLogText : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void longLinesAreCutIntoRows();
    void rowOfEveryPositionIsConsistent();
    void find_data();
    void find();
    void findAgreesWithPlainSearch();
    void mappingOutlivesTheDeletedFile();
    void emptyAndMissingFiles();
    void decodesRows_data();
    void decodesRows();
};

namespace {

// Walks rows from offset 0 until nextrow goes negative, taking each row's bytes from its start up
// to rowend. Latin-1 decoding keeps one character per byte, so string lengths equal byte counts.
QStringList rowsOf(const AlertLogText &text)
{
    QStringList rows;
    for (qint64 row = 0; row >= 0; row = text.nextrow(row))
        rows << QString::fromLatin1(text.bytes(row, text.rowend(row) - row).toByteArray());
    return rows;
}

} // namespace

void TestAlertLogText::rows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("lines with a final line break")
        << QByteArray("a\nbb\n") << QStringList{u"a"_qs, u"bb"_qs, u""_qs};
    QTest::newRow("no final line break") << QByteArray("a\nbb") << QStringList{u"a"_qs, u"bb"_qs};
    // The CR of a CR LF pair is left out of the row, but a CR alone inside a line stays.
    QTest::newRow("CR LF shows without the CR")
        << QByteArray("a\r\nb\r\n") << QStringList{u"a"_qs, u"b"_qs, u""_qs};
    QTest::newRow("a CR inside a line stays") << QByteArray("a\rb") << QStringList{u"a\rb"_qs};
    QTest::newRow("blank lines") << QByteArray("\n\nx") << QStringList{u""_qs, u""_qs, u"x"_qs};
    // Empty text still has one empty row, at offset 0.
    QTest::newRow("empty text") << QByteArray() << QStringList{u""_qs};
}

void TestAlertLogText::rows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);
    AlertLogText text;
    text.setText(bytes);
    QCOMPARE(rowsOf(text), rows);
    // Walking back from the last row visits the same rows.
    qint64 last = 0;
    for (qint64 row = 0; row >= 0; row = text.nextrow(row))
        last = row;
    // size() is one past the last byte, and rowstart maps it to the start of the last row.
    QCOMPARE(text.rowstart(text.size()), last);
    int count = 1;
    // Steps back from the last row until previousrow goes negative, counting rows. The count must
    // equal the forward walk's.
    for (qint64 row = last; (row = text.previousrow(row)) >= 0;)
        ++count;
    QCOMPARE(count, rows.size());
}

void TestAlertLogText::longLinesAreCutIntoRows()
{
    const qint64 r = AlertLogText::RowBytes;
    // A line of two full rows, then "short", then a line of r + 5 bytes. This gives five rows: r,
    // r, "short", r and "yyyyy".
    QByteArray bytes(2 * r, 'x');
    bytes += "\nshort\n";
    bytes += QByteArray(r + 5, 'y');
    AlertLogText text;
    text.setText(bytes);
    const QStringList rows = rowsOf(text);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0].size(), r);
    QCOMPARE(rows[1].size(), r);
    QCOMPARE(rows[2], u"short"_qs);
    QCOMPARE(rows[3].size(), r);
    QCOMPARE(rows[4], u"yyyyy"_qs);
    // The end of a line that fills whole rows is in its last row, not in an empty one.
    QCOMPARE(text.rowstart(2 * r), r);
    QCOMPARE(text.rowstart(2 * r + 1), 2 * r + 1);
}

void TestAlertLogText::rowOfEveryPositionIsConsistent()
{
    QByteArray bytes;
    QRandomGenerator random(7);
    for (int i = 0; i < 60; ++i) {
        // Every seventh line can be up to three rows long, while the others stay under 40 bytes.
        // Every fifth line ends in CR LF.
        bytes += QByteArray(int(random.bounded(i % 7 == 0 ? 3 * AlertLogText::RowBytes : 40)),
                            'a' + char(i % 26));
        bytes += i % 5 == 0 ? "\r\n" : "\n";
    }
    AlertLogText text;
    text.setText(bytes);
    QList<qint64> starts;
    for (qint64 row = 0; row >= 0; row = text.nextrow(row))
        starts << row;
    for (qint64 position = 0; position <= text.size(); ++position) {
        const qint64 row = text.rowstart(position);
        QVERIFY2(starts.contains(row), qPrintable(QString::number(position)));
        QVERIFY(row <= position);
        const qint64 next = text.nextrow(row);
        // The row found for a position must start at or before it and end after it, so every
        // position lies in exactly one row of the walk.
        QVERIFY2(next < 0 || position < next || (position == next - 1 && bytes[position] == '\n'),
                 qPrintable(QString::number(position)));
    }
}

void TestAlertLogText::find_data()
{
    QTest::addColumn<QByteArray>("haystack");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("found");
    // Expected offsets count into this text. For example, "[**] [1:2003:8] " is 16 bytes, so
    // "MS-SQL Worm" starts at 16, and the next "[**]" after its space starts at 28.
    const QByteArray log = "[**] [1:2003:8] MS-SQL Worm [**]\n10.0.0.1:1434 -> 10.0.0.2:1434\n"
                           "[**] [1:1390:4] SHELLCODE x86 inc ebx NOOP [**]\n";
    QTest::newRow("case is ignored") << log << QByteArray("ms-sql worm") << 0LL << 16LL;
    QTest::newRow("inside words") << log << QByteArray("ellcod") << 0LL << 82LL;
    QTest::newRow("from after the first hit") << log << QByteArray("[**]") << 1LL << 28LL;
    QTest::newRow("after the last hit") << log << QByteArray("[**]") << 108LL << -1LL;
    QTest::newRow("one letter, other case") << log << QByteArray("W") << 0LL << 23LL;
    QTest::newRow("one byte, not a letter") << log << QByteArray(">") << 0LL << 48LL;
    QTest::newRow("not there") << log << QByteArray("portscan") << 0LL << -1LL;
    // An empty needle finds nothing and gives -1, not 0.
    QTest::newRow("empty needle") << log << QByteArray() << 0LL << -1LL;
    QTest::newRow("longer than the text") << QByteArray("ab") << QByteArray("abc") << 0LL << -1LL;
    QTest::newRow("at the very end") << QByteArray("xxAB") << QByteArray("ab") << 0LL << 2LL;
    // A start offset past the end gives -1.
    QTest::newRow("from past the end") << QByteArray("ab") << QByteArray("a") << 9LL << -1LL;
    QTest::newRow("non-letters are exact") << QByteArray("a[b{") << QByteArray("{") << 0LL << 3LL;
}

void TestAlertLogText::find()
{
    QFETCH(QByteArray, haystack);
    QFETCH(QByteArray, needle);
    QFETCH(qint64, from);
    QFETCH(qint64, found);
    AlertLogText text;
    text.setText(haystack);
    QCOMPARE(text.find(needle, from), found);
}

void TestAlertLogText::findAgreesWithPlainSearch()
{
    QRandomGenerator random(11);
    for (int round = 0; round < 300; ++round) {
        QByteArray haystack(int(random.bounded(200)), Qt::Uninitialized);
        for (char &c : haystack)
            c = "abAB[]:. \n\xff"[random.bounded(11)];
        QByteArray needle(int(random.bounded(1, 5)), Qt::Uninitialized);
        for (char &c : needle)
            c = "abAB[]:. \n\xff"[random.bounded(11)];
        // Plain indexOf over lowercased copies gives the expected answer, including -1 when there
        // is no hit.
        const qint64 expected = haystack.toLower().indexOf(needle.toLower());
        QCOMPARE(caselessfind(haystack, needle), expected);
    }
}

void TestAlertLogText::mappingOutlivesTheDeletedFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"quorvane.ids"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("first\nsecond\n");
    file.close();
    AlertLogText text;
    QVERIFY(text.open(path));
    // The file is removed after opening. The size, the bytes and find below are still served from
    // the open mapping.
    QVERIFY(QFile::remove(path));
    QCOMPARE(text.size(), 13);
    QCOMPARE(text.bytes(6, 6).toByteArray(), QByteArray("second"));
    QCOMPARE(text.find("SECOND", 0), 6);
}

void TestAlertLogText::emptyAndMissingFiles()
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(u"empty"_qs);
    QFile file(empty);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    AlertLogText text;
    QVERIFY(text.open(empty));
    QCOMPARE(text.size(), 0);
    // An empty file has no row after offset 0, and find gives -1.
    QCOMPARE(text.nextrow(0), -1);
    QCOMPARE(text.find("a", 0), -1);
    QString error;
    // A missing file makes open return false and fills in the error text.
    QVERIFY(!text.open(dir.filePath(u"missing"_qs), &error));
    QVERIFY(!error.isEmpty());
}

void TestAlertLogText::decodesRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // byteOf has one entry per UTF-16 unit, giving the offset of its first byte, plus a final
    // entry for the end of the row. For example, "ab" gives {0, 1, 2}.
    QTest::addColumn<QList<qsizetype>>("byteOf");
    QTest::newRow("ASCII") << QByteArray("ab") << u"ab"_qs << QList<qsizetype>{0, 1, 2};
    QTest::newRow("two-byte letter")
        << QByteArray("\xc3\xa4x") << QString::fromUtf8("\xc3\xa4x") << QList<qsizetype>{0, 2, 3};
    // NUL and 0xff each become a replacement character, and the tab shows as a space, so each byte
    // is one unit.
    QTest::newRow("binary and controls")
        << QByteArray("\x00\xff\t", 3) << QStringLiteral("\uFFFD\uFFFD ")
        << QList<qsizetype>{0, 1, 2, 3};
    // A cut or overlong sequence gives one replacement character per byte, not one for the whole
    // sequence.
    QTest::newRow("cut sequence") << QByteArray("\xe2\x82") << QStringLiteral("\uFFFD\uFFFD")
                                  << QList<qsizetype>{0, 1, 2};
    QTest::newRow("overlong form")
        << QByteArray("\xc0\xaf") << QStringLiteral("\uFFFD\uFFFD") << QList<qsizetype>{0, 1, 2};
    // A four-byte sequence becomes a surrogate pair. Both of its units point at byte 0, and "!" is
    // at 4.
    QTest::newRow("outside the BMP")
        << QByteArray("\xf0\x9f\x98\x80!") << QString::fromUtf8("\xf0\x9f\x98\x80!")
        << QList<qsizetype>{0, 0, 4, 5};
}

void TestAlertLogText::decodesRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, byteOf);
    const RowText row = decoderow(bytes);
    QCOMPARE(row.text, text);
    QCOMPARE(row.byteOf, byteOf);
    // Mapping any unit's byte back with characterAt must land on the first unit of a pair, never
    // on a low surrogate, so a caret or highlight never splits a character.
    for (qsizetype i = 0; i < row.text.size(); ++i) {
        const qsizetype c = row.characterAt(row.byteOf[i]);
        QVERIFY(!row.text[c].isLowSurrogate());
    }
}

QTEST_GUILESS_MAIN(TestAlertLogText)
#include "tst_alertlogtext.moc"
