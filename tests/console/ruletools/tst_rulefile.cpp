/*
 * Tests reading and writing single rule lines, whole rule files and classification files.
 * readruleline sorts a line into rule, candidate or other, and it fills a TRuleEntry only for
 * rules; ruleline writes an entry back. readrulefile returns rows together with a trailer, a line
 * ending and a latin1 flag, and writerulefile takes all four, so the pair must reproduce the input
 * bytes, non-rule lines included. Options of a large sample also pass through parseoptions and
 * buildoptions and must keep their detection signature.
 */
#include "console/ruletools/classificationfile.h"
#include "console/ruletools/rulefile.h"
#include "console/ruletools/ruleoptioncodec.h"
#include "support/ruledetection.h"
#include "support/rulesetsample.h"

#include <QTest>

using namespace qv;

class TestRuleFile : public QObject
{
    Q_OBJECT

private slots:
    void readLine_data();
    void readLine();
    void writeLine();
    void fileKeepsEveryLine_data();
    void fileKeepsEveryLine();
    void badInput_data();
    void badInput();
    void distributedShapeRoundTrips();
    void classifications_data();
    void classifications();
    void classificationWrite();
};

void TestRuleFile::readLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fields"); // enabled|action|...|dstport|msg|options
    // Kinds are passed as ints so the data columns need no registered enum type.
    const int rule = int(TRuleLineKind::rule);
    const int candidate = int(TRuleLineKind::candidate);
    const int other = int(TRuleLineKind::other);
    // A leading # with no blank still gives a rule, only disabled, and the next row shows that a
    // blank after the # is allowed too.
    QTest::newRow("disabled rule") << u"#alert ip any any -> any any (msg:\"x\"; sid:1;)"_qs << rule
                                   << u"0|alert|ip|any|any|->|any|any|x|sid:1;"_qs;
    QTest::newRow("hash and blank") << u"# alert tcp any any -> any 80 (msg:\"y\"; sid:2;)"_qs
                                    << rule << u"0|alert|tcp|any|any|->|any|80|y|sid:2;"_qs;
    // The action is the first word of the header, and the msg text never changes it.
    QTest::newRow("pass keeps its action although msg says log")
        << u"pass udp any any -> any 53 (msg:\"log this\"; sid:3;)"_qs << rule
        << u"1|pass|udp|any|any|->|any|53|log this|sid:3;"_qs;
    QTest::newRow("tabs and blank runs")
        << u"alert\ttcp  $EXTERNAL_NET\tany -> $HOME_NET   21 (msg:\"t\"; sid:4;)"_qs << rule
        << u"1|alert|tcp|$EXTERNAL_NET|any|->|$HOME_NET|21|t|sid:4;"_qs;
    // msg is taken out of the options wherever it stands, and the remaining options keep their
    // order.
    QTest::newRow("msg not first keeps all options")
        << u"alert tcp any any -> any any (sid:5; msg:\"late\"; rev:1;)"_qs << rule
        << u"1|alert|tcp|any|any|->|any|any|late|sid:5; rev:1;"_qs;
    QTest::newRow("no msg") << u"alert tcp any any -> any any (sid:6; rev:1;)"_qs << rule
                            << u"1|alert|tcp|any|any|->|any|any||sid:6; rev:1;"_qs;
    // A msg: inside a quoted content value is skipped, and only the option named msg counts.
    QTest::newRow("msg inside content is not the msg")
        << u"alert tcp any any -> any any (content:\"msg:x;\"; msg:\"real\"; sid:7;)"_qs << rule
        << u"1|alert|tcp|any|any|->|any|any|real|content:\"msg:x;\"; sid:7;"_qs;
    // This header line of exactly 21 characters must read as other, not as a rule or a candidate.
    QTest::newRow("21 characters") << u"alert ip a a -> a (x)"_qs << other << QString();
    QTest::newRow("include line") << u"include $RULE_PATH/web-attacks.rules"_qs << other
                                  << QString();
    // Candidate rows start like a rule but do not split into fields, as with a blank inside a
    // bracketed list or with no parentheses, so their fields are not compared.
    QTest::newRow("blank inside address list")
        << u"alert tcp [10.1.1.1, 10.1.1.2] any -> any any (msg:\"a\"; sid:8;)"_qs << candidate
        << QString();
    // A comment whose first word merely begins with alert is still a candidate.
    QTest::newRow("comment beginning with alerta")
        << u"# alerta: this comment talks about rules (really)"_qs << candidate << QString();
    QTest::newRow("without parentheses")
        << u"alert tcp any any -> any any msg:\"a\"; sid:9;"_qs << candidate << QString();
    QTest::newRow("comment in rule words")
        << u"# log files are kept in /var/log (see the docs)"_qs << candidate << QString();
}

void TestRuleFile::readLine()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(QString, fields);
    TRuleEntry e;
    QCOMPARE(int(readruleline(line, e)), kind);
    // Only rules fill the entry, so the field check ends here for the other kinds.
    if (kind != int(TRuleLineKind::rule))
        return;
    const QStringList got{e.enabled ? u"1"_qs : u"0"_qs,
                          e.action,
                          e.protocol,
                          e.srcaddr,
                          e.srcport,
                          e.direction,
                          e.dstaddr,
                          e.dstport,
                          e.msg,
                          e.options};
    QCOMPARE(got.join(u'|'), fields);
}

void TestRuleFile::writeLine()
{
    TRuleEntry e;
    QCOMPARE(readruleline(u"#alert ip any any -> any any (msg:\"x\"; sid:1;)"_qs, e),
             TRuleLineKind::rule);
    // A disabled rule is written with a hash and a blank before it, whatever spacing it was read
    // with.
    QCOMPARE(ruleline(e), u"# alert ip any any -> any any (msg:\"x\"; sid:1;)"_qs);
    QCOMPARE(
        readruleline(u"alert tcp any any -> any any (sid:5; msg:\"a \\\"q\\\"\"; rev:1;)"_qs, e),
        TRuleLineKind::rule);
    // msg moves to the front of the options, and its escaped quotes come back unchanged.
    QCOMPARE(ruleline(e), u"alert tcp any any -> any any (msg:\"a \\\"q\\\"\"; sid:5; rev:1;)"_qs);
}

void TestRuleFile::fileKeepsEveryLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rules");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("comments stay in place")
        << QByteArray("# head\n\nalert ip any any -> any any (msg:\"a\"; sid:1;)\n# tail\n") << 1
        << QByteArray("# head\n\nalert ip any any -> any any (msg:\"a\"; sid:1;)\n# tail\n");
    // The line ending is taken from the input, so CR LF is written as CR LF.
    QTest::newRow("CR LF stays CR LF")
        << QByteArray("# c\r\nalert ip any any -> any any (msg:\"a\"; sid:1;)\r\n") << 1
        << QByteArray("# c\r\nalert ip any any -> any any (msg:\"a\"; sid:1;)\r\n");
    // The first line is a candidate and does not count as a row, yet it is written back and the
    // rule after it is still read.
    QTest::newRow("a line that does not fit is kept and reading goes on")
        << QByteArray("alert tcp [1.1.1.1, 2.2.2.2] any -> any any (msg:\"a\"; sid:1;)\n"
                      "alert ip any any -> any any (msg:\"b\"; sid:2;)\n")
        << 1
        << QByteArray("alert tcp [1.1.1.1, 2.2.2.2] any -> any any (msg:\"a\"; sid:1;)\n"
                      "alert ip any any -> any any (msg:\"b\"; sid:2;)\n");
    // Writing with the returned latin1 flag must give back the same bytes that are not UTF-8.
    QTest::newRow("not UTF-8 is written byte for byte")
        << QByteArray("# caf\xe9\nalert ip any any -> any any (msg:\"\xe9t\xe9\"; sid:1;)\n") << 1
        << QByteArray("# caf\xe9\nalert ip any any -> any any (msg:\"\xe9t\xe9\"; sid:1;)\n");
}

void TestRuleFile::fileKeepsEveryLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rules);
    QFETCH(QByteArray, written);
    const TRuleFileText file = readrulefile(bytes);
    QCOMPARE(file.rows.size(), rules);
    QCOMPARE(writerulefile(file.rows, file.trailer, file.lineending, file.latin1), written);
}

void TestRuleFile::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray garbage;
    // These are 4096 bytes of fixed non-text data, the same on every run.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919) % 256));
    QTest::newRow("binary garbage") << garbage;
    // A single rule line longer than 1 MB, built from 1 << 20 letters.
    QTest::newRow("1 MB line") << (QByteArray(
                                       "alert tcp any any -> any any (msg:\"big\"; content:\"") +
                                   QByteArray(1 << 20, 'A') + QByteArray("\"; sid:1;)\n"));
    QTest::newRow("unbalanced quotes")
        << QByteArray("alert tcp any any -> any any (msg:\"open; content:\"x; sid:1;)\n");
    QTest::newRow("escaped semicolon")
        << QByteArray("alert tcp any any -> any any (msg:\"e\"; content:\"a\\;b\"; sid:1;)\n");
    // The length 11 is given because the NUL bytes would otherwise end the literal early.
    QTest::newRow("lonely CR and NUL") << QByteArray("\r\r\0\0alert\r\n", 11);
}

void TestRuleFile::badInput()
{
    QFETCH(QByteArray, bytes);
    const TRuleFileText file = readrulefile(bytes);
    const QByteArray written = writerulefile(file.rows, file.trailer, file.lineending, file.latin1);
    // Whatever the content, every line written again is read as the same rows and lines.
    const TRuleFileText again = readrulefile(written);
    QCOMPARE(again.rows, file.rows);
    QCOMPARE(again.trailer, file.trailer);
    // With no rule rows and no CR, the written bytes must equal the input, plus one newline when
    // the input did not end with one.
    if (file.rows.isEmpty() && !bytes.contains('\r'))
        QCOMPARE(written, bytes.endsWith('\n') ? bytes : bytes + '\n');
}

void TestRuleFile::distributedShapeRoundTrips()
{
    // rulesetsample(2000) must yield exactly 2000 rule rows and be written back byte for byte.
    const QByteArray sample = test::rulesetsample(2000);
    const TRuleFileText file = readrulefile(sample);
    QCOMPARE(file.rows.size(), 2000);
    QCOMPARE(writerulefile(file.rows, file.trailer, file.lineending, file.latin1), sample);
    // Each rule through the wizard's codec and back detects the same thing.
    for (const TRuleRow &row : file.rows) {
        TRuleOptions options;
        parseoptions(row.entry.options, options);
        const QString rebuilt = buildoptions(options);
        QCOMPARE(test::detectionsignature(rebuilt), test::detectionsignature(row.entry.options));
    }
}

void TestRuleFile::classifications_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("fields");
    // Each row is one class line, and an empty field list means that no class may be read.
    QTest::newRow("full") << QByteArray("config classification: not-suspicious,Not Suspicious "
                                        "Traffic,3")
                          << QStringList{u"not-suspicious"_qs, u"Not Suspicious Traffic"_qs,
                                         u"3"_qs};
    // Blanks around each field and a trailing CR are trimmed.
    QTest::newRow("blanks around commas") << QByteArray("config classification:  a-b , Desc , 1 \r")
                                          << QStringList{u"a-b"_qs, u"Desc"_qs, u"1"_qs};
    QTest::newRow("priority missing") << QByteArray("config classification: ab,Only description")
                                      << QStringList{u"ab"_qs, u"Only description"_qs, QString()};
    // A name with nothing after its comma keeps an empty description and priority.
    QTest::newRow("name alone") << QByteArray("config classification: ab,")
                                << QStringList{u"ab"_qs, QString(), QString()};
    // A one-letter name is rejected, also when only trimming makes it one letter.
    QTest::newRow("name too short") << QByteArray("config classification: a,b,c") << QStringList();
    QTest::newRow("name too short once trimmed")
        << QByteArray("config classification: a ,desc,1") << QStringList();
    // With a one-letter description, all that follows the name becomes the description and the
    // priority stays empty.
    QTest::newRow("description too short once trimmed")
        << QByteArray("config classification: ab,x ,1")
        << QStringList{u"ab"_qs, u"x ,1"_qs, QString()};
    QTest::newRow("commas missing")
        << QByteArray("config classification: justaname") << QStringList();
    // The config prefix must match in its exact case.
    QTest::newRow("other case of prefix")
        << QByteArray("Config classification: ab,c,1") << QStringList();
}

void TestRuleFile::classifications()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, fields);
    // The comment line placed before the class line checks that comments are skipped.
    const QList<TClassification> classes = readclassificationfile("# c\n" + line + "\n");
    if (fields.isEmpty()) {
        QVERIFY(classes.isEmpty());
        return;
    }
    QCOMPARE(classes.size(), 1);
    QCOMPARE((QStringList{classes[0].name, classes[0].description, classes[0].priority}), fields);
    // Written and read again, the class is the same.
    QCOMPARE(readclassificationfile(writeclassificationfile(classes)), classes);
}

void TestRuleFile::classificationWrite()
{
    const QByteArray written = writeclassificationfile(
        {TClassification{u"bad-unknown"_qs, u"Potentially Bad Traffic"_qs, u"2"_qs}});
    const QList<QByteArray> lines = written.split('\n');
    // The written bytes start with a fixed comment header; after splitting, index 9 is blank and
    // index 10 holds the class line.
    QVERIFY(lines.at(0).startsWith('#'));
    QCOMPARE(lines.at(1),
             QByteArray("# The following includes information for prioritizing rules"));
    QCOMPARE(lines.at(6),
             QByteArray("# This allows alerts to be classified and prioritized.  You can specify"));
    QCOMPARE(lines.at(9), QByteArray());
    QCOMPARE(lines.at(10),
             QByteArray("config classification: bad-unknown,Potentially Bad Traffic,2"));
    // classnames reads the names back from the written bytes.
    QCOMPARE(classnames(written), QStringList{u"bad-unknown"_qs});
}

QTEST_GUILESS_MAIN(TestRuleFile)
#include "tst_rulefile.moc"
