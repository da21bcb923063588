/*
 * Tests copying the alert log to a working copy, finding the alert under a text position, and
 * reading Snort's lines from the system log. Each test writes its inputs into the shared directory
 * m_dir through write. write can mark a file executable, so a small shell script can be run in
 * place of journalctl or a log viewer. The system-log tests feed SystemLogSources with these paths
 * and check which source the lines come from and how failure is reported.
 */
#include "console/viewer/alertatposition.h"
#include "console/viewer/alertlogtext.h"
#include "console/viewer/systemlog.h"
#include "console/viewer/workingcopy.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace qv;

// The working copy of the alert log, the alert under a click, and Snort's system log lines.
class TestWorkingCopy : public QObject
{
    Q_OBJECT

private slots:
    void copiesOverThePreviousCopy();
    void sourcesThatAreNoAlertLog();
    void alertUnderAPosition_data();
    void alertUnderAPosition();
    void systemLogFromTheJournal();
    void systemLogFromTheSyslogFile();

private:
    QString write(const QString &name, const QByteArray &content, bool executable = false);
    // This directory lives as long as the test object, so every slot writes into the same
    // directory and may overwrite files left by an earlier slot.
    QTemporaryDir m_dir;
};

QString TestWorkingCopy::write(const QString &name, const QByteArray &content, bool executable)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // An open or short-write failure aborts the whole run, because the checks that follow would
    // mean nothing without the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
}

void TestWorkingCopy::copiesOverThePreviousCopy()
{
    const QString source = write(u"alert"_qs, "new alert\n");
    // The directory is given with its trailing slash, and a fixed file name is appended to it.
    const QString target = workingcopypath(m_dir.path() + u'/');
    QCOMPARE(target, m_dir.filePath(u"quorvane.ids"_qs));
    // The older, longer content checks that the copy replaces the target as a whole rather than
    // writing over its start.
    write(u"quorvane.ids"_qs, "an older and longer working copy\n");
    QCOMPARE(copytoworkingcopy(source, target), CopyOutcome::Copied);
    QFile copy(target);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("new alert\n"));
}

void TestWorkingCopy::sourcesThatAreNoAlertLog()
{
    const QString target = m_dir.filePath(u"quorvane.ids"_qs);
    // A missing source has its own outcome, distinct from Failed.
    QCOMPARE(copytoworkingcopy(m_dir.filePath(u"deleted"_qs), target), CopyOutcome::SourceMissing);
    QString error;
    // A directory as the source fails and fills the optional error text.
    QCOMPARE(copytoworkingcopy(m_dir.path(), target, &error), CopyOutcome::Failed);
    QVERIFY(!error.isEmpty());
    // A FIFO would block a plain copy for ever.
    const QString fifo = m_dir.filePath(u"fifo"_qs);
    // mkfifo makes a named pipe with owner read and write; reading it would wait for a writer that
    // never comes.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(copytoworkingcopy(fifo, target), CopyOutcome::Failed);
    // The copy cannot be put where a folder of that name is.
    const QString source = write(u"alert"_qs, "x\n");
    // The exists check confirms that the folder holds the target name before the copy is tried.
    QVERIFY(QDir(m_dir.path()).mkdir(u"blocked.ids"_qs));
    QVERIFY(QFile::exists(m_dir.filePath(u"blocked.ids"_qs)));
    QCOMPARE(copytoworkingcopy(source, m_dir.filePath(u"blocked.ids"_qs)), CopyOutcome::Failed);
}

void TestWorkingCopy::alertUnderAPosition_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QByteArray>("at");
    QTest::addColumn<QString>("sid");
    QTest::addColumn<QString>("source");
    // In the full format each alert is a block of lines, and blocks are separated by a blank line;
    // the second alert has ICMP addresses without ports.
    const QByteArray full = "[**] [1:2003:8] MS-SQL Worm propagation attempt [**]\n"
                            "[Classification: Misc Attack] [Priority: 2] \n"
                            "01/25-05:29:35.553658 61.134.1.17:3145 -> 192.168.1.5:1434\n"
                            "UDP TTL:113 TOS:0x0 ID:31813 IpLen:20 DgmLen:404\n"
                            "\n"
                            "[**] [1:384:5] ICMP PING [**]\n"
                            "[Classification: Misc activity] [Priority: 3] \n"
                            "01/25-05:32:11.000012 10.0.0.70 -> 192.168.1.5\n"
                            "ICMP TTL:64 TOS:0x0 ID:1 IpLen:20 DgmLen:84\n";
    QTest::newRow("full, on the header")
        << full << QByteArray("MS-SQL") << u"2003"_qs << u"61.134.1.17"_qs;
    QTest::newRow("full, on the addresses")
        << full << QByteArray("192.168.1.5:1434") << u"2003"_qs << u"61.134.1.17"_qs;
    // The last line of a block still belongs to that block's alert.
    QTest::newRow("full, last line of the block")
        << full << QByteArray("DgmLen:404") << u"2003"_qs << u"61.134.1.17"_qs;
    QTest::newRow("full, second alert without ports")
        << full << QByteArray("ICMP TTL") << u"384"_qs << u"10.0.0.70"_qs;
    // The blank line between blocks belongs to no alert, so the SID and source stay empty.
    QTest::newRow("full, on the blank line")
        << full << QByteArray("\n\n") << QString() << QString();
    // In the fast format each alert is one line, and the SID is the middle number of the bracketed
    // triple.
    const QByteArray fast =
        "01/25-05:29:35.553658  [**] [1:2003:8] MS-SQL Worm [**] [Priority: 2] {UDP} "
        "61.134.1.17:3145 -> 192.168.1.5:1434\n"
        "01/25-05:31:02.120034  [**] [1:1390:4] SHELLCODE x86 [**] [Priority: 1] {TCP} "
        "10.0.0.7:80 -> 192.168.1.5:1047\n";
    QTest::newRow("fast, second line")
        << fast << QByteArray("SHELLCODE") << u"1390"_qs << u"10.0.0.7"_qs;
    QTest::newRow("no alert") << QByteArray("just text\nmore\n") << QByteArray("more") << QString()
                              << QString();
}

void TestWorkingCopy::alertUnderAPosition()
{
    QFETCH(QByteArray, log);
    QFETCH(QByteArray, at);
    QFETCH(QString, sid);
    QFETCH(QString, source);
    AlertLogText text;
    text.setText(log);
    // indexOf finds the first newline of the pair; adding 1 puts the position on the empty line
    // itself, between the two alerts.
    const qint64 position = log.indexOf(at) + (at == "\n\n" ? 1 : 0);
    QVERIFY(position >= 0);
    const AlertAt alert = alertatposition(text, position);
    QCOMPARE(alert.sid, sid);
    QCOMPARE(alert.source, source);
    // found() must agree with whether a SID was read.
    QCOMPARE(alert.found(), !sid.isEmpty());
}

void TestWorkingCopy::systemLogFromTheJournal()
{
    // A journalctl that answers like the real one for the snort identifier only.
    const QString journal =
        write(u"journalctl"_qs,
              "#!/bin/sh\n[ \"$1 $2 $3 $4\" = \"-t snort --no-pager -q\" ] || exit 3\n"
              "echo 'Jan 25 05:29:35 gw snort[812]: [1:2003:8] MS-SQL Worm {UDP} "
              "61.134.1.17:3145 -> 192.168.1.5:1434'\n",
              true);
    SystemLogSources sources;
    sources.journalctl = journal;
    // The syslog path does not exist, so the lines can only come from the journal script.
    sources.syslogFile = m_dir.filePath(u"no-syslog"_qs);
    QByteArray lines;
    QString error;
    QVERIFY2(snortsysloglines(sources, &lines, &error), qPrintable(error));
    QVERIFY(lines.contains("snort[812]: [1:2003:8] MS-SQL Worm"));

    // The first listed viewer that can be found is returned, and a name that cannot be found is
    // skipped.
    sources.viewers = {u"no-such-log-viewer"_qs, journal};
    QCOMPARE(desktoplogviewer(sources), journal);
    sources.viewers = {u"no-such-log-viewer"_qs};
    // When no listed viewer is found, the result is empty.
    QCOMPARE(desktoplogviewer(sources), QString());
}

void TestWorkingCopy::systemLogFromTheSyslogFile()
{
    SystemLogSources sources;
    // A journalctl that exits with 1 makes the reader fall back to the syslog file.
    sources.journalctl = write(u"failing-journalctl"_qs, "#!/bin/sh\nexit 1\n", true);
    sources.syslogFile = write(u"syslog"_qs, "Jan 25 05:29:35 gw kernel: eth0 up\n"
                                             "Jan 25 05:29:36 gw snort[812]: [1:2003:8] Worm\n");
    QByteArray lines;
    QString error;
    QVERIFY2(snortsysloglines(sources, &lines, &error), qPrintable(error));
    // Only snort's lines are kept; the kernel line is dropped.
    QCOMPARE(lines, QByteArray("Jan 25 05:29:36 gw snort[812]: [1:2003:8] Worm\n"));

    sources.syslogFile = m_dir.filePath(u"missing"_qs);
    // When both sources fail, the call returns false and the error names the missing file.
    QVERIFY(!snortsysloglines(sources, &lines, &error));
    QVERIFY(error.contains(u"missing"_qs));
}

QTEST_GUILESS_MAIN(TestWorkingCopy)
#include "tst_workingcopy.moc"
