/*
 * Tests how AlertDetection notices changes to monitored log files, plus the helper functions
 * getfilesize, getfiledate and removeduplicatefiles. Each detection test creates a detection
 * object over a fresh temporary directory and points its hooks at m_events. It then applies
 * settings, snapshots the monitored files, changes files on disk and calls checkalerts. The
 * dispatched signal counts alerts. m_events records activity entries, configuration errors, mail
 * and alarm in the order the hooks fire. cleanup releases the detection before removing the
 * directory that its paths point into.
 */
#include "console/alerts/alertdetection.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

// Opens in append mode, which creates the file if it does not exist. A failing QVERIFY here
// returns only from this helper, but QTest still marks the running test as failed.
void append(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write(text);
}

// QFileDevice::setFileTime works only on an open file, so the file is opened read-write first and
// its contents are left unchanged.
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

class TestAlertDetection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void appendRaisesOneAlert();
    void touchDeleteAndRecreate();
    void growthByFourGibibytes();
    void emptyListNeverAlerts();
    void hundredFilesChecked();
    void unreadableFilesReadAsMissing_data();
    void unreadableFilesReadAsMissing();
    void duplicates_data();
    void duplicates();
    void dispatchOrder();
    void externalProgramFailure();
    void databaseOnlyDispatch();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void makeDetection(DetectionSettings settings);

    // Held by pointer so that init can replace it with a new, empty directory for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AlertDetection> m_detection;
    // Hook calls in the order they fired, as "event: details", "error: message", "mail" or
    // "alarm".
    QStringList m_events;
    // Returned by the alarmrunning hook and set by startalarm, so a later alert sees the alarm
    // already running.
    bool m_alarm = false;
};

void TestAlertDetection::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_events.clear();
    m_alarm = false;
}

void TestAlertDetection::cleanup()
{
    m_detection.reset();
    m_dir.reset();
}

// Turns on the activity-log switches for every test, so that monitoring and external-program
// entries reach the addactivity hook whose output the tests compare. apply runs before
// snapshotlogfiles, so the snapshot reflects the applied settings.
void TestAlertDetection::makeDetection(DetectionSettings settings)
{
    settings.ActivityLog = true;
    settings.ActLogFile = true;
    settings.ActLogExternal = true;
    settings.ActLogAutoBlock = true;
    // The program folder is the temporary directory with a trailing slash. dispatchOrder later
    // expects logparse.ids to appear there.
    m_detection =
        std::make_unique<AlertDetection>(m_dir->path() + u'/', QStringLiteral(QV_CLI_PATH));
    auto &hooks = m_detection->hooks();
    hooks.addactivity = [this](const QString &event, const QString &details) {
        m_events << event + u": "_s + details;
    };
    hooks.addconfigerror = [this](const QString &message) { m_events << u"error: "_s + message; };
    hooks.errorseen = [] { return false; };
    hooks.markmailpending = [this] { m_events << u"mail"_s; };
    hooks.alarmrunning = [this] { return m_alarm; };
    hooks.startalarm = [this] {
        m_alarm = true;
        m_events << u"alarm"_s;
    };
    m_detection->apply(settings);
    // The snapshot becomes the baseline, so content that existed before this call raises no alert
    // on the first check.
    m_detection->snapshotlogfiles();
}

// The first check sees the unchanged baseline and gives 0 alerts. The append gives exactly 1
// alert, logged before the alarm starts. The third check gives 0 new alerts, which shows the
// changed state became the new baseline.
void TestAlertDetection::appendRaisesOneAlert()
{
    const QString log = path(u"alert.ids"_s);
    append(log, "first\n");
    DetectionSettings settings;
    settings.Logtodir = true;
    settings.monitoredFiles = {log};
    makeDetection(settings);
    QSignalSpy dispatched(m_detection.get(), &AlertDetection::dispatched);

    m_detection->checkalerts();
    QCOMPARE(dispatched.count(), 0);
    append(log, "second\n");
    m_detection->checkalerts();
    QCOMPARE(dispatched.count(), 1);
    QCOMPARE(m_events,
             (QStringList{u"File monitoring: "_s + log + u" was modified"_s, u"alarm"_s}));
    m_detection->checkalerts();
    QCOMPARE(dispatched.count(), 1);
}

// The baseline is stamped 60 seconds ago. Moving only the modification time to 57 seconds ago,
// with the same content, already raises an alert.
void TestAlertDetection::touchDeleteAndRecreate()
{
    const QString log = path(u"alert.ids"_s);
    append(log, "first\n");
    setModified(log, QDateTime::currentDateTime().addSecs(-60));
    DetectionSettings settings;
    settings.Logtodir = true;
    settings.monitoredFiles = {log};
    makeDetection(settings);
    QSignalSpy dispatched(m_detection.get(), &AlertDetection::dispatched);

    setModified(log, QDateTime::currentDateTime().addSecs(-57));
    m_detection->checkalerts();
    QCOMPARE(dispatched.count(), 1);
    // A removed file reads as size 0 and date 0 (see unreadableFilesReadAsMissing). That differs
    // from the baseline, so it raises the second alert. The next check, with the file still
    // missing, sees no change. Recreating the file raises the third alert.
    QVERIFY(QFile::remove(log));
    m_detection->checkalerts();
    QCOMPARE(dispatched.count(), 2);
    m_detection->checkalerts();
    QCOMPARE(dispatched.count(), 2);
    append(log, "again\n");
    m_detection->checkalerts();
    QCOMPARE(dispatched.count(), 3);
}

// The size grows from 10 to 10 + 2^32 while the modification time is reset to the same stamp. A
// size kept in 32 bits would wrap to 10 and look unchanged, so the single alert shows the full
// 64-bit size is compared.
void TestAlertDetection::growthByFourGibibytes()
{
    const QString log = path(u"huge.ids"_s);
    append(log, "0123456789");
    const QDateTime stamp = QDateTime::currentDateTime().addSecs(-3600);
    setModified(log, stamp);
    DetectionSettings settings;
    settings.Logtodir = true;
    settings.monitoredFiles = {log};
    makeDetection(settings);
    QSignalSpy dispatched(m_detection.get(), &AlertDetection::dispatched);

    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // resize produces a sparse file where the filesystem allows it. Otherwise the test is
        // skipped rather than failed.
        if (!file.resize(10 + (qint64(1) << 32)))
            QSKIP("the temporary folder holds no sparse file of 4 GiB");
    }
    // Resizing updates the modification time, so the old stamp is restored and only the size
    // differs from the snapshot.
    setModified(log, stamp);
    QCOMPARE(getfilesize(log), 10 + (qint64(1) << 32));
    m_detection->checkalerts();
    QCOMPARE(dispatched.count(), 1);
}

// With no monitored files, checkalerts has nothing to compare and dispatches nothing.
void TestAlertDetection::emptyListNeverAlerts()
{
    DetectionSettings settings;
    settings.Logtodir = true;
    makeDetection(settings);
    QSignalSpy dispatched(m_detection.get(), &AlertDetection::dispatched);
    m_detection->checkalerts();
    QCOMPARE(dispatched.count(), 0);
}

// Creates MaxFiles + 1 files, with indices 0 through MaxFiles inclusive. Only the first MaxFiles
// are kept as records, so the last file is dropped.
void TestAlertDetection::hundredFilesChecked()
{
    QStringList files;
    for (int index = 0; index <= MonitoredFiles::MaxFiles; ++index) {
        files << path(u"log%1.ids"_s.arg(index));
        append(files.last(), "x\n");
    }
    DetectionSettings settings;
    settings.Logtodir = true;
    settings.monitoredFiles = files;
    makeDetection(settings);
    QCOMPARE(int(m_detection->monitoredfiles().records().size()), MonitoredFiles::MaxFiles);

    // A change to the dropped file raises nothing. A change to index MaxFiles - 1, the last kept
    // file, raises the modified entry.
    append(files.last(), "ignored\n");
    m_detection->checkalerts();
    QVERIFY(m_events.isEmpty());
    append(files[MonitoredFiles::MaxFiles - 1], "watched\n");
    m_detection->checkalerts();
    QCOMPARE(m_events.first(),
             u"File monitoring: "_s + files[MonitoredFiles::MaxFiles - 1] + u" was modified"_s);
}

// Each row leaves at target something that cannot be read as a regular file, or nothing at all in
// the "missing" row.
void TestAlertDetection::unreadableFilesReadAsMissing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("directory") << u"directory"_s;
    QTest::newRow("fifo") << u"fifo"_s;
    QTest::newRow("symlink loop") << u"loop"_s;
    QTest::newRow("no read permission") << u"unreadable"_s;
    QTest::newRow("missing") << u"missing"_s;
}

// Every kind must read as size 0 and date 0, the same as a missing file.
void TestAlertDetection::unreadableFilesReadAsMissing()
{
    QFETCH(QString, kind);
    const QString target = path(u"target"_s);
    const QByteArray native = QFile::encodeName(target);
    if (kind == u"directory"_s) {
        QVERIFY(QDir().mkdir(target));
    } else if (kind == u"fifo"_s) {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    } else if (kind == u"loop"_s) {
        // The two links point at each other (target to other, other to target), so resolving
        // either one loops.
        QVERIFY(QFile::link(path(u"other"_s), target));
        QVERIFY(QFile::link(target, path(u"other"_s)));
    } else if (kind == u"unreadable"_s) {
        // Root ignores file permissions, so the no-read case cannot be produced and the row is
        // skipped.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        append(target, "secret\n");
        // Leaves only the owner's write bit, so the file exists with content but cannot be read.
        QVERIFY(QFile::setPermissions(target, QFileDevice::WriteOwner));
    }
    QCOMPARE(getfilesize(target), 0);
    QCOMPARE(getfiledate(target), 0);
}

// Rows show that paths compare as exact, case-sensitive strings, that the first occurrence is kept
// and that the order of what remains is preserved.
void TestAlertDetection::duplicates_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("same path twice")
        << QStringList{u"/a"_s, u"/b"_s, u"/a"_s} << QStringList{u"/a"_s, u"/b"_s};
    QTest::newRow("case differs") << QStringList{u"/a"_s, u"/A"_s} << QStringList{u"/a"_s, u"/A"_s};
    QTest::newRow("order of the rest kept")
        << QStringList{u"/c"_s, u"/b"_s, u"/c"_s, u"/a"_s, u"/b"_s}
        << QStringList{u"/c"_s, u"/b"_s, u"/a"_s};
}

void TestAlertDetection::duplicates()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, kept);
    QCOMPARE(removeduplicatefiles(files), kept);
}

// Checks the order in which an alert's actions fire: the monitoring entry, then the external
// program start, then mail, then alarm. AutoBlock is still busy right after checkalerts returns.
// The dispatched signal arrives later from the event loop, and AutoBlock is idle by then.
void TestAlertDetection::dispatchOrder()
{
    const QString log = path(u"alert.ids"_s);
    // A line in the alert-log format, so that autoblock has an alert to parse.
    append(log, "12/16-13:52:55.123456  [**] [1:1:1] x [**] {TCP} 10.1.1.1:1 -> 10.1.1.2:2\n");
    const QString marker = path(u"program-ran"_s);
    DetectionSettings settings;
    settings.Logtodir = true;
    settings.monitoredFiles = {log};
    settings.alertLog = log;
    settings.AutoBlock = true;
    settings.AlertExeRun = true;
    settings.AlertEXE = u"touch "_s + marker;
    settings.AlertMail = true;
    makeDetection(settings);
    QSignalSpy dispatched(m_detection.get(), &AlertDetection::dispatched);

    append(log, "more\n");
    m_detection->checkalerts();
    QVERIFY(!m_detection->autoblockidle());
    QVERIFY(dispatched.wait(10000));
    QVERIFY(m_detection->autoblockidle());
    QCOMPARE(m_events, (QStringList{u"File monitoring: "_s + log + u" was modified"_s,
                                    u"External program: touch "_s + marker + u" was started"_s,
                                    u"mail"_s, u"alarm"_s}));
    // The external program runs on its own, so the marker is polled for rather than checked once.
    QTRY_VERIFY(QFile::exists(marker));
    // logparse.ids is written into the program folder passed to the constructor.
    QVERIFY(QFile::exists(path(u"logparse.ids"_s)));

    // A second alert during the alarm changes nothing about the alarm.
    append(log, "again\n");
    m_detection->checkalerts();
    QVERIFY(dispatched.wait(10000));
    // m_alarm is now true, so alarmrunning stops a second startalarm call.
    QCOMPARE(m_events.count(u"alarm"_s), 1);
}

// A path that does not exist makes the start fail. The failure reaches the addconfigerror hook as
// the message checked below.
void TestAlertDetection::externalProgramFailure()
{
    const QString log = path(u"alert.ids"_s);
    append(log, "x\n");
    DetectionSettings settings;
    settings.Logtodir = true;
    settings.monitoredFiles = {log};
    settings.AlertExeRun = true;
    settings.AlertEXE = path(u"no-such-program"_s);
    makeDetection(settings);
    append(log, "y\n");
    m_detection->checkalerts();
    QVERIFY(m_events.contains(u"error: External program execution failed"_s));
}

// Only Logistodb is on, with Logtodir left off. So even with AutoBlock, the external program and
// mail enabled, a changed file produces no hook events at all.
void TestAlertDetection::databaseOnlyDispatch()
{
    const QString log = path(u"alert.ids"_s);
    append(log, "x\n");
    DetectionSettings settings;
    settings.Logistodb = true;
    settings.monitoredFiles = {log};
    settings.AutoBlock = true;
    settings.AlertExeRun = true;
    settings.AlertEXE = u"true"_s;
    settings.AlertMail = true;
    makeDetection(settings);
    append(log, "y\n");
    // File monitoring is off: the changed file raises nothing.
    m_detection->checkalerts();
    QVERIFY(m_events.isEmpty());
}

// Runs with a QCoreApplication, whose event loop lets QSignalSpy::wait deliver the dispatched
// signal.
QTEST_GUILESS_MAIN(TestAlertDetection)
#include "tst_alertdetection.moc"
