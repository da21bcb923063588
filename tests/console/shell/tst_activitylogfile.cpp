/*
 * Pins the byte layout of the activity log by writing and parsing a fixed two-row stream, then
 * checks how ActivityLogFile handles files on disk, the version 1 stream without a count, damaged
 * or truncated input and randomly mutated input. serialise and parse are tested directly on byte
 * arrays, while write and read go through a temporary folder. A damaged stream must fail but still
 * return every row that came before the damage. Whatever rows come back must survive another
 * serialise and parse unchanged.
 */
#include "console/shell/activitylogfile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using qv::ActivityLogEntry;
using qv::ActivityLogFile;

namespace {

// Two rows laid out field by field: signature, count, then per row the node chunk (type 1,
// 33 + n), base chunk (type 2, 17: children 0, height 18, states 0, align 9, check state 0,
// check type 0, reserved 0) and user data chunk (type 4, n) with three length-prefixed texts.
const char kHeaderV2[] = "45 20 56 00 54 00 02 00 20 00 46 20  02000000";
// Row 1's node size is 0x34 = 52 = 33 + its 19-byte user data: three texts of 2, 2 and 3 bytes,
// each behind a 4-byte length, the last taking 3 bytes because é is two bytes in UTF-8.
const char kRow1[] = "01000000 34000000  02000000 11000000 00000000 12000000 0000 09 00 00 00000000"
                     "04000000 13000000  02000000 7431  02000000 4576  03000000 44c3a9";
// Row 2's node size is 0x30 = 48 = 33 + 15. Its empty third text is only a zero length with no
// bytes after it.
const char kRow2[] = "01000000 30000000  02000000 11000000 00000000 12000000 0000 09 00 00 00000000"
                     "04000000 0f000000  02000000 7432  01000000 45  00000000";

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the fixture
// strings only group the fields for reading.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray fixture()
{
    // Signature and count, then both rows, with nothing between them and nothing after them.
    return hex(kHeaderV2) + hex(kRow1) + hex(kRow2);
}

QList<ActivityLogEntry> fixtureRows()
{
    // Row 2's details is a null QString. It must compare equal to whatever parse yields for a
    // zero-length text.
    return {{QStringLiteral("t1"), QStringLiteral("Ev"), QStringLiteral("D\u00e9")},
            {QStringLiteral("t2"), QStringLiteral("E"), QString()}};
}

// The fixture as an earlier stream (version 1): no count, nodes up to the end.
QByteArray versionOne()
{
    // left(12) keeps the signature but drops the 4-byte count. Byte 6 is the version, the same
    // offset that the version tests patch.
    QByteArray bytes = hex(kHeaderV2).left(12) + hex(kRow1) + hex(kRow2);
    bytes[6] = 1;
    return bytes;
}

// Takes the bytes by value and overwrites exactly patch.size() bytes, so the length and every
// other offset stay as they were.
QByteArray replaced(QByteArray bytes, qsizetype offset, const char *hexText)
{
    const QByteArray patch = hex(hexText);
    bytes.replace(offset, patch.size(), patch);
    return bytes;
}

// The 16-byte header (12 signature bytes plus the count), then row 1's 8-byte node header and its
// 52-byte body. This is where row 2's node chunk starts.
const qsizetype kRow2Offset = 16 + 8 + 52;

} // namespace

class TestActivityLogFile : public QObject
{
    Q_OBJECT

private slots:
    void writesTheFixtureByteForByte();
    void readsTheFixture();
    void fileRoundTrip();
    void emptyLog();
    void versionOneIsReadToItsEnd();
    void damagedStreamsKeepTheRowsBefore_data();
    void damagedStreamsKeepTheRowsBefore();
    void skipsChunksOfOtherTypes();
    void missingFileIsAnError();
    void writeFailureLeavesTheFileAlone();
    void mutatedFilesNeverCrash();
};

void TestActivityLogFile::writesTheFixtureByteForByte()
{
    // Comparing space-separated hex makes a mismatch print as readable, field-aligned text instead
    // of raw bytes.
    QCOMPARE(ActivityLogFile::serialise(fixtureRows()).toHex(' '), fixture().toHex(' '));
}

void TestActivityLogFile::readsTheFixture()
{
    const ActivityLogFile::ReadResult result = ActivityLogFile::parse(fixture());
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.rows, fixtureRows());
    QVERIFY(result.rows.at(1).details.isEmpty());
}

void TestActivityLogFile::fileRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("idsactivity.log"));
    QString error;
    QVERIFY(ActivityLogFile::write(path, fixtureRows(), &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file on disk must hold exactly the serialised bytes, with nothing added by the file
    // layer.
    QCOMPARE(file.readAll(), fixture());
    const ActivityLogFile::ReadResult result = ActivityLogFile::read(path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.rows, fixtureRows());
}

void TestActivityLogFile::emptyLog()
{
    const QByteArray bytes = ActivityLogFile::serialise({});
    // An empty list still gets the full signature, followed by a count of zero.
    QCOMPARE(bytes, hex(kHeaderV2).left(12) + hex("00000000"));
    const ActivityLogFile::ReadResult result = ActivityLogFile::parse(bytes);
    QVERIFY(result.ok());
    QVERIFY(result.rows.isEmpty());
}

void TestActivityLogFile::versionOneIsReadToItsEnd()
{
    const ActivityLogFile::ReadResult result = ActivityLogFile::parse(versionOne());
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.rows, fixtureRows());

    // Dropping the last byte cuts into row 2's final text. Version 1 has no count, so the reader
    // runs into the cut and fails, yet keeps row 1.
    const ActivityLogFile::ReadResult cut = ActivityLogFile::parse(versionOne().chopped(1));
    QVERIFY(!cut.ok());
    QCOMPARE(cut.rows, fixtureRows().first(1));
}

void TestActivityLogFile::damagedStreamsKeepTheRowsBefore_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rowsKept");

    const QByteArray good = fixture();
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("11 bytes") << good.left(11) << 0;
    QTest::newRow("signature without count") << good.left(12) << 0;
    QTest::newRow("bad signature") << replaced(good, 0, "46") << 0;
    QTest::newRow("bad signature tail") << replaced(good, 11, "21") << 0;
    QTest::newRow("version 3") << replaced(good, 6, "03") << 0;
    QTest::newRow("version 0x0102") << replaced(good, 6, "0201") << 0;
    // Chopping 3 bytes cuts inside row 2's last 4-byte text length.
    QTest::newRow("truncated second chunk") << good.chopped(3) << 1;
    // Six bytes into row 2 leaves its 8-byte node header incomplete.
    QTest::newRow("truncated second header") << good.left(kRow2Offset + 6) << 1;
    // The count promises 3 rows, but the data ends after 2, so both rows are returned along with
    // an error.
    QTest::newRow("more rows counted than present") << replaced(good, 12, "03000000") << 2;
    QTest::newRow("huge count") << replaced(good, 12, "ffffffff") << 2;
    // Offset +4 is row 2's node size, just after its 4-byte chunk type.
    QTest::newRow("huge node size") << replaced(good, kRow2Offset + 4, "ffffffff") << 1;
    // +37 = 8 node header + 25 base chunk + 4 chunk type, which lands on row 2's user data size.
    QTest::newRow("huge user data size") << replaced(good, kRow2Offset + 37, "ffffff7f") << 1;
    // +41 is the 4-byte length of row 2's first text, the first field inside its user data.
    QTest::newRow("huge text length") << replaced(good, kRow2Offset + 41, "feffffff") << 1;
    // User data size 10 and node size 0x2b = 43 = 33 + 10 agree with each other once the last 5
    // body bytes are removed. The 10 bytes hold the first text and the second text's length but
    // not its byte, so the texts run past the chunk.
    QTest::newRow("user data too short for three texts")
        << replaced(replaced(good, kRow2Offset + 37, "0a000000"), kRow2Offset + 4, "2b000000")
               .remove(kRow2Offset + 8 + 43, 5)
        << 1;
    // A top-level chunk that is not a node is an error, unlike the nested chunks that
    // skipsChunksOfOtherTypes expects to be skipped.
    QTest::newRow("row chunk of another type") << replaced(good, kRow2Offset, "02000000") << 1;
}

void TestActivityLogFile::damagedStreamsKeepTheRowsBefore()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rowsKept);
    const ActivityLogFile::ReadResult result = ActivityLogFile::parse(bytes);
    QVERIFY(!result.ok());
    QCOMPARE(result.rows, fixtureRows().first(rowsKept));
}

void TestActivityLogFile::skipsChunksOfOtherTypes()
{
    // Row 1 gains an unknown chunk (type 7, 3 bytes) before its user data and a child node
    // after it; both are skipped by their size and the row count stays 2.
    const QByteArray unknown = hex("07000000 03000000 aabbcc");
    const QByteArray child = hex("01000000 08000000 09000000 00000000");
    QByteArray row1 = hex(kRow1);
    // 8 + 25 puts the unknown chunk after the node header and the base chunk, right before the
    // user data chunk.
    row1.insert(8 + 25, unknown);
    row1.append(child);
    // The node size must cover both additions, 8 + 3 for the unknown chunk and 8 + 8 for the
    // child, or the reader would lose its place.
    row1 = replaced(row1, 4, "4f000000"); // 52 + 11 + 16
    const ActivityLogFile::ReadResult result =
        ActivityLogFile::parse(hex(kHeaderV2) + row1 + hex(kRow2));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.rows, fixtureRows());
}

void TestActivityLogFile::missingFileIsAnError()
{
    QTemporaryDir dir;
    const ActivityLogFile::ReadResult result =
        ActivityLogFile::read(dir.filePath(QStringLiteral("none.log")));
    QVERIFY(!result.ok());
    QVERIFY(result.rows.isEmpty());
}

void TestActivityLogFile::writeFailureLeavesTheFileAlone()
{
    QTemporaryDir dir;
    QString error;
    const QString inMissingFolder = dir.filePath(QStringLiteral("missing/idsactivity.log"));
    QVERIFY(!ActivityLogFile::write(inMissingFolder, fixtureRows(), &error));
    QVERIFY(error.contains(inMissingFolder));
    // On failure the error names the target path and no file is left behind.
    QVERIFY(!QFile::exists(inMissingFolder));
}

void TestActivityLogFile::mutatedFilesNeverCrash()
{
    QList<ActivityLogEntry> rows;
    for (int i = 0; i < 40; ++i)
        rows.append({QStringLiteral("time %1").arg(i), QStringLiteral("Snort"),
                     QString(i % 7, QLatin1Char('d'))});
    const QByteArray valid = ActivityLogFile::serialise(rows);

    // The seed is logged so that a failing round can be replayed with the same mutations.
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = valid;
        const int mutations = 1 + random.bounded(6);
        for (int m = 0; m < mutations; ++m) {
            // at may equal bytes.size(). Truncating there changes nothing, and inserting there
            // appends.
            const qsizetype at = random.bounded(bytes.size() + 1);
            switch (random.bounded(4)) {
            case 0:
                if (at < bytes.size())
                    bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes.truncate(at);
                break;
            case 2:
                bytes.insert(at, char(random.bounded(256)));
                break;
            case 3:
                // Four 0xff bytes mimic the huge size and count fields that the damaged-stream
                // table tests one at a time.
                if (at + 4 <= bytes.size())
                    bytes.replace(at, 4, QByteArray(4, char(0xff)));
                break;
            }
        }
        const ActivityLogFile::ReadResult result = ActivityLogFile::parse(bytes);
        // 53 bytes is the smallest row: 8 node header + 25 base chunk + 8 user data header + 12
        // for three empty lengths. A huge count therefore can never yield more rows than the bytes
        // could hold.
        QVERIFY(result.rows.size() <= bytes.size() / 53);
        // Whatever was read back is again a valid log with the same rows.
        QCOMPARE(ActivityLogFile::parse(ActivityLogFile::serialise(result.rows)).rows, result.rows);
    }
}

QTEST_GUILESS_MAIN(TestActivityLogFile)

#include "tst_activitylogfile.moc"
