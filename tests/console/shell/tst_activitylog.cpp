/*
 * Tests the activity log model, its file format and its sort proxy; each case gets a fresh
 * temporary folder and a fixed clock value of 07:05:03. Rows are stamped from a settable clock,
 * appended, announced through rowAppended and saved at once. Most checks therefore read the file
 * back with fileRows and compare it with the model's entries. Damaged files are built by
 * serialising known rows and then cutting or overwriting bytes. The sort model's header clicks are
 * checked on time strings that are compared as text.
 */
#include "console/shell/activitylog.h"
#include "console/shell/activitylogfile.h"
#include "console/shell/activitylogsortmodel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using qv::ActivityLog;
using qv::ActivityLogEntry;
using qv::ActivityLogFile;
using qv::ActivityLogSortModel;

namespace {

// The system's short date and long time, without the time zone that a Linux locale's long time
// format adds.
QString systemStamp(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    // The long format may end with a zone abbreviation; removing it and trimming the space left
    // behind gives the stamp the log itself is expected to write.
    QString time = locale.toString(when.time(), QLocale::LongFormat);
    time.remove(when.timeZoneAbbreviation());
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') + time.trimmed();
}

// A failed read yields one row whose time reads "unreadable", so comparisons fail visibly instead
// of matching an empty list.
QList<ActivityLogEntry> fileRows(const QString &path)
{
    const ActivityLogFile::ReadResult result = ActivityLogFile::read(path);
    return result.ok() ? result.rows
                       : QList<ActivityLogEntry>{{QStringLiteral("unreadable"), {}, {}}};
}

// Reads cell texts top to bottom through whichever model is given, so on the sort proxy it reports
// the sorted order.
QStringList column(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

} // namespace

class TestActivityLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void headersAndColumns();
    void addactivityStampsAppendsAndSaves();
    void emptyDetailsAreKept();
    void purge_data();
    void purge();
    void unwritableFolderKeepsTheRow();
    void clearAndSave();
    void loadReplacesTheRows();
    void loadOfMissingFileKeepsTheRows();
    void loadOfDamagedFile_data();
    void loadOfDamagedFile();
    void damagedOwnFileIsKeptAndANewLogStarted();
    void sortingByTimeAsText();
    void newRowsAreAppendedWhileSorted();
    void tenThousandRows();

private:
    // Absent at the start of every case, because init makes a new folder.
    QString logPath() const { return m_dir->filePath(QStringLiteral("idsactivity.log")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Handed to logs through setClock; tests move it forward or offset it to get distinct stamps.
    QDateTime m_now;
};

void TestActivityLog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_now = QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3));
}

void TestActivityLog::headersAndColumns()
{
    ActivityLog log(logPath());
    QCOMPARE(log.columnCount(), 3);
    QCOMPARE(log.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Time"));
    QCOMPARE(log.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Event"));
    QCOMPARE(log.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Details"));
    QCOMPARE(log.rowCount(), 0);
}

// Two rows 61 seconds apart; rowAppended carries each new row's index, 0 then 1, and the saved
// file matches the model.
void TestActivityLog::addactivityStampsAppendsAndSaves()
{
    ActivityLog log(logPath());
    log.setClock([this] { return m_now; });
    QSignalSpy appended(&log, &ActivityLog::rowAppended);

    QVERIFY2(log.addactivity(QStringLiteral("Snort"), QStringLiteral("Snort IDS started")),
             qPrintable(log.errorString()));
    m_now = m_now.addSecs(61);
    QVERIFY(log.addactivity(QStringLiteral("Snort"), QStringLiteral("Snort IDS stopped")));

    const QList<ActivityLogEntry> expected = {
        {systemStamp(m_now.addSecs(-61)), QStringLiteral("Snort"),
         QStringLiteral("Snort IDS started")},
        {systemStamp(m_now), QStringLiteral("Snort"), QStringLiteral("Snort IDS stopped")}};
    // Either form holds the minutes and seconds of 07:05:03, whichever way the locale pads the
    // hour, proving the stamp came from the injected clock.
    QVERIFY(expected.at(0).time.contains(QStringLiteral("05:03")) ||
            expected.at(0).time.contains(QStringLiteral("5:03")));
    QCOMPARE(log.entries(), expected);
    QCOMPARE(log.index(1, ActivityLog::DetailsColumn).data().toString(),
             QStringLiteral("Snort IDS stopped"));
    QCOMPARE(appended.size(), 2);
    QCOMPARE(appended.at(0).at(0).toInt(), 0);
    QCOMPARE(appended.at(1).at(0).toInt(), 1);
    QCOMPARE(fileRows(logPath()), expected);
}

// A null details string is written and read back as an empty one, and the row is not dropped.
void TestActivityLog::emptyDetailsAreKept()
{
    ActivityLog log(logPath());
    QVERIFY(log.addactivity(QStringLiteral("AutoBlock"), QString()));
    const QList<ActivityLogEntry> rows = fileRows(logPath());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).event, QStringLiteral("AutoBlock"));
    QCOMPARE(rows.at(0).details, QString());
}

// When a new row would pass the limit, the log restarts with just that row: limit 2 gives 1, 2, 1,
// 2, 1 and limit 3 gives 1, 2, 3, 1. A limit of 0 or below keeps only the newest row each time,
// and with purging off rows keep growing.
void TestActivityLog::purge_data()
{
    QTest::addColumn<bool>("purge");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QList<int>>("rowsAfterEachEntry");

    QTest::newRow("limit 2") << true << 2 << QList<int>{1, 2, 1, 2, 1};
    QTest::newRow("limit 3") << true << 3 << QList<int>{1, 2, 3, 1};
    QTest::newRow("negative limit") << true << -1 << QList<int>{1, 1, 1};
    QTest::newRow("limit 0") << true << 0 << QList<int>{1, 1};
    QTest::newRow("purging off") << false << 2 << QList<int>{1, 2, 3, 4};
}

void TestActivityLog::purge()
{
    QFETCH(bool, purge);
    QFETCH(int, limit);
    QFETCH(QList<int>, rowsAfterEachEntry);

    ActivityLog log(logPath());
    log.setPurge(purge, limit);
    for (int i = 0; i < rowsAfterEachEntry.size(); ++i) {
        const QString details = QStringLiteral("entry %1").arg(i);
        QVERIFY(log.addactivity(QStringLiteral("Online update"), details));
        QCOMPARE(log.rowCount(), rowsAfterEachEntry.at(i));
        QCOMPARE(log.entries().last().details, details);
        // After every add, purged or not, the file holds the same rows as the model.
        QCOMPARE(fileRows(logPath()), log.entries());
    }
}

// The folder is absent at first, so the save fails and addactivity returns false with an error,
// yet the row stays in the model. Once the folder exists, the next save writes both rows and
// clears the error.
void TestActivityLog::unwritableFolderKeepsTheRow()
{
    const QString folder = m_dir->filePath(QStringLiteral("later"));
    ActivityLog log(folder + QStringLiteral("/idsactivity.log"));

    QVERIFY(!log.addactivity(QStringLiteral("Snort"), QStringLiteral("Snort IDS started")));
    QVERIFY(!log.errorString().isEmpty());
    QCOMPARE(log.rowCount(), 1);

    QVERIFY(QDir().mkpath(folder));
    QVERIFY(log.addactivity(QStringLiteral("Snort"), QStringLiteral("Snort IDS stopped")));
    QVERIFY(log.errorString().isEmpty());
    const QList<ActivityLogEntry> saved = fileRows(log.filePath());
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved, log.entries());
}

// clear empties the model in a single modelReset; saving then writes a log that loads back as zero
// rows.
void TestActivityLog::clearAndSave()
{
    ActivityLog log(logPath());
    QVERIFY(log.addactivity(QStringLiteral("Snort"), QStringLiteral("Snort IDS started")));
    QSignalSpy reset(&log, &QAbstractItemModel::modelReset);
    log.clear();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(log.rowCount(), 0);
    QVERIFY(log.save());

    ActivityLog restarted(logPath());
    QVERIFY(restarted.load(logPath()));
    QCOMPARE(restarted.rowCount(), 0);
    QCOMPARE(fileRows(logPath()).size(), 0);
}

// load replaces the model's rows with the file's, dropping the row added first; the log's own path
// is a different file.
void TestActivityLog::loadReplacesTheRows()
{
    const QList<ActivityLogEntry> stored = {
        {QStringLiteral("1"), QStringLiteral("Quorvane started"), QStringLiteral("u")},
        {QStringLiteral("2"), QStringLiteral("Quorvane stopped"), QStringLiteral("v")}};
    QVERIFY(ActivityLogFile::write(logPath(), stored));

    ActivityLog log(m_dir->filePath(QStringLiteral("other.log")));
    QVERIFY(log.addactivity(QStringLiteral("Snort"), QStringLiteral("x")));
    QVERIFY(log.load(logPath()));
    QCOMPARE(log.entries(), stored);
    QCOMPARE(log.rowCount(), 2);
}

// A missing file counts as success and leaves the current rows untouched.
void TestActivityLog::loadOfMissingFileKeepsTheRows()
{
    ActivityLog log(logPath());
    QVERIFY(log.addactivity(QStringLiteral("Snort"), QStringLiteral("x")));
    QVERIFY(log.load(m_dir->filePath(QStringLiteral("missing.log"))));
    QCOMPARE(log.rowCount(), 1);
}

void TestActivityLog::loadOfDamagedFile_data()
{
    QTest::addColumn<int>("keepBytes");
    QTest::addColumn<int>("rowsKept");

    // The file holds three rows of 8 + 33 + 12 + 6 bytes each after 16 bytes of header.
    QTest::newRow("bad signature") << -1 << 0;
    // 12 bytes stop inside the 16-byte header. 16 + 59 + 20 = 95 ends 20 bytes into row two,
    // keeping one row. 16 + 118 + 58 = 192 ends one byte short of the full 193, keeping two.
    QTest::newRow("header only") << 12 << 0;
    QTest::newRow("cut in the second row") << 16 + 59 + 20 << 1;
    QTest::newRow("cut in the third row") << 16 + 2 * 59 + 58 << 2;
}

void TestActivityLog::loadOfDamagedFile()
{
    QFETCH(int, keepBytes);
    QFETCH(int, rowsKept);

    const QList<ActivityLogEntry> stored = {
        {QStringLiteral("t1"), QStringLiteral("e1"), QStringLiteral("d1")},
        {QStringLiteral("t2"), QStringLiteral("e2"), QStringLiteral("d2")},
        {QStringLiteral("t3"), QStringLiteral("e3"), QStringLiteral("d3")}};
    QByteArray bytes = ActivityLogFile::serialise(stored);
    QCOMPARE(bytes.size(), 16 + 3 * 59);
    // A negative keepBytes overwrites byte 2 instead of cutting the file.
    if (keepBytes < 0)
        bytes[2] = 'X';
    else
        bytes.truncate(keepBytes);
    QFile file(logPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    ActivityLog log(m_dir->filePath(QStringLiteral("other.log")));
    QVERIFY(log.addactivity(QStringLiteral("Snort"), QStringLiteral("before the load")));
    // A damaged file fails the load, yet the model ends up holding exactly the rows read before
    // the damage, with the earlier row gone; a bad signature or a header alone leaves none.
    QVERIFY(!log.load(logPath()));
    QVERIFY(!log.errorString().isEmpty());
    QCOMPARE(log.entries(), stored.first(rowsKept));
}

// When a log loads its own damaged file, the bytes go to the .damaged path and overwrite any older
// file there. A fresh log then starts with a single ownEvent row naming that path.
void TestActivityLog::damagedOwnFileIsKeptAndANewLogStarted()
{
    const QList<ActivityLogEntry> stored = {
        {QStringLiteral("t1"), QStringLiteral("e1"), QStringLiteral("d1")},
        {QStringLiteral("t2"), QStringLiteral("e2"), QStringLiteral("d2")}};
    QByteArray damaged = ActivityLogFile::serialise(stored);
    // The first row's time claims a text of 4 GB.
    constexpr int firstTextLength = 16 + 41;
    // The four bytes at offset 57 become 0xff, so the load fails instead of reading the first row.
    damaged.replace(firstTextLength, 4, QByteArray(4, '\xff'));
    const QString keptPath = logPath() + QStringLiteral(".damaged");
    for (const auto &[path, bytes] :
         {std::pair{logPath(), damaged}, std::pair{keptPath, QByteArray("an older damaged log")}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    ActivityLog log(logPath());
    log.setClock([this] { return m_now; });
    QVERIFY(!log.load(logPath()));
    QVERIFY(!log.errorString().isEmpty());

    QFile kept(keptPath);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    QCOMPARE(log.rowCount(), 1);
    QCOMPARE(log.entries().first().event, ActivityLog::ownEvent);
    QVERIFY2(log.entries().first().details.contains(keptPath),
             qPrintable(log.entries().first().details));
    // The fresh log has already been saved with its one row.
    QCOMPARE(fileRows(logPath()), log.entries());

    // The new log goes on as any other.
    QVERIFY(log.addactivity(QStringLiteral("Snort"), QStringLiteral("Snort IDS started")));
    // A second log reads the file afresh: the notice row plus the Snort row.
    ActivityLog again(logPath());
    QVERIFY(again.load(logPath()));
    QCOMPARE(again.rowCount(), 2);
}

void TestActivityLog::sortingByTimeAsText()
{
    // These stamps only order as they should when compared as case-insensitive text.
    const QList<ActivityLogEntry> stored = {
        {QStringLiteral("9/1/24 B"), QStringLiteral("e1"), QString()},
        {QStringLiteral("10/1/24 b"), QStringLiteral("e2"), QString()},
        {QStringLiteral("10/1/24 a"), QStringLiteral("e3"), QString()},
        {QStringLiteral("10/1/24 C"), QStringLiteral("e4"), QString()}};
    QVERIFY(ActivityLogFile::write(logPath(), stored));
    ActivityLog log(logPath());
    QVERIFY(log.load(logPath()));
    ActivityLogSortModel sorted;
    sorted.setSourceModel(&log);

    const QStringList insertion = {QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3"),
                                   QStringLiteral("e4")};
    // Before any click the proxy keeps insertion order.
    QCOMPARE(column(sorted, ActivityLog::EventColumn), insertion);

    // As text "10/..." comes before "9/..."; "a" < "b" < "C" without regard to case.
    const QStringList ascending = {QStringLiteral("e3"), QStringLiteral("e2"), QStringLiteral("e4"),
                                   QStringLiteral("e1")};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());

    // Clicking Time cycles ascending, descending, ascending; clicking Event or Details clears
    // sorting back to insertion order, with sortColumn -1.
    sorted.headerClick(ActivityLog::TimeColumn);
    QCOMPARE(column(sorted, ActivityLog::EventColumn), ascending);
    QCOMPARE(sorted.sortOrder(), Qt::AscendingOrder);
    sorted.headerClick(ActivityLog::TimeColumn);
    QCOMPARE(column(sorted, ActivityLog::EventColumn), descending);
    sorted.headerClick(ActivityLog::TimeColumn);
    QCOMPARE(column(sorted, ActivityLog::EventColumn), ascending);

    sorted.headerClick(ActivityLog::EventColumn);
    QCOMPARE(sorted.sortColumn(), -1);
    QCOMPARE(column(sorted, ActivityLog::EventColumn), insertion);

    sorted.headerClick(ActivityLog::TimeColumn);
    QCOMPARE(column(sorted, ActivityLog::EventColumn), ascending);
    sorted.headerClick(ActivityLog::DetailsColumn);
    QCOMPARE(column(sorted, ActivityLog::EventColumn), insertion);
}

// Rows stamped 30, 10 and 20 minutes after m_now sort as 10, 20, 30.
void TestActivityLog::newRowsAreAppendedWhileSorted()
{
    ActivityLog log(logPath());
    ActivityLogSortModel sorted;
    sorted.setSourceModel(&log);
    const QList<int> minutes = {30, 10, 20};
    for (int minute : minutes) {
        log.setClock([this, minute] { return m_now.addSecs(minute * 60); });
        QVERIFY(log.addactivity(QStringLiteral("Snort"), QString::number(minute)));
    }
    sorted.headerClick(ActivityLog::TimeColumn);
    QCOMPARE(column(sorted, ActivityLog::DetailsColumn),
             (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));

    log.setClock([this] { return m_now; });
    // This row's stamp is the earliest, yet it lands at the end instead of in place, and the sort
    // column stays Time.
    QVERIFY(log.addactivity(QStringLiteral("Snort"), QStringLiteral("0")));
    QCOMPARE(column(sorted, ActivityLog::DetailsColumn),
             (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                          QStringLiteral("0")}));
    QCOMPARE(sorted.sortColumn(), int(ActivityLog::TimeColumn));
}

// Builds a 10000-row file and times one load through the attached sort proxy, then the mean of 20
// adds, each ending in a save; the times are only printed, never asserted.
void TestActivityLog::tenThousandRows()
{
    QList<ActivityLogEntry> stored;
    for (int i = 0; i < 10000; ++i)
        stored.append({systemStamp(m_now.addSecs(i)), QStringLiteral("File monitoring"),
                       QStringLiteral("/var/log/snort/alert.ids was modified")});
    QVERIFY(ActivityLogFile::write(logPath(), stored));

    ActivityLog log(logPath());
    ActivityLogSortModel sorted;
    sorted.setSourceModel(&log);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(log.load(logPath()));
    const qint64 loadNs = timer.nsecsElapsed();
    QCOMPARE(log.rowCount(), 10000);
    QCOMPARE(sorted.rowCount(), 10000);

    const int entries = 20;
    timer.restart();
    for (int i = 0; i < entries; ++i)
        QVERIFY(log.addactivity(QStringLiteral("Snort"), QStringLiteral("Snort IDS started")));
    // Mean per add in nanoseconds, shown in milliseconds by dividing by 1e6.
    const qint64 addNs = timer.nsecsElapsed() / entries;
    QCOMPARE(fileRows(logPath()).size(), 10000 + entries);

    qInfo("load of 10000 rows: %.2f ms; addactivity on 10000 rows: %.2f ms", loadNs / 1e6,
          addNs / 1e6);
}

// Only models and files are used, so no GUI application is started.
QTEST_GUILESS_MAIN(TestActivityLog)

#include "tst_activitylog.moc"
