/*
 * Tests LogRotator, which on a scheduled check stops the sensor, moves the log folder into a dated
 * zip under the rotation folder, recreates an empty alert file and restarts the sensor. Rig wires
 * every hook to lambdas over its own fields: the clock is fixed, the sensor and mail state can be
 * switched, and stop, start, lock and other calls are recorded in order in events. Errors and
 * activity entries are kept in separate lists. Rig::check runs one rotation check and, if a
 * rotation began, waits for rotationended, so the tests can inspect the result synchronously.
 */
#include "console/maintenance/daycount.h"
#include "console/maintenance/logrotator.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

namespace {

bool writefile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A rotator over a temporary log folder, with every hook recorded in one event list.
struct Rig
{
    // Holds both the log folder and the rotation folder, so each Rig starts from an empty tree of
    // its own.
    QTemporaryDir dir;
    TConsoleSettings settings;
    LogRotator rotator{&settings};
    QStringList events;
    QStringList errors;
    QStringList activity;
    bool snortrunning = true;
    bool mailpending = false;
    // The fixed clock sits one second past the scheduled rotation time set in the constructor, so
    // a check is due by default.
    QDateTime now = QDateTime(QDate(2027, 3, 5), QTime(2, 30, 1));
    double storednext = 0;
    double storedlast = 0;

    Rig()
    {
        // The trailing slash matters: the rig and the tests build file paths by appending names
        // straight to logfolder.
        settings.logfolder = dir.filePath(QStringLiteral("log/"));
        settings.alertfilename = QStringLiteral("alert.ids");
        settings.Rotatedir = dir.filePath(QStringLiteral("archive"));
        QDir().mkpath(settings.Rotatedir);
        // Nextrotate holds a day count. todaycount converts a time into that form, and
        // fromdaycount reads it back.
        settings.Nextrotate = todaycount(QDateTime(QDate(2027, 3, 5), QTime(2, 30)));
        settings.ActivityLog = true;
        settings.ActLogRotation = true;
        writefile(settings.logfolder + QStringLiteral("alert.ids"), "alert one\n");
        writefile(settings.logfolder + QStringLiteral("sub/snort.log.1"), "packets");

        LogRotator::Hooks &hooks = rotator.hooks();
        hooks.mailpending = [this] { return mailpending; };
        hooks.snortrunning = [this] { return snortrunning; };
        hooks.stopsnort = [this] {
            events << QStringLiteral("stop");
            snortrunning = false;
        };
        hooks.startsnort = [this] {
            events << QStringLiteral("start");
            snortrunning = true;
        };
        hooks.lockcontrols = [this](bool locked) {
            events << (locked ? QStringLiteral("lock") : QStringLiteral("unlock"));
        };
        hooks.addconfigerror = [this](const QString &text) { errors << text; };
        hooks.addactivity = [this](const QString &event, const QString &details) {
            activity << event + QStringLiteral(" / ") + details;
        };
        hooks.showerrors = [this] { events << QStringLiteral("showerrors"); };
        hooks.disablerotator = [this] { events << QStringLiteral("disabled"); };
        hooks.storeschedule = [this](double next, double last) {
            storednext = next;
            storedlast = last;
        };
        // Fixes the following day at the same time as the next schedule. rotatesAndRestartsSnort
        // expects exactly this value to be stored.
        hooks.proposedrotation = [] { return QDateTime(QDate(2027, 3, 6), QTime(2, 30)); };
        hooks.now = [this] { return now; };
        // The home folder is fixed so the refused-folder rows can name it as a log folder that
        // must be rejected.
        hooks.homefolder = [] { return QStringLiteral("/home/nobody"); };
    }

    // Archives go into a per-month subfolder of Rotatedir, named with year, month and day without
    // zero padding. A second name for the same day gets a _newN suffix.
    QString archive(const QString &name = QStringLiteral("snortidslog_2027_3_5.ZIP")) const
    {
        return settings.Rotatedir + QStringLiteral("/snortids_2027_3/") + name;
    }

    // One check; waits for the rotation to end when one began.
    void check()
    {
        // The spy is created before the check, so an end signal emitted during the call is not
        // missed. The wait only happens while the rotation is still running.
        QSignalSpy ended(&rotator, &LogRotator::rotationended);
        rotator.rotationcheck();
        if (rotator.rotationrunning())
            QVERIFY(ended.wait(30000));
    }
};

} // namespace

class tst_LogRotator : public QObject
{
    Q_OBJECT

private slots:
    void notDueDoesNothing();
    void waitsWhileAMailIsPending();
    void rotatesAndRestartsSnort();
    void snortThatWasStoppedStaysStopped();
    void secondRotationOfTheDayGetsNew1();
    void allNamesTakenSwitchesTheRotatorOff();
    void refusedLogFolders_data();
    void refusedLogFolders();
    void cancelledRotationKeepsTheLogs();
    void progressMessages();
};

void tst_LogRotator::notDueDoesNothing()
{
    Rig rig;
    // Moving the clock 59 seconds before the schedule means the check is not yet due.
    rig.now = rig.now.addSecs(-60);
    rig.check();
    // Even a check that is not due unlocks the controls, but it must not stop the sensor or write
    // an archive.
    QCOMPARE(rig.events, QStringList{QStringLiteral("unlock")});
    QVERIFY(!QFileInfo::exists(rig.archive()));
}

void tst_LogRotator::waitsWhileAMailIsPending()
{
    Rig rig;
    rig.mailpending = true;
    rig.check();
    // A pending mail defers the check completely, with no hook called at all. The next check, with
    // the mail gone, rotates.
    QVERIFY(rig.events.isEmpty());
    rig.mailpending = false;
    rig.check();
    QVERIFY(QFileInfo::exists(rig.archive()));
}

void tst_LogRotator::rotatesAndRestartsSnort()
{
    Rig rig;
    const double scheduled = rig.settings.Nextrotate;
    rig.check();
    // The sensor stops before the controls are locked, and restarts only after they are unlocked.
    QCOMPARE(rig.events, (QStringList{QStringLiteral("stop"), QStringLiteral("lock"),
                                      QStringLiteral("unlock"), QStringLiteral("start")}));
    QVERIFY(rig.errors.isEmpty());
    QVERIFY(QFileInfo::exists(rig.archive()));
    QDir log(rig.settings.logfolder);
    // Afterwards the log folder holds only a new, empty alert file. The sub folder and its
    // contents went into the archive.
    QCOMPARE(log.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("alert.ids")});
    QCOMPARE(QFileInfo(log.filePath(QStringLiteral("alert.ids"))).size(), 0);
    // The last rotation time recorded is the scheduled time, not the current clock.
    QCOMPARE(rig.settings.Lastrotate, scheduled);
    QCOMPARE(rig.storedlast, scheduled);
    QCOMPARE(fromdaycount(rig.storednext), QDateTime(QDate(2027, 3, 6), QTime(2, 30)));
    QCOMPARE(rig.activity.first(), QStringLiteral("Log rotation / Backup started"));
    QVERIFY(rig.activity.last().startsWith(QStringLiteral("Log rotation / Next backup: ")));
    QVERIFY(!rig.rotator.rotationrunning());
}

void tst_LogRotator::snortThatWasStoppedStaysStopped()
{
    Rig rig;
    rig.snortrunning = false;
    rig.check();
    QVERIFY(!rig.events.contains(QStringLiteral("start")));
    QVERIFY(QFileInfo::exists(rig.archive()));
}

void tst_LogRotator::secondRotationOfTheDayGetsNew1()
{
    Rig rig;
    rig.check();
    writefile(rig.settings.logfolder + QStringLiteral("alert.ids"), "alert two\n");
    // Rescheduling to the current time makes the second check due. The day's base archive name is
    // taken by then, so the new1 suffix is used.
    rig.settings.Nextrotate = todaycount(rig.now);
    rig.check();
    QVERIFY(QFileInfo::exists(rig.archive(QStringLiteral("snortidslog_2027_3_5_new1.ZIP"))));
}

void tst_LogRotator::allNamesTakenSwitchesTheRotatorOff()
{
    Rig rig;
    // The base name plus new1 through new999 fill all 1000 candidate names. The rotator must
    // switch itself off, report the error, keep the logs and still restart the sensor.
    writefile(rig.archive(), "x");
    for (int k = 1; k <= 999; ++k)
        writefile(rig.archive(QStringLiteral("snortidslog_2027_3_5_new%1.ZIP").arg(k)), "x");
    rig.check();
    QVERIFY(rig.events.contains(QStringLiteral("disabled")));
    QCOMPARE(rig.errors, QStringList{QStringLiteral("Log rotation: ZIP-File does already exists, "
                                                    "more than 1000 files have the same name")});
    QVERIFY(QFileInfo::exists(rig.settings.logfolder + QStringLiteral("sub/snort.log.1")));
    QVERIFY(rig.events.contains(QStringLiteral("start")));
}

void tst_LogRotator::refusedLogFolders_data()
{
    QTest::addColumn<QString>("logfolder");
    QTest::addColumn<QString>("message");
    const QString refused = QStringLiteral("Log rotation: Log rotator does not move your root or "
                                           "Windows directory and blocks directory traversal");
    // These rows set the log folder to the filesystem root, a system folder, or the home folder.
    QTest::newRow("root") << "/" << refused;
    QTest::newRow("etc") << "/etc/" << refused;
    QTest::newRow("home") << "/home/nobody/" << refused;
    // The path contains a .. component, and it is refused for that alone even though it resolves
    // back to the log folder.
    QTest::newRow("traversal") << "LOG/../log/" << refused;
    // Here the log folder is the rotation folder itself, so the archive would be written inside
    // the folder being moved.
    QTest::newRow("target inside the log folder")
        << "ARCHIVE/"
        << "Log rotation: Select a folder, which is not a subfolder of your log folder or check "
           "that you really selected a file in Logs/Alerts";
}

void tst_LogRotator::refusedLogFolders()
{
    QFETCH(QString, logfolder);
    QFETCH(QString, message);
    Rig rig;
    // Replaces the LOG and ARCHIVE placeholders in the data rows with this rig's real folders.
    rig.settings.logfolder =
        QString(logfolder)
            .replace(QStringLiteral("LOG"), rig.dir.filePath(QStringLiteral("log")))
            .replace(QStringLiteral("ARCHIVE"), rig.settings.Rotatedir);
    rig.check();
    QCOMPARE(rig.errors, QStringList{message});
    QVERIFY(rig.events.contains(QStringLiteral("showerrors")));
    QVERIFY(rig.events.contains(QStringLiteral("start")));
    QVERIFY(!QFileInfo::exists(rig.archive()));
    // Even a refused rotation stores a later next time, so the check does not fire again right
    // away.
    QVERIFY(rig.storednext > rig.settings.Lastrotate);
}

void tst_LogRotator::cancelledRotationKeepsTheLogs()
{
    Rig rig;
    for (int i = 0; i < 20; ++i)
        writefile(rig.settings.logfolder + QStringLiteral("big%1").arg(i),
                  QByteArray(2 << 20, char('a' + i)));
    // Aborting as soon as archivestarted fires cancels the zip. The test expects an error report,
    // every log still in place, no archive, and a restarted sensor.
    connect(&rig.rotator, &LogRotator::archivestarted, &rig.rotator, &LogRotator::abortzipping);
    rig.check();
    QCOMPARE(rig.errors,
             QStringList{QStringLiteral("An error occured during rotation! Backup done")});
    QVERIFY(QFileInfo::exists(rig.settings.logfolder + QStringLiteral("big19")));
    QVERIFY(QFileInfo::exists(rig.settings.logfolder + QStringLiteral("sub/snort.log.1")));
    QVERIFY(!QFileInfo::exists(rig.archive()));
    QVERIFY(rig.events.contains(QStringLiteral("start")));
}

void tst_LogRotator::progressMessages()
{
    Rig rig;
    // ShowRotation is set so the rotator emits its progress texts through the message signal.
    rig.settings.ShowRotation = true;
    QSignalSpy started(&rig.rotator, &LogRotator::archivestarted);
    QSignalSpy messages(&rig.rotator, &LogRotator::message);
    QSignalSpy total(&rig.rotator, &LogRotator::totalfiles);
    QSignalSpy batch(&rig.rotator, &LogRotator::batchended);
    rig.check();
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().first().toBool(), true);
    QStringList texts;
    for (const QList<QVariant> &m : messages)
        texts << m.first().toString();
    QCOMPARE(texts.first(), QStringLiteral("Quorvane - Log rotation started"));
    // The two files are alert.ids and sub/snort.log.1, which also gives the totalfiles count
    // checked below.
    QVERIFY(texts.contains(QStringLiteral("2 files to add")));
    QVERIFY(texts.contains(QStringLiteral("Files added: 2")));
    QVERIFY(texts.contains(QStringLiteral("Removing log directory")));
    QVERIFY(texts.contains(QStringLiteral("New log file created: ") + rig.settings.logfolder +
                           QStringLiteral("alert.ids")));
    QCOMPARE(texts.last(), QStringLiteral("Done."));
    QCOMPARE(total.first().first().toLongLong(), 2);
    QCOMPARE(batch.size(), 1);
}

QTEST_GUILESS_MAIN(tst_LogRotator)
#include "tst_logrotator.moc"
