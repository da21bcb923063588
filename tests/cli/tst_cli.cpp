/*
 * Runs the built command-line tool as a child process and checks its exit code, standard output
 * and standard error for each case. The blocklist rows compare the whole output exactly, so line
 * order and every trailing newline matter. The refusal rows only look for a phrase in standard
 * error and require standard output to stay empty. The help row checks that the usage text names
 * the --all form.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    // Starts at -1 so that a timed-out run, which returns a default Run, fails every exit-code
    // comparison instead of passing as 0.
    int exitCode = -1;
    QString out;
    QString err;
};

Run runCli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QV_CLI_PATH), arguments);
    // Waits thirty seconds; a tool that hangs gives the default Run with empty output rather than
    // blocking the test.
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString fixture(const QString &name)
{
    // QV_TEST_DATA_DIR must expand to a string literal, since it is joined to the folder name at
    // compile time.
    return QStringLiteral(QV_TEST_DATA_DIR "/alerts/") + name;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void blocklist_data();
    void blocklist();
    void refusals_data();
    void refusals();
    void help();
};

void TestCli::blocklist_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    // Without --all the IPv6 entries of the log are left out; the next row shows them in log
    // order.
    QTest::newRow("cleaned") << QStringList{u"blocklist"_s, fixture(u"ipv6.ids"_s)}
                             << u"10.8.8.1:5000 TCP\n10.8.8.2:80 TCP\n"_s;
    QTest::newRow("all, before cleaning")
        << QStringList{u"blocklist"_s, u"--all"_s, fixture(u"ipv6.ids"_s)}
        << u":: IP\nff02::1:ff3a:50c0 IP\n10.8.8.1:5000 TCP\n10.8.8.2:80 TCP\nfe80::1 IP\n"
           "ff02::2 IP\n"_s;
    // --all is accepted after the file name as well as before it.
    QTest::newRow("all after the file")
        << QStringList{u"blocklist"_s, fixture(u"portscan.ids"_s), u"--all"_s}
        << u"10.2.2.2 IP\n10.3.3.3 IP\n"_s;
    // ICMP entries are listed with their two numbers after the protocol instead of a port.
    QTest::newRow("icmp entries kept") << QStringList{u"blocklist"_s, fixture(u"full.ids"_s)}
                                       << u"10.4.4.1:57263 TCP\n10.4.4.2:22 TCP\n10.4.4.3:53 UDP\n"
                                          "10.4.4.2:36635 UDP\n10.4.4.2 ICMP 8 0\n"
                                          "10.4.4.9 ICMP 8 0\n10.4.4.9 ICMP 3 13\n"
                                          "10.4.4.2 ICMP 3 13\n"_s;
}

void TestCli::blocklist()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, output);
    QCOMPARE(run.err, QString());
}

void TestCli::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Exit code 2 marks an alert log that cannot be read, whether it is missing or a directory; 1
    // marks wrong usage.
    QTest::newRow("missing file") << QStringList{u"blocklist"_s, fixture(u"missing.ids"_s)} << 2
                                  << u"cannot read the alert log"_s;
    QTest::newRow("directory") << QStringList{u"blocklist"_s, QStringLiteral(QV_TEST_DATA_DIR)} << 2
                               << u"cannot read the alert log"_s;
    QTest::newRow("no file") << QStringList{u"blocklist"_s} << 1
                             << u"usage: quorvane-cli blocklist"_s;
    QTest::newRow("two files") << QStringList{u"blocklist"_s, fixture(u"fast.ids"_s),
                                              fixture(u"full.ids"_s)}
                               << 1 << u"usage: quorvane-cli blocklist"_s;
    QTest::newRow("unknown verb") << QStringList{u"frobnicate"_s} << 1
                                  << u"unknown verb frobnicate"_s;
    QTest::newRow("no verb") << QStringList{} << 1 << u"no verb given"_s;
}

void TestCli::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // A substring check, so the message may carry more text; on failure the whole standard error
    // is printed.
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(run.out, QString());
}

void TestCli::help()
{
    const Run run = runCli({QStringLiteral("help")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(QLatin1String("blocklist --all ALERTFILE")));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
