/*
 * Tests how a priority setting maps to a nice value and how ConsoleProcess starts, groups, reads
 * and stops child programs. Each test fills Options, calls start with an error string, then checks
 * the live child through POSIX calls such as getpriority and getpgid, or through the output
 * signal. processId, priorityRefusal, isAlive and terminate only mean something after a start. A
 * failed start must leave processId at 0 and nothing alive. terminate must return only once the
 * child is gone, even one that ignores the first request, and not before about TerminateGraceMs
 * has passed.
 */
#include "common/platform/consoleprocess.h"
#include "common/platform/processpriority.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/resource.h>

using namespace qv;

// Priority classes of started programs, and the console processes that carry them.
class TestProcessPriority : public QObject
{
    Q_OBJECT

private slots:
    void classFromSetting_data();
    void classFromSetting();
    void startedProgramGetsItsClass_data();
    void startedProgramGetsItsClass();
    void processInItsOwnGroupWhenAsked();
    void outputArrives();
    void startFailures_data();
    void startFailures();
    void terminateEndsAProgramThatIgnoresTheRequest();
};

void TestProcessPriority::classFromSetting_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("nice");

    // Settings outside 0 to 2 are clamped. So -3 maps like 0 to nice 0, and 7 maps like 2 to nice
    // -20.
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("normal") << 0 << 0;
    QTest::newRow("high") << 1 << -10;
    QTest::newRow("realtime") << 2 << -20;
    QTest::newRow("above realtime") << 7 << -20;
}

void TestProcessPriority::classFromSetting()
{
    QFETCH(int, setting);
    QFETCH(int, nice);
    // Checks the two helpers together: processPriorityFor(1) must give a class whose niceValueOf
    // is -10.
    QCOMPARE(niceValueOf(processPriorityFor(setting)), nice);
}

void TestProcessPriority::startedProgramGetsItsClass_data()
{
    QTest::addColumn<int>("setting");
    QTest::newRow("normal") << 0;
    QTest::newRow("high") << 1;
    QTest::newRow("realtime") << 2;
}

void TestProcessPriority::startedProgramGetsItsClass()
{
    QFETCH(int, setting);
    const ProcessPriority requested = processPriorityFor(setting);
    ConsoleProcess process;
    ConsoleProcess::Options options;
    // sleep 30 keeps the child alive long enough to be inspected; the terminate at the end keeps
    // the test from waiting out the 30 seconds.
    options.commandLine = QStringLiteral("sleep 30");
    options.priority = requested;
    QString error;
    QVERIFY2(process.start(options, &error), qPrintable(error));

    // getpriority can return -1 as a real nice value. errno is cleared first and checked
    // afterwards to tell a failure apart from nice -1.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(process.processId()));
    QCOMPARE(errno, 0);
    // A who of 0 means the calling process, so this is the nice value of the test itself.
    const int ownNice = getpriority(PRIO_PROCESS, 0);
    // An empty refusal means the requested class took effect. A Normal request never asks for a
    // raise, so a refusal for it fails the test.
    if (process.priorityRefusal().isEmpty()) {
        // A normal program keeps the console's own priority.
        QCOMPARE(nice, requested == ProcessPriority::Normal ? ownNice : niceValueOf(requested));
    } else {
        // A refused raise is told and the program still runs, lowered as far as needed.
        QVERIFY(requested != ProcessPriority::Normal);
        QVERIFY(process.priorityRefusal().startsWith(QStringLiteral("The system refused")));
        // A larger nice value is a lower priority. A refused raise must leave the child strictly
        // below the requested class, for example above -20 for realtime.
        QVERIFY(nice > niceValueOf(requested));
        QVERIFY(process.isAlive());
    }
    // No wait follows terminate, so it must reap the child before it returns.
    process.terminate();
    QVERIFY(!process.isAlive());
}

void TestProcessPriority::processInItsOwnGroupWhenAsked()
{
    // With newGroup false the child must share the test's group. With true its group id must equal
    // its own pid, as a group leader's does.
    for (const bool newGroup : {false, true}) {
        ConsoleProcess process;
        ConsoleProcess::Options options;
        options.commandLine = QStringLiteral("sleep 30");
        options.newProcessGroup = newGroup;
        QString error;
        QVERIFY2(process.start(options, &error), qPrintable(error));
        const pid_t group = getpgid(pid_t(process.processId()));
        QCOMPARE(group == pid_t(process.processId()), newGroup);
        QCOMPARE(group == getpgrp(), !newGroup);
    }
}

void TestProcessPriority::outputArrives()
{
    // The temporary folder's path is unique, so seeing it printed by pwd proves the working folder
    // was applied.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ConsoleProcess process;
    QString output;
    // Output can come in several chunks, so each one is appended.
    connect(&process, &ConsoleProcess::output, this,
            [&output](const QString &text) { output += text; });
    ConsoleProcess::Options options;
    // Standard output and error both reach the console, and the working folder is used.
    options.commandLine = QStringLiteral("sh -c 'pwd; echo \"to error\" >&2'");
    options.workingFolder = dir.path();
    QString error;
    QVERIFY2(process.start(options, &error), qPrintable(error));
    // QTRY_* spins the event loop, which the output signal needs. The first waits for the exit,
    // the second for chunks still queued after it.
    QTRY_VERIFY(!process.isAlive());
    // The folder line must come before the error line, the order in which the shell writes them
    // into the one merged text.
    QTRY_COMPARE(output, dir.path() + QStringLiteral("\nto error\n"));
}

// Each error column is a prefix of the reason start must give; the real reason may carry more
// after it.
void TestProcessPriority::startFailures_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("error");

    QTest::newRow("missing program")
        << QStringLiteral("\"/nonexistent/snort\" -T") << QString()
        << QStringLiteral("/nonexistent/snort: the program file does not exist");
    QTest::newRow("unbalanced quote")
        << QStringLiteral("\"/usr/bin/true -T") << QString()
        << QStringLiteral("The command line has an unbalanced double quote");
    QTest::newRow("empty line") << QStringLiteral("  ") << QString()
                                << QStringLiteral("The command line names no program");
    // Quotes around nothing name an empty program, and this must be rejected like a blank line.
    QTest::newRow("empty program") << QStringLiteral("\"\" -T") << QString()
                                   << QStringLiteral("The command line names no program");
    // true names a program that can be found, so only the folder can make this start fail.
    QTest::newRow("missing working folder")
        << QStringLiteral("true") << QStringLiteral("/nonexistent/folder")
        << QStringLiteral("/nonexistent/folder: the working folder does not exist");
}

void TestProcessPriority::startFailures()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, folder);
    QFETCH(QString, error);
    ConsoleProcess process;
    ConsoleProcess::Options options;
    options.commandLine = commandLine;
    options.workingFolder = folder;
    QString reason;
    QVERIFY(!process.start(options, &reason));
    QVERIFY2(reason.startsWith(error), qPrintable(reason));
    // An expected text that ends in a space must be followed by more detail in the real reason.
    QVERIFY(reason.size() > error.size() || !error.endsWith(QLatin1Char(' ')));
    // A failed start must leave no process id and nothing alive.
    QCOMPARE(process.processId(), 0);
    QVERIFY(!process.isAlive());
}

void TestProcessPriority::terminateEndsAProgramThatIgnoresTheRequest()
{
    ConsoleProcess process;
    ConsoleProcess::Options options;
    // The shell ignores SIGTERM, so only a stronger step after the grace period can end it.
    options.commandLine =
        QStringLiteral("sh -c 'trap \"\" TERM; echo ready; while :; do sleep 1; done'");
    QString error;
    QVERIFY2(process.start(options, &error), qPrintable(error));
    QSignalSpy output(&process, &ConsoleProcess::output);
    // Waiting for the ready line proves the trap is in place before terminate is called. An
    // earlier TERM could end the shell at once and hide the grace period.
    QTRY_VERIFY(!output.isEmpty());
    QElapsedTimer clock;
    clock.start();
    process.terminate();
    QVERIFY(!process.isAlive());
    // The 100 ms allows for timer coarseness. With a grace of 3000 ms, terminate must have taken
    // at least 2900 ms.
    QVERIFY(clock.elapsed() >= ConsoleProcess::TerminateGraceMs - 100);
}

QTEST_GUILESS_MAIN(TestProcessPriority)
#include "tst_processpriority.moc"
