/*
 * Checks the config reader against whole files: a sample file, thousands of randomly damaged
 * copies of it, random binary data, megabyte-long single lines, an empty file, and a timing run
 * over long generated files. Each test writes its input into a fresh temporary directory made by
 * init and calls readconf with a ReadContext naming that directory. For the sample, a hand-built
 * expected model and inline settings are compared through their dumps. For damaged input,
 * brokeninvariant checks the rules every result must keep. Mutations come from seeded generators,
 * so a failing round can be repeated exactly.
 */
#include "console/snortconf/configreader.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/snortconfigdump.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

// True only when the file opens and every byte is written, so a short write counts as failure;
// opening write-only replaces whatever an earlier call left at the path.
bool writefile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file look
// alike to callers.
QByteArray readfile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString samplepath()
{
    // The data directory macro is joined to the literal at compile time, so the path is fixed per
    // build.
    return QStringLiteral(QV_TEST_DATA_DIR "/snortconf/snort2x.conf");
}

// Accepts only text that survives a round trip through a 64-bit integer unchanged, so "45" and
// "-3" pass while "045", "+5" or " 5" fail because QString::number gives back a different string.
bool isnumberfield(const QString &text)
{
    // An empty field is accepted, since an unset value is allowed.
    if (text.isEmpty())
        return true;
    bool ok = false;
    text.toLongLong(&ok);
    return ok && QString::number(text.toLongLong()) == text;
}

// What must hold after reading any input, however damaged.
QString brokeninvariant(const TSnortConfig &config)
{
    // The checks run in order, and the first broken rule is returned as text; an empty string
    // means every rule held.
    if (config.isenabled(TPreprocessor::stream4_reassemble) &&
        !config.isenabled(TPreprocessor::stream4))
        return QStringLiteral("stream4_reassemble without stream4");
    if (config.isenabled(TPreprocessor::portscan2) &&
        !config.isenabled(TPreprocessor::conversation))
        return QStringLiteral("portscan2 without conversation");
    // The output tree may be only two levels deep: type lines never sit at the top, only ruletype
    // items have children, and a child is never a ruletype and never has children of its own.
    for (const TOutputItem &item : config.outputtree.items()) {
        if (item.kind == TOutputKind::typeline)
            return QStringLiteral("type line at the top level");
        if (!item.children.isEmpty() && item.kind != TOutputKind::ruletype)
            return QStringLiteral("children below a plugin");
        for (const TOutputItem &child : item.children) {
            if (!child.children.isEmpty() || child.kind == TOutputKind::ruletype)
                return QStringLiteral("nested ruletype");
        }
    }
    // Each rule file path must be non-empty and contain no space, whatever bytes were spliced into
    // the include line.
    for (const TRuleFileEntry &entry : config.idsrulefilelist) {
        if (entry.path.isEmpty() || entry.path.contains(QLatin1Char(' ')))
            return QStringLiteral("rule file path \"%1\"").arg(entry.path);
    }
    const TPreprocessorOptions &p = config.preprocessors;
    // Each of these edit fields must be empty or a canonical integer after any damage, including
    // oversized or signed digit runs.
    const QStringList numbers{p.frag2.frag2timeoutedit,
                              p.frag2.frag2memcapedit,
                              p.frag2.frag2minttledit,
                              p.frag2.frag2ttllimitedit,
                              p.stream4.s4timeoutedit,
                              p.stream4.s4memcapedit,
                              p.stream4.s4minttledit,
                              p.stream4.s4ttllimitedit,
                              p.conversation.preconvtimeoutedit,
                              p.conversation.preconvmaxconvedit,
                              p.portscan2.preport2scanedit,
                              p.portscan2.preport2targetmaxedit,
                              p.portscan2.preport2targetlimitedit,
                              p.portscan2.preport2portlimitedit,
                              p.portscan2.preport2timeoutedit};
    for (const QString &number : numbers) {
        if (!isnumberfield(number))
            return QStringLiteral("numeric field \"%1\"").arg(number);
    }
    return QString();
}

// Pieces that steer the reader into its branches when they land in a damaged file.
const char *const fragments[] = {"config ",
                                 ":",
                                 ",",
                                 " ",
                                 "#",
                                 "{",
                                 "}",
                                 "\r\n",
                                 "\n",
                                 "\r",
                                 "\t",
                                 "\0",
                                 "var ",
                                 "include ",
                                 "preprocessor ",
                                 "preprocessor stream4_reassemble",
                                 "preprocessor portscan2-ignorehosts:",
                                 "ports ",
                                 "allowed_ip_protocols ",
                                 "timeout ",
                                 "ruletype x",
                                 "type alert",
                                 "type log",
                                 "output ",
                                 "csv",
                                 "keepstats",
                                 "\xc3",
                                 "\xff\xfe",
                                 "$",
                                 "-unicast",
                                 "2147483648",
                                 "-"};

// Works on a copy and applies one to eight random edits. The size is re-read at each step because
// earlier edits change it.
QByteArray mutate(const QByteArray &source, QRandomGenerator &random)
{
    QByteArray data = source;
    const int steps = 1 + random.bounded(8);
    for (int step = 0; step < steps; ++step) {
        const qsizetype size = data.size();
        // bounded needs a positive bound, so an empty array gets position 0.
        const qsizetype at = size > 0 ? random.bounded(size) : 0;
        switch (random.bounded(6)) {
        case 0: // flip a byte
            // The flip is skipped on an empty array, leaving the step without effect.
            if (size > 0)
                data[at] = static_cast<char>(random.bounded(256));
            break;
        case 1: { // insert a fragment
            // std::size counts every entry, including the NUL fragment whose C-string length is
            // zero.
            const int index = random.bounded(static_cast<int>(std::size(fragments)));
            const char *fragment = fragments[index];
            // The NUL fragment is one byte long.
            data.insert(at, fragment, fragment[0] == '\0' ? 1 : qstrlen(fragment));
            break;
        }
        case 2: // cut a range
            // Removes up to 199 bytes; when the range runs past the end, QByteArray::remove stops
            // at the end.
            data.remove(at, random.bounded(200));
            break;
        case 3: // repeat a range
            // Copies up to 399 bytes starting at the position and inserts them there, so that
            // stretch appears twice in a row.
            data.insert(at, data.mid(at, random.bounded(400)));
            break;
        case 4: // cut the file short
            // When the position is 0 the array becomes empty, and later steps in the round then
            // work on nothing.
            data.truncate(at);
            break;
        default: { // move a range elsewhere
            // Removes the piece, then reinserts it somewhere in the shortened array. bounded stays
            // below the size, so the piece never lands after the last byte; if nothing else
            // remains, it goes back at 0.
            const QByteArray piece = data.mid(at, random.bounded(300));
            data.remove(at, piece.size());
            data.insert(data.isEmpty() ? 0 : random.bounded(data.size()), piece);
            break;
        }
        }
    }
    return data;
}

} // namespace

// QTest calls init before each test slot, so every test gets its own directory and config path.
class TestConfigReaderFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void shippedStyleFile();
    void mutatedFiles();
    void binaryFile();
    void longLines_data();
    void longLines();
    void emptyFile();
    void longFileTiming();

private:
    ReadConfResult readcontent(const QByteArray &content, TSnortConfig &config,
                               TInlineSettings *settings = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_confpath;
};

void TestConfigReaderFiles::init()
{
    // Assigning the new directory destroys the previous one, and QTemporaryDir removes its files
    // by default.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_confpath = m_dir->filePath(QStringLiteral("snort.conf"));
}

ReadConfResult TestConfigReaderFiles::readcontent(const QByteArray &content, TSnortConfig &config,
                                                  TInlineSettings *settings)
{
    // A failed write returns failed without calling readconf, so it shows up as a result mismatch,
    // not a crash.
    if (!writefile(m_confpath, content))
        return ReadConfResult::failed;
    // The settings pointer may be null; longLines and emptyFile pass none.
    return readconf(m_confpath, config, ReadContext{m_dir->path(), settings});
}

// Reads the sample in place, expects no informational messages, then compares the whole model and
// the inline settings with hand-built values. dumpdifference lists differing fields, so an empty
// list means a match.
void TestConfigReaderFiles::shippedStyleFile()
{
    TSnortConfig config;
    // Set the same way on the expected model, so it does not show up as a difference.
    config.ruleclassificationlabel = QStringLiteral("classification.config");
    QStringList messages;
    // Collects every informational text the reader emits; the sample must produce none.
    config.setinformationhandler([&messages](const QString &text) { messages.append(text); });
    TInlineSettings settings;
    settings.logginginlinecheck = true;
    QCOMPARE(readconf(samplepath(), config, ReadContext{m_dir->path(), &settings}),
             ReadConfResult::read);
    QCOMPARE(messages, QStringList{});

    TSnortConfig expected;
    expected.ruleclassificationlabel = QStringLiteral("classification.config");
    const QList<TNetVariable> variables{
        {QStringLiteral("HOME_NET"), QStringLiteral("[192.168.1.0/24,10.0.0.0/8]")},
        {QStringLiteral("EXTERNAL_NET"), QStringLiteral("!$HOME_NET")},
        {QStringLiteral("DNS_SERVERS"), QStringLiteral("$HOME_NET")},
        {QStringLiteral("SMTP_SERVERS"), QStringLiteral("$HOME_NET")},
        {QStringLiteral("HTTP_SERVERS"), QStringLiteral("$HOME_NET")},
        {QStringLiteral("SQL_SERVERS"), QStringLiteral("$HOME_NET")},
        {QStringLiteral("TELNET_SERVERS"), QStringLiteral("$HOME_NET")},
        {QStringLiteral("HTTP_PORTS"), QStringLiteral("80")},
        {QStringLiteral("SHELLCODE_PORTS"), QStringLiteral("!80")},
        {QStringLiteral("ORACLE_PORTS"), QStringLiteral("1521")},
        {QStringLiteral("AIM_SERVERS"),
         QStringLiteral("[64.12.24.0/24,64.12.25.0/24,64.12.26.14/24,64.12.28.0/24]")},
        {QStringLiteral("RULE_PATH"), QStringLiteral("../rules")},
    };
    expected.netvarlist = variables;
    // Mirrors the expected choices in file order: each variable as "$NAME", then "$HOME_NET" once
    // more.
    for (const TNetVariable &variable : variables)
        expected.addpscanhostchoice(QLatin1Char('$') + variable.name);
    expected.addpscanhostchoice(QStringLiteral("$HOME_NET"));

    expected.detection.incexperimentaltcpopt = true;
    expected.detection.inctcpoptobselete = true;
    expected.detection.incdetectionoptions = QStringLiteral("search-method lowmem");
    expected.detection.incminttl = QStringLiteral("3");

    expected.preunsupported = QStringList{
        QStringLiteral("preprocessor flow: stats_interval 0 hash 2"),
        QStringLiteral("preprocessor http_inspect: global iis_unicode_map unicode.map 1252"),
        QStringLiteral("preprocessor http_inspect_server: server default profile all ports { 80 "
                       "8080 8180 } oversize_dir_length 500")};
    // The order puts stream4 ahead of stream4_reassemble and conversation ahead of portscan2, the
    // same dependencies brokeninvariant checks, and each setenabled call must report success.
    for (const TPreprocessor p :
         {TPreprocessor::frag2, TPreprocessor::stream4, TPreprocessor::stream4_reassemble,
          TPreprocessor::http_decode, TPreprocessor::rpc_decode, TPreprocessor::bo,
          TPreprocessor::telnet_decode, TPreprocessor::portscan, TPreprocessor::conversation,
          TPreprocessor::portscan2})
        QVERIFY(expected.setenabled(p, true));
    TPreprocessorOptions &pre = expected.preprocessors;
    pre.frag2.frag2memcapedit = QStringLiteral("4194304");
    pre.frag2.frag2statecheck = true;
    pre.stream4.s4detectcheck = true;
    pre.stream4.s4noevasioncheck = true;
    pre.stream4.s4keepcheck = true;
    pre.stream4.s4format = TKeepStatsFormat::s4binary;
    pre.stream4.s4timeoutedit = QStringLiteral("45");
    pre.stream4_reassemble.s4clientcheck = true;
    pre.stream4_reassemble.s4servercheck = true;
    pre.stream4_reassemble.s4portedit = QStringLiteral("21 23 25 53 80 110 111 143 513 1433");
    pre.http_decode.httpportedit = QStringLiteral("80 8080");
    pre.http_decode.httpunicheck = true;
    pre.http_decode.httpslashcheck = true;
    pre.rpc_decode.rpcportedit = QStringLiteral("111 32771");
    pre.bo.bobruteforcecheck = true;
    pre.portscan.pscanhostlist = QStringLiteral("$HOME_NET");
    pre.portscan.pscancountedit = QStringLiteral("4");
    pre.portscan.pscantimeoutedit = QStringLiteral("3");
    pre.portscan.pscanlogfileedit = QStringLiteral("portscan.log");
    pre.portscan.pscanignoreedit = QStringLiteral("192.168.1.53 192.168.1.54");
    pre.conversation.preconvallowededit = QStringLiteral("all");
    pre.conversation.preconvtimeoutedit = QStringLiteral("60");
    pre.conversation.preconvmaxconvedit = QStringLiteral("32000");
    pre.portscan2.preport2scanedit = QStringLiteral("3200");
    pre.portscan2.preport2targetmaxedit = QStringLiteral("5000");
    pre.portscan2.preport2targetlimitedit = QStringLiteral("5");
    pre.portscan2.preport2portlimitedit = QStringLiteral("20");
    pre.portscan2.preport2timeoutedit = QStringLiteral("60");

    TOutputTree &tree = expected.outputtree;
    tree.appendtoplevel(QStringLiteral("output alert_fast: alert.ids"), TOutputKind::file);
    tree.appendtoplevel(QStringLiteral("output log_tcpdump: tcpdump.log"), TOutputKind::file);
    tree.appendtoplevel(
        QStringLiteral("output database: log, mysql, user=snort password=secret dbname=snort "
                       "host=localhost"),
        TOutputKind::database);
    // The index of the ruletype item is kept so its type line and output children can be attached
    // under it.
    const int redalert = tree.appendtoplevel(QStringLiteral("redalert"), TOutputKind::ruletype).top;
    tree.inserttypeline(redalert, QStringLiteral("type alert"));
    tree.appendchild(redalert, QStringLiteral("output alert_syslog: LOG_AUTH LOG_ALERT"),
                     TOutputKind::syslog);
    tree.appendchild(redalert, QStringLiteral("output csv: /var/log/snort/red.csv default"),
                     TOutputKind::csv);

    expected.idsrulefilelist.append({QStringLiteral("reference.config"), true});
    const QStringList enabled{QStringLiteral("local"),
                              QStringLiteral("bad-traffic"),
                              QStringLiteral("exploit"),
                              QStringLiteral("scan"),
                              QStringLiteral("finger"),
                              QStringLiteral("ftp"),
                              QStringLiteral("telnet"),
                              QStringLiteral("rpc"),
                              QStringLiteral("rservices"),
                              QStringLiteral("dos"),
                              QStringLiteral("ddos"),
                              QStringLiteral("dns"),
                              QStringLiteral("tftp"),
                              QStringLiteral("web-cgi"),
                              QStringLiteral("web-coldfusion"),
                              QStringLiteral("web-iis"),
                              QStringLiteral("web-frontpage"),
                              QStringLiteral("web-misc"),
                              QStringLiteral("web-client"),
                              QStringLiteral("web-php"),
                              QStringLiteral("sql"),
                              QStringLiteral("x11"),
                              QStringLiteral("icmp"),
                              QStringLiteral("netbios"),
                              QStringLiteral("misc"),
                              QStringLiteral("attack-responses"),
                              QStringLiteral("oracle"),
                              QStringLiteral("mysql"),
                              QStringLiteral("snmp"),
                              QStringLiteral("smtp"),
                              QStringLiteral("imap"),
                              QStringLiteral("pop3"),
                              QStringLiteral("nntp"),
                              QStringLiteral("other-ids")};
    for (const QString &name : enabled)
        expected.idsrulefilelist.append({QStringLiteral("$RULE_PATH/%1.rules").arg(name), true});
    // These six entries carry false in the second member, unlike every entry added above them.
    for (const char *name : {"web-attacks", "backdoor", "shellcode", "policy", "porn", "virus"}) {
        expected.idsrulefilelist.append(
            {QStringLiteral("$RULE_PATH/%1.rules").arg(QLatin1String(name)), false});
    }

    // Comparing dumps names each field that differs, not just reporting that the models are
    // unequal.
    QCOMPARE(dumpdifference(dumpmodel(expected), dumpmodel(config)), QStringList{});

    TInlineSettings expectedsettings;
    expectedsettings.logginginlinecheck = true;
    expectedsettings.incchecksumcheckbox = true;
    expectedsettings.checksummode = TChecksumMode::noudp;
    expectedsettings.incyearcheck = true;
    expectedsettings.interfaceedit = QStringLiteral("eth1");
    QCOMPARE(dumpdifference(dumpinline(expectedsettings), dumpinline(settings)), QStringList{});
}

// Config and settings are reused across all 3000 rounds without being reset, so each read starts
// from whatever the last damaged file left. It must still return read and keep every invariant.
void TestConfigReaderFiles::mutatedFiles()
{
    const QByteArray sample = readfile(samplepath());
    QVERIFY(!sample.isEmpty());
    // The fixed seed makes the reported round number reproducible.
    QRandomGenerator random(20040318);
    TSnortConfig config;
    TInlineSettings settings;
    for (int round = 0; round < 3000; ++round) {
        // Alternates the inline logging flag so both settings paths get damaged input.
        settings.logginginlinecheck = round % 2 == 0;
        const QByteArray damaged = mutate(sample, random);
        QCOMPARE(readcontent(damaged, config, &settings), ReadConfResult::read);
        const QString broken = brokeninvariant(config);
        QVERIFY2(broken.isEmpty(),
                 qPrintable(QStringLiteral("round %1: %2").arg(round).arg(broken)));
    }
}

// Feeds 256 KiB of random bytes. The read must succeed and keep the invariants, and the working
// copy left in the directory must match the input byte for byte.
void TestConfigReaderFiles::binaryFile()
{
    QRandomGenerator random(7);
    QByteArray data(256 * 1024, Qt::Uninitialized);
    for (char &byte : data)
        byte = static_cast<char>(random.bounded(256));
    TSnortConfig config;
    TInlineSettings settings;
    settings.logginginlinecheck = true;
    QCOMPARE(readcontent(data, config, &settings), ReadConfResult::read);
    QCOMPARE(brokeninvariant(config), QString());
    QCOMPARE(readfile(m_dir->filePath(workingcopyname())), data);
}

// Each row holds one huge line, the dumped field it should fill and that field's expected length.
// For the port list, 349525 copies of "21 " make 1048575 bytes, and the expected 1048574 is one
// less. The unsupported row expects the whole line, since "preprocessor x: " is 16 characters.
void TestConfigReaderFiles::longLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");

    const int megabyte = 1024 * 1024;
    QTest::newRow("variable") << QByteArray("var BIG ") + QByteArray(megabyte, 'a')
                              << QStringLiteral("var[0]") << megabyte + 4;
    QTest::newRow("port list") << QByteArray("preprocessor stream4: ports ") +
                                      QByteArray("21 ").repeated(megabyte / 3)
                               << QStringLiteral("s4portedit") << (megabyte / 3) * 3 - 1;
    QTest::newRow("rule file") << QByteArray("include ") + QByteArray(megabyte, 'r')
                               << QStringLiteral("idsrulefilelist[0]") << megabyte + 3;
    QTest::newRow("output") << QByteArray("output alert_fast: ") + QByteArray(megabyte, 'o')
                            << QStringLiteral("output[0]") << megabyte + 21;
    QTest::newRow("unsupported preprocessor")
        << QByteArray("preprocessor x: ") + QByteArray(megabyte, ',')
        << QStringLiteral("preunsupported[0]") << megabyte + 16;
    // A blank line of any length must leave the model equal to a default one, which the empty
    // field name selects.
    QTest::newRow("blanks only") << QByteArray(megabyte, ' ') << QString() << 0;
}

void TestConfigReaderFiles::longLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, field);
    QFETCH(int, length);
    TSnortConfig config;
    QCOMPARE(readcontent(content, config), ReadConfResult::read);
    // Diffs against a default model; with no field named, this list alone decides the row.
    const QStringList changes = dumpdifference(dumpmodel(TSnortConfig()), dumpmodel(config));
    if (field.isEmpty()) {
        QCOMPARE(changes, QStringList{});
        return;
    }
    const ModelDump dump = dumpmodel(config);
    QVERIFY2(dump.contains(field), qPrintable(field));
    // Checks only the length, so a megabyte value is not printed when the test fails.
    QCOMPARE(dump.value(field).size(), length);
}

// The config is pre-filled with a variable and an enabled preprocessor. After an empty file it
// must equal a default model, so reading replaces earlier state instead of merging with it. A
// working copy is still created.
void TestConfigReaderFiles::emptyFile()
{
    TSnortConfig config;
    config.netvarlist.append({QStringLiteral("A"), QStringLiteral("1")});
    config.setenabled(TPreprocessor::frag2, true);
    QCOMPARE(readcontent(QByteArray(), config), ReadConfResult::read);
    QCOMPARE(dumpdifference(dumpmodel(TSnortConfig()), dumpmodel(config)), QStringList{});
    QVERIFY(QFile::exists(m_dir->filePath(workingcopyname())));
}

void TestConfigReaderFiles::longFileTiming()
{
    // A long file of the usual kinds of lines; the time is printed, not judged, and a file of
    // twice the length shows whether the cost grows in step with it.
    const QList<QByteArray> kinds{
        "var NET_%1 [10.%1.0.0/16,192.168.1.0/24]",
        "# comment line %1 about the include of rules in the ruleset",
        "preprocessor arpspoof_detect_host: 10.0.%1.1 00:01:02:03:04:05",
        "preprocessor stream4: detect_scans, keepstats machine, timeout %1, memcap 8192000",
        "preprocessor flow%1: stats_interval 0 hash 2",
        "output alert_fast: alert%1.ids",
        "include $RULE_PATH/rules%1.rules",
        "#include $RULE_PATH/disabled%1.rules",
        "",
        "config min_ttl: %1",
    };
    // The ten kinds repeat in turn, so each kind appears count / 10 times: 2000 and 4000 for the
    // two sizes.
    for (const int count : {20000, 40000}) {
        QByteArray content;
        for (int i = 0; i < count; ++i)
            content += QByteArray(kinds.at(i % kinds.size())).replace("%1", QByteArray::number(i)) +
                       "\r\n";
        QVERIFY(writefile(m_confpath, content));
        TSnortConfig config;
        TInlineSettings settings;
        settings.logginginlinecheck = true;
        QElapsedTimer timer;
        timer.start();
        const ReadConfResult result =
            readconf(m_confpath, config, ReadContext{m_dir->path(), &settings});
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(result, ReadConfResult::read);
        // One var line in ten gives 2000 variables for 20000 lines.
        QCOMPARE(config.netvarlist.size(), count / kinds.size());
        // Both the include line and the commented include line count as entries, giving 4000 for
        // 20000 lines.
        QCOMPARE(config.idsrulefilelist.size(), 2 * count / kinds.size());
        qInfo("readconf of %d lines (%lld bytes): %lld ms", count,
              static_cast<long long>(content.size()), static_cast<long long>(elapsed));
    }
}

// Builds a main without a GUI application. The moc include is needed because a Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TestConfigReaderFiles)
#include "tst_configreaderfiles.moc"
