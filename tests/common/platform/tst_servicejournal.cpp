/*
 * Tests servicejournallines, which returns the last lines a systemd unit wrote, read by running
 * journalctl. init installs a fake journalctl script in a temporary folder and puts that folder at
 * the front of PATH; cleanup restores PATH and removes the folder. Each test writes the files the
 * script reads, calls servicejournallines, then checks the logged arguments and the lines
 * returned.
 */
#include "common/platform/servicejournal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// The journal reader against a stand-in `journalctl` put first on PATH: it logs its arguments
// to "calls", prints the file "output" and ends with the code in "exit" (0 without it).
class TestServiceJournal : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsTheUnitsLastLines();
    void unreadableJournals_data();
    void unreadableJournals();

private:
    void writeFile(const QString &name, const QByteArray &data) const;
    QByteArray calls() const;

    // The folder is made fresh for each test function, so calls, output and exit never carry over.
    std::unique_ptr<QTemporaryDir> m_bin;
    QByteArray m_oldPath;
};

void TestServiceJournal::init()
{
    m_bin = std::make_unique<QTemporaryDir>();
    QVERIFY(m_bin->isValid());
    const QString script = m_bin->filePath(QStringLiteral("journalctl"));
    writeFile(QStringLiteral("journalctl"), "#!/bin/sh\n"
                                            "dir=$(dirname \"$0\")\n"
                                            "printf '%s\\n' \"$*\" >> \"$dir/calls\"\n"
                                            "[ -f \"$dir/output\" ] && cat \"$dir/output\"\n"
                                            "[ -f \"$dir/exit\" ] && exit $(cat \"$dir/exit\")\n"
                                            "exit 0\n");
    // The owner execute bit lets a PATH lookup run the script.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_oldPath = qgetenv("PATH");
    // Putting the folder first makes PATH find this script before any real journalctl.
    qputenv("PATH", QFile::encodeName(m_bin->path()) + ':' + m_oldPath);
}

void TestServiceJournal::cleanup()
{
    qputenv("PATH", m_oldPath);
    m_bin.reset();
}

void TestServiceJournal::writeFile(const QString &name, const QByteArray &data) const
{
    QFile file(m_bin->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray TestServiceJournal::calls() const
{
    QFile file(m_bin->filePath(QStringLiteral("calls")));
    // A missing calls file means the script never ran, and it reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestServiceJournal::readsTheUnitsLastLines()
{
    writeFile(QStringLiteral("output"),
              "-- Boot 1a2b --\n"
              "Dec 16 10:00:01 host snort[12]: Parsing rules file\n"
              "Dec 16 10:00:01 host snort[12]: ERROR: include loop\n"
              "Dec 16 10:00:02 host snort[12]: Fatal Error, Quitting..\n");
    // The unit name is lower-cased and given .service, and the count becomes -n 2. The script
    // ignores -n and prints three log lines, so the reader must keep only the last two itself and
    // drop the -- Boot line.
    const QStringList lines = servicejournallines(QStringLiteral("SnortSvc"), 2);
    QCOMPARE(calls(), QByteArray("-u snortsvc.service -n 2 --no-pager\n"));
    QCOMPARE(
        lines,
        QStringList({QStringLiteral("Dec 16 10:00:01 host snort[12]: ERROR: include loop"),
                     QStringLiteral("Dec 16 10:00:02 host snort[12]: Fatal Error, Quitting..")}));
}

void TestServiceJournal::unreadableJournals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<bool>("called");
    // Exit code 1 must give an empty list even though the script printed a line.
    QTest::newRow("journal refused") << QStringLiteral("SnortSvc") << QByteArray("1") << true;
    // A name with characters no unit name can have must be refused before journalctl runs, so no
    // call is logged.
    QTest::newRow("not a unit name") << QStringLiteral("snort; rm -rf /") << QByteArray() << false;
    // A journal that reports no entries, with exit 0, must give an empty list.
    QTest::newRow("no entries") << QStringLiteral("SnortSvc") << QByteArray() << true;
}

void TestServiceJournal::unreadableJournals()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, exitCode);
    QFETCH(bool, called);
    writeFile(QStringLiteral("output"),
              exitCode.isEmpty() ? "-- No entries --\n" : "Hint: denied\n");
    if (!exitCode.isEmpty())
        writeFile(QStringLiteral("exit"), exitCode);
    QVERIFY(servicejournallines(name, 20).isEmpty());
    QCOMPARE(!calls().isEmpty(), called);
}

QTEST_GUILESS_MAIN(TestServiceJournal)
#include "tst_servicejournal.moc"
