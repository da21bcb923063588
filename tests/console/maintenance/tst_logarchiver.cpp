/*
 * Tests LogArchiver::archive, which moves a log folder's files into a zip archive. Each test
 * builds a folder on disk, runs the archiver, and reads the result back with the external unzip
 * tool. readtree snapshots every regular file as a map from relative path to bytes, so a folder
 * can be compared whole before and after a run; extract unpacks an archive and snapshots it the
 * same way. Across success, cancellation, failures, a full disk and a killed process, every
 * original file must stay unchanged in the log folder or sit inside a complete archive. The Events
 * callbacks report progress counts, and some tests also use them to change the folder in the
 * middle of a run.
 */
#include "console/maintenance/logarchiver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

using Contents = QHash<QString, QByteArray>; // relative path -> bytes

// Creates any missing parent folders first, so callers can write nested paths directly. Returns
// false if the file cannot be opened or fewer bytes than given were written.
bool writefile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Log-like text that compresses as Snort's logs do.
QByteArray logtext(int bytes, quint32 seed)
{
    // A fixed seed makes the text the same on every run, so a test that fails can be repeated
    // exactly.
    QRandomGenerator random(seed);
    QByteArray text;
    // One generated line is well under 200 bytes, so the last append before truncation does not
    // need to grow the buffer.
    text.reserve(bytes + 200);
    while (text.size() < bytes)
        text += "[**] [1:" + QByteArray::number(random.bounded(100000)) +
                ":1] ICMP PING [**] {ICMP} 10.0." + QByteArray::number(random.bounded(255)) + "." +
                QByteArray::number(random.bounded(255)) + " -> 192.168.1.1\n";
    // Cuts the text to exactly the requested size, even in the middle of a line.
    text.truncate(bytes);
    return text;
}

// Every regular file below folder with its contents.
Contents readtree(const QString &folder)
{
    Contents contents;
    // Hidden is needed so names starting with a dot are listed; System also lists special entries
    // such as fifos, which the check below then drops.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Symlinks are skipped even when they point at a regular file, so only real files are
        // compared and a link's target is never counted twice.
        if (it.fileInfo().isSymLink() || !it.fileInfo().isFile())
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            contents.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return contents;
}

// Runs unzip; returns its output, or nothing when it failed.
std::optional<QByteArray> unzip(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("unzip"), arguments);
    // Waits up to two minutes. A timeout and a nonzero exit code both count as failure, and the
    // first 2000 bytes of each output stream are logged to help explain it.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning("unzip %s: %s%s", qPrintable(arguments.join(QLatin1Char(' '))),
                 process.readAllStandardOutput().left(2000).constData(),
                 process.readAllStandardError().left(2000).constData());
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

Contents extract(const QString &archive, const QString &into)
{
    // A failed unzip gives an empty map, which can never equal the non-empty snapshots the tests
    // compare it with.
    if (!unzip({QStringLiteral("-q"), archive, QStringLiteral("-d"), into}))
        return Contents();
    return readtree(into);
}

} // namespace

class tst_LogArchiver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void movesTheWholeFolderIntoTheArchive();
    void storedSuffixes_data();
    void storedSuffixes();
    void linksFifosAndUnreadableFilesStay();
    void cancelledArchiveRemovesNothing();
    void failuresRemoveNothing_data();
    void failuresRemoveNothing();
    void fileThatGrowsWhileArchivedStays();
    void killedAtAnyMomentLosesNothing();
    void fullDiskRemovesNothing();
    void manySmallFiles();
    void fileOfFourGiB();

private:
    // One temporary folder is shared by every test function. Each test works in its own named
    // subfolder, so leftovers from one case cannot affect another.
    QTemporaryDir m_dir;
};

void tst_LogArchiver::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The tests fail rather than skip without unzip, because no archive could be checked
    // otherwise.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QFAIL("unzip is needed to read the archives back (scripts/bootstrap installs it)");
}

void tst_LogArchiver::movesTheWholeFolderIntoTheArchive()
{
    const QString log = m_dir.filePath(QStringLiteral("whole/log"));
    const QString archive = m_dir.filePath(QStringLiteral("whole/a.ZIP"));
    QVERIFY(writefile(log + QStringLiteral("/alert.ids"), logtext(200000, 1)));
    QVERIFY(writefile(log + QStringLiteral("/.hidden"), "hidden"));
    QVERIFY(writefile(log + QStringLiteral("/sub/deeper/tcpdump.log.1"), logtext(5000, 2)));
    QVERIFY(QDir().mkpath(log + QStringLiteral("/empty")));
    // Each file gets an older modification time than the one before it. tcpdump.log.1 is the
    // newest at three days back, and the archive's own time is expected to match it.
    const QDateTime newest = QDateTime::currentDateTime().addDays(-3);
    {
        QFile file(log + QStringLiteral("/sub/deeper/tcpdump.log.1"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(newest, QFileDevice::FileModificationTime));
        QFile other(log + QStringLiteral("/alert.ids"));
        QVERIFY(other.open(QIODevice::ReadWrite));
        QVERIFY(other.setFileTime(newest.addDays(-1), QFileDevice::FileModificationTime));
        QFile hidden(log + QStringLiteral("/.hidden"));
        QVERIFY(hidden.open(QIODevice::ReadWrite));
        QVERIFY(hidden.setFileTime(newest.addDays(-2), QFileDevice::FileModificationTime));
    }
    const Contents before = readtree(log);

    qint64 total = -1, done = -1;
    LogArchiver::Events events;
    events.totalfiles = [&](qint64 files) { total = files; };
    events.filesdone = [&](qint64 files) { done = files; };
    const LogArchiver::Result result = LogArchiver::archive(log, archive, events);

    QVERIFY2(result.archived, qPrintable(result.error));
    // Three regular files count, including the hidden one. The empty folder is not counted as a
    // file, yet it must still come back from the archive.
    QCOMPARE(result.filesadded, 3);
    QCOMPARE(total, 3);
    QCOMPARE(done, 3);
    QVERIFY(result.kept.isEmpty());
    QVERIFY(readtree(log).isEmpty());
    // The archive must not be left behind under its temporary name once the run succeeds.
    QVERIFY(!QFileInfo::exists(LogArchiver::temporaryname(archive)));
    QCOMPARE(extract(archive, m_dir.filePath(QStringLiteral("whole/out"))), before);
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("whole/out/empty"))).isDir());
    // Compared in whole seconds, because the archive's time is expected to be copied from the
    // newest file it holds.
    QCOMPARE(QFileInfo(archive).lastModified().toSecsSinceEpoch(), newest.toSecsSinceEpoch());
}

void tst_LogArchiver::storedSuffixes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("stored");
    // These suffixes must be stored without compression. GZ checks that case does not matter.
    for (const char *suffix : {"gif", "png", "z", "zip", "zoo", "arc", "lzh", "arj", "taz", "tgz",
                               "lha", "rar", "ace", "cab", "gz", "gzip", "jar", "GZ"})
        QTest::newRow(suffix) << QStringLiteral("dir/file.") + QLatin1String(suffix) << true;
    QTest::newRow("alert log") << "alert.ids" << false;
    QTest::newRow("pcap") << "snort.log.1700000000" << false;
    // Only the last path component's suffix counts: a compressed-looking folder name does not make
    // the file inside it stored.
    QTest::newRow("suffix of a folder only") << "x.gz/file" << false;
    QTest::newRow("no suffix") << "gz" << false;
}

void tst_LogArchiver::storedSuffixes()
{
    QFETCH(QString, name);
    QFETCH(bool, stored);
    QCOMPARE(LogArchiver::storedwithoutcompression(name), stored);
}

void tst_LogArchiver::linksFifosAndUnreadableFilesStay()
{
    const QString log = m_dir.filePath(QStringLiteral("links/log"));
    const QString outside = m_dir.filePath(QStringLiteral("links/secret.txt"));
    const QString archive = m_dir.filePath(QStringLiteral("links/a.ZIP"));
    QVERIFY(writefile(log + QStringLiteral("/alert.ids"), "alert"));
    QVERIFY(writefile(log + QStringLiteral("/pic.png"), logtext(4000, 3)));
    QVERIFY(writefile(outside, "outside the log folder"));
    // Symlinks are created in two ways: one points to a file outside the log folder, and up points
    // at the folder's own parent. Both are expected to go into the archive as links rather than
    // being followed.
    QVERIFY(QFile::link(outside, log + QStringLiteral("/link")));
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("links")), log + QStringLiteral("/up")));
    // A fifo is neither a regular file nor a link, so the archiver must leave it in place and
    // report it as kept.
    QCOMPARE(::mkfifo(QFile::encodeName(log + QStringLiteral("/fifo")).constData(), 0600), 0);
    // Each kept entry is the relative name followed by the reason in parentheses. The list is
    // sorted before comparing, so its order does not matter.
    QStringList kept{QStringLiteral("fifo (not a file)")};
    // Root reads every file, so the unreadable case needs another user.
    if (::geteuid() != 0) {
        QVERIFY(writefile(log + QStringLiteral("/locked"), "locked"));
        // An empty permission set removes every access bit, so the file cannot be opened for
        // reading.
        QVERIFY(QFile::setPermissions(log + QStringLiteral("/locked"), {}));
        kept.prepend(QStringLiteral("locked (not readable)"));
    }

    const LogArchiver::Result result = LogArchiver::archive(log, archive, {});
    QVERIFY2(result.archived, qPrintable(result.error));
    kept.sort();
    QStringList keptnow = result.kept;
    keptnow.sort();
    QCOMPARE(keptnow, kept);
    QVERIFY(QFileInfo::exists(outside));
    QVERIFY(QFileInfo(log + QStringLiteral("/fifo")).exists());
    QVERIFY(!QFileInfo(log + QStringLiteral("/link")).isSymLink());

    const QByteArray listing =
        unzip({QStringLiteral("-Z"), QStringLiteral("-l"), archive}).value_or(QByteArray());
    QVERIFY(listing.contains("pic.png"));
    // The outside file's name never appears in the listing, which shows the link was stored rather
    // than its target read.
    QVERIFY(!listing.contains("secret.txt"));
    // In the unzip -Z listing, stor marks an entry stored without compression and defX a deflated
    // one. This checks that the png suffix is stored while ordinary log text is compressed.
    QRegularExpression stored(QStringLiteral("stor .* pic\\.png"));
    QVERIFY(stored.match(QString::fromUtf8(listing)).hasMatch());
    QRegularExpression deflated(QStringLiteral("defX .* alert\\.ids"));
    QVERIFY(deflated.match(QString::fromUtf8(listing)).hasMatch());
    const QString out = m_dir.filePath(QStringLiteral("links/out"));
    QVERIFY(unzip({QStringLiteral("-q"), archive, QStringLiteral("-d"), out}));
    QCOMPARE(QFileInfo(out + QStringLiteral("/link")).symLinkTarget(), outside);
    QVERIFY(QFileInfo(out + QStringLiteral("/up")).isSymLink());
}

void tst_LogArchiver::cancelledArchiveRemovesNothing()
{
    const QString log = m_dir.filePath(QStringLiteral("cancel/log"));
    const QString archive = m_dir.filePath(QStringLiteral("cancel/a.ZIP"));
    // Five 300000-byte files give the archiver enough work that the cancel callback is consulted
    // before it finishes.
    for (int i = 0; i < 5; ++i)
        QVERIFY(writefile(log + QStringLiteral("/f%1").arg(i), logtext(300000, quint32(i))));
    const Contents before = readtree(log);
    LogArchiver::Events events;
    // The callback reports cancellation every time it is asked. The run must report cancelled,
    // leave the folder untouched, and leave no archive under either name.
    events.cancelled = [] { return true; };
    const LogArchiver::Result result = LogArchiver::archive(log, archive, events);
    QVERIFY(!result.archived);
    QVERIFY(result.cancelled);
    QCOMPARE(readtree(log), before);
    QVERIFY(!QFileInfo::exists(archive));
    QVERIFY(!QFileInfo::exists(LogArchiver::temporaryname(archive)));
}

void tst_LogArchiver::failuresRemoveNothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("archive folder missing") << "missing";
    QTest::newRow("log folder missing") << "nolog";
    QTest::newRow("a file vanishes before it is read") << "vanish";
    QTest::newRow("the archive name is taken meanwhile") << "taken";
}

void tst_LogArchiver::failuresRemoveNothing()
{
    QFETCH(QString, failure);
    const QString base = m_dir.filePath(QStringLiteral("fail-") + failure);
    const QString log = base + QStringLiteral("/log");
    QString archive = base + QStringLiteral("/a.ZIP");
    QVERIFY(writefile(log + QStringLiteral("/alert.ids"), logtext(10000, 4)));
    QVERIFY(writefile(log + QStringLiteral("/two"), logtext(10000, 5)));
    LogArchiver::Events events;
    QString folder = log;
    // Each data row breaks one precondition. The rows are: an archive path in a folder that does
    // not exist, a log folder that does not exist, a file deleted after counting, and the final
    // archive name taken by another file.
    if (failure == QLatin1String("missing"))
        archive = base + QStringLiteral("/nowhere/a.ZIP");
    if (failure == QLatin1String("nolog"))
        folder = base + QStringLiteral("/nolog");
    if (failure == QLatin1String("vanish"))
        events.totalfiles = [&](qint64) { QFile::remove(log + QStringLiteral("/two")); };
    if (failure == QLatin1String("taken"))
        events.filesdone = [&](qint64) { writefile(archive, "someone else's"); };
    Contents before = readtree(log);
    const LogArchiver::Result result = LogArchiver::archive(folder, archive, events);
    QVERIFY(!result.archived);
    QVERIFY(!result.error.isEmpty());
    // The vanished file is gone by the test's own action. Every other file must still be there
    // with its original bytes.
    if (failure == QLatin1String("vanish"))
        before.remove(QStringLiteral("two"));
    QCOMPARE(readtree(log), before);
    QVERIFY(!QFileInfo::exists(LogArchiver::temporaryname(archive)));
}

void tst_LogArchiver::fileThatGrowsWhileArchivedStays()
{
    const QString log = m_dir.filePath(QStringLiteral("grow/log"));
    const QString archive = m_dir.filePath(QStringLiteral("grow/a.ZIP"));
    QVERIFY(writefile(log + QStringLiteral("/alert.ids"), "first alert\n"));
    QVERIFY(writefile(log + QStringLiteral("/other"), "other\n"));
    LogArchiver::Events events;
    // Appends to alert.ids after counting, so the bytes archived no longer match the file on disk.
    // The test expects that file to be kept in the folder with both lines, while other is moved.
    events.totalfiles = [&](qint64) {
        QFile file(log + QStringLiteral("/alert.ids"));
        QVERIFY(file.open(QIODevice::Append));
        file.write("second alert\n");
    };
    const LogArchiver::Result result = LogArchiver::archive(log, archive, events);
    QVERIFY2(result.archived, qPrintable(result.error));
    QCOMPARE(result.kept.size(), 1);
    QVERIFY(result.kept.first().startsWith(QStringLiteral("alert.ids")));
    Contents left = readtree(log);
    QCOMPARE(left.keys(), QStringList{QStringLiteral("alert.ids")});
    QCOMPARE(left.value(QStringLiteral("alert.ids")), QByteArray("first alert\nsecond alert\n"));
}

void tst_LogArchiver::killedAtAnyMomentLosesNothing()
{
    // A helper process archives; it is killed at moments spread over the whole run.
    for (const int delayMs : {0, 20, 80, 200, 400, 700, 1100, 1600, 2500, 4000}) {
        const QString base = m_dir.filePath(QStringLiteral("kill%1").arg(delayMs));
        const QString log = base + QStringLiteral("/log");
        const QString archive = base + QStringLiteral("/a.ZIP");
        // Twelve 600000-byte files, seeded per delay, make the run long enough for the later kill
        // times to fall inside it.
        for (int i = 0; i < 12; ++i)
            QVERIFY(writefile(log + QStringLiteral("/snort.log.%1").arg(i),
                              logtext(600000, quint32(i + delayMs))));
        const Contents before = readtree(log);

        // The archiver runs in a forked child so it can be killed outright. The parent's view of
        // the folder after the kill is what gets checked.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const LogArchiver::Result result = LogArchiver::archive(log, archive, {});
            ::_exit(result.archived ? 0 : 1);
        }
        QTest::qSleep(delayMs);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        Contents found = readtree(log);
        // The final archive name may only exist once the archive is complete: it must pass unzip's
        // test and hold every original file.
        if (QFileInfo::exists(archive)) {
            QVERIFY2(unzip({QStringLiteral("-tq"), archive}),
                     "an archive under its final name is complete");
            const Contents archived = extract(archive, base + QStringLiteral("/out"));
            QCOMPARE(archived, before);
            // Archived contents are merged over what is left on disk. Each original file must then
            // be found in one place or the other with its exact bytes.
            found.insert(archived);
        }
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(
                found.value(it.key()) == it.value(),
                qPrintable(
                    QStringLiteral("%1 lost when killed after %2 ms").arg(it.key()).arg(delayMs)));
    }
}

void tst_LogArchiver::fullDiskRemovesNothing()
{
    // A file size limit makes every write past 64 KiB fail, as a full disk does.
    const QString log = m_dir.filePath(QStringLiteral("full/log"));
    const QString archive = m_dir.filePath(QStringLiteral("full/a.ZIP"));
    // Each file is 800000 bytes. The archive outgrows the 64 KiB limit set below, so a write fails
    // partway through.
    for (int i = 0; i < 4; ++i)
        QVERIFY(writefile(log + QStringLiteral("/f%1").arg(i),
                          QByteArray(400000, char('a' + i)) + logtext(400000, 7)));
    const Contents before = readtree(log);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{65536, 65536};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const LogArchiver::Result result = LogArchiver::archive(log, archive, {});
        ::_exit(!result.archived && !result.error.isEmpty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // WIFEXITED rules out the child dying from a signal, which would make WEXITSTATUS meaningless.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(readtree(log), before);
    QVERIFY(!QFileInfo::exists(archive));
}

void tst_LogArchiver::manySmallFiles()
{
    const QString log = m_dir.filePath(QStringLiteral("many/log"));
    const QString archive = m_dir.filePath(QStringLiteral("many/a.ZIP"));
    // Files are spread over folders d0 to d19, with 1000 files in each.
    constexpr int count = 20000;
    for (int i = 0; i < count; ++i)
        QVERIFY(writefile(log + QStringLiteral("/d%1/f%2").arg(i / 1000).arg(i),
                          QByteArray::number(i)));
    const LogArchiver::Result result = LogArchiver::archive(log, archive, {});
    QVERIFY2(result.archived, qPrintable(result.error));
    QCOMPARE(result.filesadded, count);
    // After a successful run not even the emptied subfolders may remain.
    QVERIFY(QDir(log).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    const QByteArray listing =
        unzip({QStringLiteral("-Z"), QStringLiteral("-1"), archive}).value_or(QByteArray());
    // unzip -Z -1 prints one name per line, folders included, so 20000 files plus 20 folder
    // entries give 20020 lines.
    QCOMPARE(listing.count('\n'), count + count / 1000);
}

void tst_LogArchiver::fileOfFourGiB()
{
    const QString log = m_dir.filePath(QStringLiteral("big/log"));
    const QString archive = m_dir.filePath(QStringLiteral("big/a.ZIP"));
    QVERIFY(QDir().mkpath(log));
    // The size is 4 GiB plus 12345 bytes, past what 32-bit zip size fields can hold, so the
    // archive must record it in the zip64 form for the exact number to appear.
    const qint64 size = (qint64(4) << 30) + 12345;
    {
        QFile file(log + QStringLiteral("/huge.log"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size)); // sparse: no disk space used
    }
    const LogArchiver::Result result = LogArchiver::archive(log, archive, {});
    QVERIFY2(result.archived, qPrintable(result.error));
    const QByteArray listing =
        unzip({QStringLiteral("-Z"), QStringLiteral("-l"), archive}).value_or(QByteArray());
    QVERIFY2(listing.contains(QByteArray::number(size)), listing.constData());
    QVERIFY(!QFileInfo::exists(log + QStringLiteral("/huge.log")));
}

QTEST_GUILESS_MAIN(tst_LogArchiver)
#include "tst_logarchiver.moc"
