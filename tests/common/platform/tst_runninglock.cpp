/*
 * Tests RunningConsoleLock, a lock file per registry key suffix that keeps two consoles with the
 * same suffix from running together. init points XDG_RUNTIME_DIR at a fresh temporary folder, so
 * every lockFilePath lands there and each test starts with no lock files; cleanup restores the
 * variable. tryLock takes the lock, isHeldByOther only asks, and unlock releases the lock and
 * removes the file. writeLockFile fakes leftover files, to check how the holder's process id,
 * program path and host decide whether a lock still counts as held.
 */
#include "common/platform/runninglock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

class TestRunningLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void holderAndAsker();
    void suffixesAreSeparate();
    void lockFileOfOthers_data();
    void lockFileOfOthers();
    void deadHolderIsTakenOver();
    void longSuffix();
    void failureSaysWhatFailed();

private:
    // Writes the file directly, so a lock can look held by any pid, program and host without a
    // real holder.
    void writeLockFile(const QString &path, qint64 pid, const QString &application,
                       const QString &host);
    // init makes a new folder for each test function through this pointer, so no lock file carries
    // over from one test to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldRuntime;
};

void TestRunningLock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir->path()));
}

void TestRunningLock::cleanup()
{
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}

void TestRunningLock::writeLockFile(const QString &path, qint64 pid, const QString &application,
                                    const QString &host)
{
    // The layout QLockFile writes: process id, application, host name.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(pid) + '\n' + application.toUtf8() + '\n' + host.toUtf8() + '\n');
}

void TestRunningLock::holderAndAsker()
{
    // Two locks in one process stand for the console and another program asking. The file name is
    // quorvane plus the suffix.
    RunningConsoleLock console(QStringLiteral("2"));
    RunningConsoleLock setup(QStringLiteral("2"));
    QCOMPARE(console.lockFilePath(), m_dir->path() + QStringLiteral("/quorvane2.lock"));
    QVERIFY(!setup.isHeldByOther());
    QVERIFY(console.tryLock());
    QVERIFY(console.isLocked());
    QVERIFY(console.tryLock()); // asking again while holding it
    QVERIFY(!console.isHeldByOther());
    // setup does not own the lock, so the console's live file counts as held by another even
    // within the same process.
    QVERIFY(setup.isHeldByOther());
    QVERIFY(!setup.tryLock());
    console.unlock();
    QVERIFY(!console.isLocked());
    QVERIFY(!setup.isHeldByOther());
    // unlock must delete the file, not just release it.
    QVERIFY(!QFile::exists(console.lockFilePath()));
}

void TestRunningLock::suffixesAreSeparate()
{
    RunningConsoleLock plain{QString()};
    RunningConsoleLock suffixed(QStringLiteral("Lab"));
    RunningConsoleLock sameIgnoringCase(QStringLiteral("lAB"));
    RunningConsoleLock slashed(QStringLiteral("a/../b"));
    QVERIFY(plain.tryLock());
    QVERIFY(!suffixed.isHeldByOther());
    QVERIFY(suffixed.tryLock());
    // Suffixes are compared without regard to case: Lab and lAB share one lock.
    QVERIFY(sameIgnoringCase.isHeldByOther());
    // Slashes in a suffix must not form a path, so a/../b keeps its file directly in the runtime
    // folder.
    QCOMPARE(QFileInfo(slashed.lockFilePath()).absolutePath(), m_dir->path());
    // The slashed suffix also gets a lock of its own, apart from plain and Lab.
    QVERIFY(slashed.tryLock());
}

void TestRunningLock::lockFileOfOthers_data()
{
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("held");

    // These three values together describe this test process as the holder, and it is alive.
    const QString self = QCoreApplication::applicationFilePath();
    const qint64 pid = QCoreApplication::applicationPid();
    const QString host = QSysInfo::machineHostName();
    QTest::newRow("living holder") << pid << self << host << true;
    // The same pid under another program path reads as a reused pid, so the lock is stale.
    QTest::newRow("process id reused by another program")
        << pid << QStringLiteral("/usr/bin/not-this-program") << host << false;
    // A holder on another host cannot be checked from here, so its lock is taken as held.
    QTest::newRow("another machine") << pid << self << QStringLiteral("elsewhere.invalid") << true;
    // Pid 0 names no holder, so the file is stale.
    QTest::newRow("no process id") << qint64(0) << self << host << false;
}

void TestRunningLock::lockFileOfOthers()
{
    QFETCH(qint64, pid);
    QFETCH(QString, application);
    QFETCH(QString, host);
    QFETCH(bool, held);
    RunningConsoleLock asker(QStringLiteral("x"));
    writeLockFile(asker.lockFilePath(), pid, application, host);
    QCOMPARE(asker.isHeldByOther(), held);
}

void TestRunningLock::deadHolderIsTakenOver()
{
    // A console that died left its lock file behind.
    QProcess gone;
    // echo $$ prints the shell's own pid, and after waitForFinished that process has exited, which
    // gives a real dead pid.
    gone.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(gone.waitForFinished(5000));
    const qint64 deadPid = gone.readAllStandardOutput().trimmed().toLongLong();
    QVERIFY(deadPid > 0);
    RunningConsoleLock console(QStringLiteral("x"));
    writeLockFile(console.lockFilePath(), deadPid, QStringLiteral("/usr/bin/quorvane"),
                  QSysInfo::machineHostName());
    // The pid is dead, so the leftover file is not held and tryLock must replace it. After that,
    // setup sees a live holder.
    QVERIFY(!console.isHeldByOther());
    QVERIFY(console.tryLock());
    QVERIFY(console.isLocked());
    RunningConsoleLock setup(QStringLiteral("x"));
    QVERIFY(setup.isHeldByOther());
}

void TestRunningLock::longSuffix()
{
    // quorvane.ini may name a suffix longer than a file name can be.
    const QString suffix(300, QLatin1Char('s'));
    RunningConsoleLock console(suffix);
    QVERIFY2(console.tryLock(), qPrintable(console.errorString()));
    QCOMPARE(QFileInfo(console.lockFilePath()).absolutePath(), m_dir->path());
    // The upper-case form must reach the same file, while a suffix one character shorter must
    // reach a different one.
    QVERIFY(RunningConsoleLock(suffix.toUpper()).isHeldByOther());
    QVERIFY(!RunningConsoleLock(suffix.chopped(1)).isHeldByOther());

    RunningConsoleLock second(suffix);
    QVERIFY(!second.tryLock());
    // The message names the full suffix from the settings, not the shortened file name.
    QCOMPARE(second.errorString(),
             QStringLiteral("Another console with the registry key suffix \"%1\" is running")
                 .arg(suffix));
}

void TestRunningLock::failureSaysWhatFailed()
{
    // The runtime folder is a file: no lock can be made, and no other console is to blame.
    const QString notAFolder = m_dir->filePath(QStringLiteral("file"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A file where the runtime folder should be makes the lock fail for a reason other than
    // another holder. The message must name the lock file path and not blame another console.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(notAFolder));
    RunningConsoleLock console(QStringLiteral("x"));
    QVERIFY(!console.tryLock());
    QVERIFY2(!console.errorString().contains(QStringLiteral("Another console")),
             qPrintable(console.errorString()));
    QVERIFY2(console.errorString().contains(console.lockFilePath()),
             qPrintable(console.errorString()));
}

QTEST_GUILESS_MAIN(TestRunningLock)
#include "tst_runninglock.moc"
