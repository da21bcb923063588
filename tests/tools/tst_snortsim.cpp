/*
 * Runs the snortsim binary as a child process and checks four things: its -T configuration test,
 * its refusal of bad command lines, the alert file it writes under -A, and how it ends on
 * termination or when the control file tells it to. init gives each test function, and each data
 * row, a fresh temporary folder with etc, rules and log, and points SNORTSIM_CONTROL at a control
 * file there. run drives one-shot invocations to their end. startRunning returns only once the
 * process has printed its processing banner. Data rows write '@' for the temporary root, and
 * configurationTest substitutes it.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// The Snort stand-in: its configuration test, the alerts it writes and how it ends.
class TestSnortSim : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so no row sees files left
    // by another.
    void init();

    void configurationTest_data();
    void configurationTest();
    void commandLineRefused_data();
    void commandLineRefused();
    void alertsInTheChosenFormat_data();
    void alertsInTheChosenFormat();
    void endsCleanlyOnTermination();
    void endsWithTheExitCodeItIsTold();
    void ordersChangedWhileRunning();
    void refusesAMissingLogFolder();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // A failing QVERIFY inside this helper returns only from the helper. The calling test goes on
    // with the failure already recorded.
    void write(const QString &name, const QByteArray &text);
    // Runs the stand-in to its end; the output is standard output and error together.
    int run(const QStringList &arguments, QString *output);
    // Used for long-running invocations that the test ends itself by termination or through the
    // control file.
    void startRunning(QProcess &process, const QStringList &arguments);

    // Held by pointer so that init can replace it; destroying the old QTemporaryDir removes the
    // previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSnortSim::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("etc")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("rules")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("log")));
    // Child processes inherit this variable. The control file itself is not created here: only the
    // tests that need it write it.
    qputenv("SNORTSIM_CONTROL", path(QStringLiteral("control")).toLocal8Bit());
}

void TestSnortSim::write(const QString &name, const QByteArray &text)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Returns -1 if the process has not finished within 10 seconds and -2 if it did not exit normally;
// otherwise it returns the exit code. Callers can tell a hang or a crash from an exit code of 1.
int TestSnortSim::run(const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(QV_SNORTSIM_PATH), arguments);
    if (!process.waitForFinished(10000))
        return -1;
    *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

void TestSnortSim::startRunning(QProcess &process, const QStringList &arguments)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(QV_SNORTSIM_PATH), arguments);
    QVERIFY(process.waitForStarted());
    QByteArray seen;
    // readAll drains the buffer, so the output is accumulated in seen in case the banner arrives
    // split over several reads. QTRY_VERIFY polls, processing events, until its timeout.
    QTRY_VERIFY((seen += process.readAll()).contains("Commencing packet processing"));
}

void TestSnortSim::configurationTest_data()
{
    QTest::addColumn<QByteArray>("conf");
    // Each entry is "relative path=content". An entry without '=' gets empty content, so it
    // creates an empty file.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("problem");

    // Empty files that let include lines resolve without adding statements.
    const QStringList ruleFiles = {QStringLiteral("rules/local.rules"),
                                   QStringLiteral("etc/classification.config")};
    QTest::newRow("no includes") << QByteArray("var HOME_NET any\n") << QStringList() << QString();
    // The commented-out include is skipped. "../rules" is resolved against the etc folder, and
    // CRLF line ends must be accepted.
    QTest::newRow("includes through a variable and relative to the folder")
        << QByteArray("var RULE_PATH ../rules\r\n# include missing.rules\r\n"
                      "include $RULE_PATH/local.rules\r\ninclude classification.config\r\n")
        << ruleFiles << QString();
    // '@' becomes the temporary root, so the include path is absolute.
    QTest::newRow("braced variable and absolute path")
        << QByteArray("var RULE_PATH @/rules\ninclude ${RULE_PATH}/local.rules\n") << ruleFiles
        << QString();
    // local.rules includes more.rules through "../rules", which works only because relative
    // includes resolve against etc, not against the including file's folder.
    QTest::newRow("included file includes another")
        << QByteArray("include ../rules/local.rules\n")
        << QStringList{QStringLiteral("rules/local.rules=include ../rules/more.rules\n"),
                       QStringLiteral("rules/more.rules")}
        << QString();
    // The reported line is 3 because the blank line is counted. The path is joined but not
    // normalised, so it keeps "etc/../rules".
    QTest::newRow("missing include")
        << QByteArray("var RULE_PATH ../rules\n\ninclude $RULE_PATH/gone.rules\n") << ruleFiles
        << QStringLiteral("ERROR: @/etc/snort.conf(3) Unable to open rules file "
                          "\"@/etc/../rules/gone.rules\": No such file or directory.");
    // Continued statements may have comments and blank lines between their pieces. The "$5" inside
    // the rule options must not count as a variable.
    QTest::newRow("continued statements, typed variables, rules using them")
        << QByteArray("ipvar HOME_NET 10.0.0.0/8\nportvar HTTP_PORTS [80,8080]\n"
                      "var RULE_PATH ../rules\n"
                      "preprocessor http_inspect: global \\\n    iis_unicode_map unicode.map 1252\n"
                      "preprocessor http_inspect_server: server default \\\n"
                      "    # the ports\n\n    ports { $HTTP_PORTS }\n"
                      "include $RULE_PATH/local.rules\n")
        << QStringList{QStringLiteral("rules/local.rules=alert tcp any any -> $HOME_NET "
                                      "$HTTP_PORTS (msg:\"price $5\"; sid:1;)\n")}
        << QString();
    // The error names the line where the statement starts (2) and the line where the next
    // statement begins (4).
    QTest::newRow("a stray backslash runs into the next statement")
        << QByteArray("var HOME_NET any\npreprocessor http_inspect: global \\\n\n"
                      "preprocessor http_inspect_server: server default\n")
        << QStringList()
        << QStringLiteral("ERROR: @/etc/snort.conf(2) the \\ at the end of the statement "
                          "continues it into the next statement (line 4)");
    QTest::newRow("a backslash at the end of the file")
        << QByteArray("var HOME_NET any\nvar EXTERNAL_NET any \\\n") << QStringList()
        << QStringLiteral("ERROR: @/etc/snort.conf(2) the \\ at the end of the statement "
                          "continues it past the end of the file");
    // A problem inside an included file carries both locations, the include line in snort.conf and
    // then the line in local.rules.
    QTest::newRow("a rule uses a variable nobody defined")
        << QByteArray("var HOME_NET any\ninclude ../rules/local.rules\n")
        << QStringList{QStringLiteral("rules/local.rules=# web\nalert tcp any any -> $HOME_NET "
                                      "$HTTP_PORTS (msg:\"web\"; sid:1;)\n")}
        << QStringLiteral("ERROR: @/etc/snort.conf(2) @/etc/../rules/local.rules(2) Undefined "
                          "variable name: HTTP_PORTS.");
    QTest::newRow("a preprocessor uses a variable nobody defined")
        << QByteArray("preprocessor portscan: $HOME_NET 4 3 portscan.log\n") << QStringList()
        << QStringLiteral("ERROR: @/etc/snort.conf(1) Undefined variable name: HOME_NET.");
    // An unknown variable in an include is left as written and ends in a missing-file error, not
    // an undefined-variable error.
    QTest::newRow("unknown variable")
        << QByteArray("include $NOWHERE/local.rules\n") << ruleFiles
        << QStringLiteral("ERROR: @/etc/snort.conf(1) Unable to open rules file "
                          "\"@/etc/$NOWHERE/local.rules\": No such file or directory.");
    // The folder exists but is not a file, so the reason given is "Permission denied".
    QTest::newRow("include names a folder")
        << QByteArray("include ../rules\n") << ruleFiles
        << QStringLiteral(
               "ERROR: @/etc/snort.conf(1) Unable to open rules file \"@/etc/../rules\": "
               "Permission denied.");
    // The file includes itself; the second visit is reported as a loop.
    QTest::newRow("include loop")
        << QByteArray("include snort.conf\n") << QStringList()
        << QStringLiteral("ERROR: @/etc/snort.conf(1) @/etc/snort.conf: include loop");
}

void TestSnortSim::configurationTest()
{
    QFETCH(QByteArray, conf);
    QFETCH(QStringList, files);
    QFETCH(QString, problem);
    const QString root = m_dir->path();
    // The '@' substitution happens before the file is written, so expected messages and file
    // contents name the same absolute paths.
    write(QStringLiteral("etc/snort.conf"), conf.replace('@', root.toLocal8Bit()));
    for (const QString &file : files)
        write(file.section(QLatin1Char('='), 0, 0), file.section(QLatin1Char('='), 1).toUtf8());

    QString output;
    // -T is the only option that makes the run stop after the check. The others mirror a full
    // console command line and must be accepted alongside it.
    const int code = run({QStringLiteral("-c"), path(QStringLiteral("etc/snort.conf")),
                          QStringLiteral("-l"), path(QStringLiteral("log")), QStringLiteral("-A"),
                          QStringLiteral("fast"), QStringLiteral("-s"), QStringLiteral("-k"),
                          QStringLiteral("all"), QStringLiteral("-T")},
                         &output);
    QVERIFY(output.startsWith(QStringLiteral("Running in Test mode\n")));
    if (problem.isEmpty()) {
        QCOMPARE(code, 0);
        QVERIFY2(output.endsWith(QStringLiteral("Snort successfully validated the configuration!\n"
                                                "Snort exiting\n")),
                 qPrintable(output));
    } else {
        QCOMPARE(code, 1);
        problem.replace(QLatin1Char('@'), root);
        // The problem must be the last message before the fatal banner, and nothing may claim
        // success.
        QVERIFY2(output.endsWith(problem + QStringLiteral("\nFatal Error, Quitting..\n")),
                 qPrintable(output));
        QVERIFY(!output.contains(QStringLiteral("successfully")));
    }
}

void TestSnortSim::commandLineRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");

    QTest::newRow("no configuration") << QStringList{QStringLiteral("-T")}
                                      << QStringLiteral("ERROR: no configuration file given (-c)");
    // A missing top-level file is reported without a "file(line)" prefix, since no include line
    // led to it.
    QTest::newRow("missing configuration")
        << QStringList{QStringLiteral("-c"), QStringLiteral("/nonexistent/snort.conf"),
                       QStringLiteral("-T")}
        << QStringLiteral("ERROR: Unable to open rules file \"/nonexistent/snort.conf\": No such "
                          "file or directory.");
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("-Q")} << QStringLiteral("ERROR: unknown option -Q");
    QTest::newRow("value missing") << QStringList{QStringLiteral("-T"), QStringLiteral("-c")}
                                   << QStringLiteral("ERROR: option -c needs a value");
    QTest::newRow("bad alert mode") << QStringList{QStringLiteral("-A"), QStringLiteral("loud")}
                                    << QStringLiteral("ERROR: unknown -A alert mode \"loud\"");
    QTest::newRow("stray word") << QStringList{QStringLiteral("snort.conf")}
                                << QStringLiteral("ERROR: unexpected argument \"snort.conf\"");
}

void TestSnortSim::commandLineRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    QString output;
    // contains, not endsWith, so other output after the banner is allowed.
    QCOMPARE(run(arguments, &output), 1);
    QVERIFY2(output.contains(problem + QStringLiteral("\nFatal Error, Quitting..\n")),
             qPrintable(output));
}

void TestSnortSim::alertsInTheChosenFormat_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<QString>("pattern");

    // Month/day and time with six fractional digits; fast lines put two blanks after the stamp.
    const QString stamp = QStringLiteral("\\d\\d/\\d\\d-\\d\\d:\\d\\d:\\d\\d\\.\\d{6}");
    const QString yearStamp = QStringLiteral("\\d\\d/\\d\\d/\\d\\d-\\d\\d:\\d\\d:\\d\\d\\.\\d{6}");
    // Control keys set the alert count and spacing. {2} requires exactly two identical TCP lines
    // with snortsim's own default message and addresses.
    QTest::newRow("fast TCP")
        << QStringLiteral("fast") << QByteArray("alerts=2\ninterval=50\n")
        << QStringLiteral("(%1  \\[\\*\\*\\] \\[1:1000001:1\\] Quorvane test alert \\[\\*\\*\\] "
                          "\\[Classification: Misc activity\\] \\[Priority: 3\\] \\{TCP\\} "
                          "10\\.1\\.1\\.1:1025 -> 10\\.1\\.1\\.2:80\\n){2}")
               .arg(stamp);
    // The source list is used in turn and wraps around: three alerts take sources 1, 2, then 1
    // again.
    QTest::newRow("fast with addresses in turn")
        << QStringLiteral("fast")
        << QByteArray("alerts=3\ninterval=20\nprotocol=udp\nmessage=Probe\n"
                      "source=1.1.1.1:53, 2.2.2.2:53\ndestination=3.3.3.3:1024\n")
        << QStringLiteral(
               "%1  [^\\n]* Probe [^\\n]*\\{UDP\\} 1\\.1\\.1\\.1:53 -> 3\\.3\\.3\\.3:1024\\n"
               "%1  [^\\n]*\\{UDP\\} 2\\.2\\.2\\.2:53 -> 3\\.3\\.3\\.3:1024\\n"
               "%1  [^\\n]*\\{UDP\\} 1\\.1\\.1\\.1:53 -> 3\\.3\\.3\\.3:1024\\n")
               .arg(stamp);
    QTest::newRow("full TCP")
        << QStringLiteral("full") << QByteArray("alerts=1\n")
        << QStringLiteral("\\[\\*\\*\\] \\[1:1000001:1\\] Quorvane test alert \\[\\*\\*\\]\\n"
                          "\\[Classification: Misc activity\\] \\[Priority: 3\\]\\n"
                          "%1 10\\.1\\.1\\.1:1025 -> 10\\.1\\.1\\.2:80\\n"
                          "TCP TTL:64 [^\\n]*\\n\\*{6}S\\* Seq: [^\\n]*\\n\\n")
               .arg(stamp);
    QTest::newRow("full ICMP")
        << QStringLiteral("full")
        << QByteArray("alerts=1\nprotocol=ICMP\nsource=10.0.0.1\ndestination=10.0.0.2\n")
        << QStringLiteral("\\[\\*\\*\\][^\\n]*\\n[^\\n]*\\n%1 10\\.0\\.0\\.1 -> 10\\.0\\.0\\.2\\n"
                          "ICMP [^\\n]*\\nType:8  Code:0  [^\\n]*\\n\\n")
               .arg(stamp);
    // With no -A option at all, the alert file must be in the full format.
    QTest::newRow("default mode is full")
        << QString() << QByteArray("alerts=1\nprotocol=UDP\n")
        << QStringLiteral(
               "\\[\\*\\*\\][^\\n]*\\n[^\\n]*\\n%1 [^\\n]*\\nUDP [^\\n]*\\nLen: 20\\n\\n")
               .arg(stamp);
    // "fast -y" is split into "-A fast -y", so -y arrives as an option of its own.
    QTest::newRow("year in the time stamp")
        << QStringLiteral("fast -y") << QByteArray("alerts=1\nalertfile=alert.ids\n")
        << QStringLiteral("%1  \\[\\*\\*\\][^\\n]*\\n").arg(yearStamp);
}

void TestSnortSim::alertsInTheChosenFormat()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, control);
    QFETCH(QString, pattern);
    write(QStringLiteral("etc/snort.conf"), "var HOME_NET any\n");
    write(QStringLiteral("control"), control);
    QStringList arguments = {QStringLiteral("-c"), path(QStringLiteral("etc/snort.conf")),
                             QStringLiteral("-l"), path(QStringLiteral("log")),
                             QStringLiteral("-i"), QStringLiteral("eth0")};
    if (!mode.isEmpty())
        arguments << QStringLiteral("-A") << mode.split(QLatin1Char(' '));

    QProcess process;
    startRunning(process, arguments);
    // Every control text in the data starts with "alerts=" (seven characters), and the count is a
    // single digit. For example, "alerts=3\n" gives 3. A count of 10 or more would be misread.
    const int expected = int(control.mid(7, 1).toInt());
    QFile alerts(path(QStringLiteral("log/alert.ids")));
    const QByteArray marker = "[**]";
    // The file is reopened on each retry because snortsim keeps appending. Each fast line and each
    // full block holds two "[**]" markers, so three alerts mean six markers.
    QTRY_VERIFY(alerts.open(QIODevice::ReadOnly) && [&] {
        const QByteArray text = alerts.readAll();
        alerts.close();
        return text.count(marker) == 2 * expected;
    }());
    // Terminating before reading again, together with the anchored match, makes any alert beyond
    // the expected count a failure.
    process.terminate();
    QVERIFY(process.waitForFinished());
    QVERIFY(alerts.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(alerts.readAll());
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
    QVERIFY2(whole.match(text).hasMatch(), qPrintable(text));
}

void TestSnortSim::endsCleanlyOnTermination()
{
    write(QStringLiteral("etc/snort.conf"), "var HOME_NET any\n");
    QProcess process;
    startRunning(process, {QStringLiteral("-c"), path(QStringLiteral("etc/snort.conf"))});
    // No control file exists here, so the process must still be running 300 ms after its banner
    // instead of ending on its own.
    QVERIFY(!process.waitForFinished(300));
    // On Unix this sends SIGTERM, which snortsim must answer with the term-signal message and exit
    // code 0.
    process.terminate();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAll().contains("*** Caught Term-Signal\nSnort exiting\n"));
}

void TestSnortSim::endsWithTheExitCodeItIsTold()
{
    write(QStringLiteral("etc/snort.conf"), "var HOME_NET any\n");
    // exitafter is measured from before the start, so the elapsed time must be at least 300 ms
    // before exit code 7 arrives.
    write(QStringLiteral("control"), "exitafter=300\nexitcode=7\n");
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    startRunning(process, {QStringLiteral("-c"), path(QStringLiteral("etc/snort.conf"))});
    QVERIFY(process.waitForFinished(5000));
    QVERIFY(clock.elapsed() >= 300);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 7);
}

void TestSnortSim::ordersChangedWhileRunning()
{
    write(QStringLiteral("etc/snort.conf"), "var HOME_NET any\n");
    QProcess process;
    startRunning(process, {QStringLiteral("-c"), path(QStringLiteral("etc/snort.conf")),
                           QStringLiteral("-l"), path(QStringLiteral("log")), QStringLiteral("-A"),
                           QStringLiteral("fast")});
    // Without a control file, no alert file may appear during the first 200 ms.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(path(QStringLiteral("log/alert.ids"))));
    // The control file is written while the process runs; it must notice the change and exit with
    // 3.
    write(QStringLiteral("control"), "alerts=1\nexitafter=0\nexitcode=3\n");
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 3);
}

void TestSnortSim::refusesAMissingLogFolder()
{
    write(QStringLiteral("etc/snort.conf"), "var HOME_NET any\n");
    QString output;
    // A log folder that does not exist is refused before processing starts, with exit code 1.
    QCOMPARE(run({QStringLiteral("-c"), path(QStringLiteral("etc/snort.conf")),
                  QStringLiteral("-l"), path(QStringLiteral("nolog"))},
                 &output),
             1);
    QVERIFY2(output.contains(QStringLiteral("ERROR: log directory '%1' does not exist")
                                 .arg(path(QStringLiteral("nolog")))),
             qPrintable(output));
}

QTEST_GUILESS_MAIN(TestSnortSim)
#include "tst_snortsim.moc"
