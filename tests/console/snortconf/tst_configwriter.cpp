/*
 * Checks the configuration writer against a fixed file layout. `buildconf` turns a `TSnortConfig`
 * plus `TInlineSettings` into CR LF terminated bytes, and `saveconf` writes that text to a path,
 * runs a reload step and reports failure through an error string. The helpers in the anonymous
 * namespace split the bytes into lines and cut out the option, variable, preprocessor and output
 * sections. They find fixed heading lines and step fixed offsets from them, so each test compares
 * one section with an expected list. Model builders fill every detection, inline and preprocessor
 * field, so a single row can switch one part back off. The data-driven slots pair a `Setup` or
 * `Tree` lambda, which changes a fresh model, with the lines it must produce.
 */
#include "console/snortconf/configoption.h"
#include "console/snortconf/configwriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <unistd.h>

using namespace qv;

using Setup = std::function<void(TSnortConfig &, TInlineSettings &)>;
// Registers the lambda wrapper as a metatype so `QTest` data columns can hold it and `QFETCH` can
// return it in the test slot.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(qv::TSnortVersion)
Q_DECLARE_METATYPE(qv::TPreprocessor)
using Tree = std::function<void(qv::TOutputTree &)>;
// Same registration for the output-tree lambdas that feed `outputwalk`.
Q_DECLARE_METATYPE(Tree)

namespace {

// Heading lines the section helpers locate with `indexOf`, which needs an exact whole-line match.
// If the writer's heading text changes, every offset derived from these lines shifts.
const QString step1 = QStringLiteral("# Step #1: Set the network variables:");
const QString step3 = QStringLiteral("# Step #3: Configure output plugins");
const QString step4 = QStringLiteral("# Step #4: Customize your rule set");
const QString classification = QStringLiteral("# Classification configuration file");
const QString rulefiles = QStringLiteral("# Rule/Signature files:");
// Sixty-eight hash characters: the rule line that opens both the Step #3 and the Step #4 blocks,
// as `emptymodel` shows.
const QString rule68 =
    QStringLiteral("####################################################################");

// The lines of a written file; every line must end with CR LF.
QStringList linesof(const QByteArray &text)
{
    // Text that is not empty and lacks a final CR LF collapses to one marker line, so any
    // comparison fails with a readable message instead of silently dropping the last line.
    if (!text.isEmpty() && !text.endsWith("\r\n"))
        return {QStringLiteral("<last line without CR LF>")};
    // Splitting on CR LF leaves an empty string after the final terminator, and `removeLast` drops
    // it. For example, "a\r\nb\r\n" gives ["a","b",""] and then ["a","b"]. Empty text gives [""]
    // and then an empty list.
    QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Default settings make an empty `TInlineSettings`, so callers that only care about the model can
// omit them.
QStringList build(const TSnortConfig &config, const TInlineSettings &settings = {})
{
    return linesof(buildconf(config, settings));
}

// The configuration option lines: between the header's blank line and the Step #1 block.
QStringList optionlines(const QStringList &lines)
{
    // The header is always thirteen lines, indices 0 to 12, so options start at index 13. Step #1
    // minus two skips the block's opening rule and the blank line before it. With no options Step
    // #1 sits at 15, end is 13 and the result is empty. With two options Step #1 sits at 17, end
    // is 15 and two lines come back.
    const qsizetype end = lines.indexOf(step1) - 2; // the blank line before the block's rule
    return lines.mid(13, end - 13);
}

// The preprocessors section: after the variables' blank line up to the Step #3 block.
QStringList preprocessorsection(const QStringList &lines)
{
    // Step #1 is the second line of a six-line block, so plus five is the first line after the
    // block's closing rule, where variables begin.
    qsizetype begin = lines.indexOf(step1) + 5;
    // Skips every variable line. The test assumes at least one more line follows, since `at` is
    // not range-checked here.
    while (lines.at(begin).startsWith(QLatin1String("var ")))
        ++begin;
    // Skips the blank line that closes the variables. For the empty model this moves `begin` from
    // 20 to 21, and the result is the single blank line before the Step #3 rule at 22.
    ++begin;
    // Step #3 minus one is the rule that opens the Step #3 block, so the section stops just before
    // that rule.
    return lines.mid(begin, lines.indexOf(step3) - 1 - begin);
}

// Keeps only statement lines by dropping blank lines and lines starting with '#'. Expected lists
// can then ignore the explanatory comments inside each block.
QStringList withoutcomments(const QStringList &lines)
{
    QStringList result;
    for (const QString &line : lines) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            result << line;
    }
    return result;
}

// The output lines: after the six lines of the Step #3 block up to its closing blank line.
QStringList outputlines(const QStringList &lines)
{
    // Step #3 is the second of six block lines, so plus five is the first output line. Step #4
    // minus two skips its opening rule and the blank line before it. For the empty model both give
    // 28, so the result is empty.
    const qsizetype begin = lines.indexOf(step3) + 5;
    const qsizetype end = lines.indexOf(step4) - 2;
    return lines.mid(begin, end - begin);
}

// Sets every inline field. `logginginlinecheck` gates all of them, as the "inline off writes no
// inline options" row shows. The trailing slash in the log folder is expected to be trimmed on
// output.
TInlineSettings everyinlineoption()
{
    TInlineSettings s;
    s.logginginlinecheck = true;
    s.snortlogfolder = QStringLiteral("/var/log/snort/");
    s.loggingcheck = true;
    s.filtersetcheck = true;
    s.filteredit = QStringLiteral("/etc/snort/filter.bpf");
    s.ipedit = QStringLiteral("10.0.0.0/8");
    s.testingordercheck = true;
    s.incarpcheck = true;
    s.incpayloadcheck = true;
    s.incapplayercheck = true;
    s.inc2ndlayercheck = true;
    s.hideipcheck = true;
    s.incpacketrawcheck = true;
    s.incinterfacecheck = true;
    s.incchecksumcheckbox = true;
    s.checksummode = TChecksumMode::notcp;
    s.incutcstampcheck = true;
    s.incyearcheck = true;
    s.incstreamcheck = true;
    s.snaplenedit = QStringLiteral("1514");
    return s;
}

// The minimum TTL keeps its leading space, which the writer copies after "config min_ttl: ",
// giving two spaces in the expected line.
void everydetectionoption(TDetectionOptions &d)
{
    d.incminttl = QStringLiteral(" 5");
    d.incdecodephase = true;
    d.incexperimentaltcpopt = true;
    d.inctcpoptobselete = true;
    d.inctcpoptions = true;
    d.incipoptvalid = true;
    d.inctcpoptvalid = true;
}

// Every preprocessor on with every option set.
void everypreprocessor(TSnortConfig &c)
{
    // The brace lists below fill the option structs positionally. For frag2 the values 60,
    // 4194304, 0, 5 and true come out as timeout, memcap, detect_state_problems, min_ttl,
    // ttl_limit. The written order differs from the field order.
    for (const TPreprocessor preprocessor : allpreprocessors)
        c.setenabled(preprocessor, true);
    TPreprocessorOptions &p = c.preprocessors;
    p.frag2 = {QStringLiteral("60"), QStringLiteral("4194304"), QStringLiteral("0"),
               QStringLiteral("5"), true};
    p.stream4 = {true,
                 true,
                 true,
                 TKeepStatsFormat::s4binary,
                 true,
                 true,
                 QStringLiteral("30"),
                 QStringLiteral("8388608"),
                 QStringLiteral("1"),
                 QStringLiteral("5"),
                 true};
    // Positional order is client side, server side, noalerts, ports, matching the `sides` table in
    // `preprocessorlines_data`. With both sides set, the line reads "both".
    p.stream4_reassemble = {true, true, true, QStringLiteral("21 23 80")};
    p.http_decode = {QStringLiteral("80 8080"), true, true, true, true, true};
    p.rpc_decode = {QStringLiteral("111 32771"), true, true, true, true};
    p.bo = {QStringLiteral("31337"), true};
    p.portscan = {QStringLiteral("$HOME_NET"),
                  {QStringLiteral("$HOME_NET")},
                  QStringLiteral("6"),
                  QStringLiteral("5"),
                  QStringLiteral("/var/log/snort/portscan.log"),
                  QStringLiteral("10.0.0.53")};
    // The arpspoof fields are the unicast flag, the host list and an empty string.
    p.arpspoof = {true, {QStringLiteral("10.0.0.1 00:01:02:03:04:05")}, QString()};
    p.conversation = {QStringLiteral("all"), QStringLiteral("60"), QStringLiteral("32000"), true};
    p.portscan2 = {QStringLiteral("3200"),
                   QStringLiteral("5000"),
                   QStringLiteral("5"),
                   QStringLiteral("20"),
                   QStringLiteral("60"),
                   QStringLiteral("/var/log/snort"),
                   QStringLiteral("10.0.0.53 10.0.0.54")};
    // Unsupported lines are copied as they stand after the last block. `sectionorder` uses this
    // line as a marker between Portscan2 and Step #3.
    c.preunsupported = {QStringLiteral("preprocessor sfportscan: proto { all }")};
}

// A model that uses every part of the file.
void fullmodel(TSnortConfig &c)
{
    // `RULE_PATH` is the variable the rule file paths below refer to. `HOME_NET` becomes the
    // `sectionorder` marker "var HOME_NET [...]".
    c.netvarlist = {{QStringLiteral("HOME_NET"), QStringLiteral("[10.1.1.0/24,10.2.2.0/24]")},
                    {QStringLiteral("EXTERNAL_NET"), QStringLiteral("any")},
                    {QStringLiteral("RULE_PATH"), QStringLiteral("../rules")}};
    everydetectionoption(c.detection);
    everypreprocessor(c);
    // The false flag gives a " type alert" child, and true gives " type log", as the `outputwalk`
    // rows show.
    c.outputtree.createruletype(QStringLiteral("redalert"), false);
    // Position {0, -1} nests the plugin under top-level item 0, the ruletype just created. Without
    // a position, the next plugin stays at the top level.
    c.outputtree.addplugin(QStringLiteral("output alert_syslog: LOG_AUTH LOG_ALERT"),
                           TOutputKind::syslog, TOutputPosition{0, -1});
    c.outputtree.addplugin(QStringLiteral("output alert_fast: alert.ids"), TOutputKind::file);
    c.ruleclassificationlabel = QStringLiteral("classification.config");
    // Enabled entries are written as "include", disabled ones as "#include". The disabled
    // `virus.rules` entry is therefore the file's last line, which `sectionorder` and
    // `linesendwithcrlf` rely on.
    c.idsrulefilelist = {{QStringLiteral("$RULE_PATH/local.rules"), true},
                         {QStringLiteral("$RULE_PATH/virus.rules"), false}};
}

const QStringList portscanignorecomments = {
    QStringLiteral("# Use portscan-ignorehosts to ignore TCP SYN and UDP \"scans\" from")};
const QStringList portscan2ignorecomments = {
    QStringLiteral("# Use portscan2-ignorehosts to ignore TCP SYN and UDP \"scans\" from")};

} // namespace

// `QTest` runs each private slot in declaration order. A slot ending in `_data` supplies the rows
// for the slot of the same name without the suffix, and that slot runs once per row.
class TestConfigWriter : public QObject
{
    Q_OBJECT

private slots:
    void emptymodel();
    void sectionorder_data();
    void sectionorder();
    void linesendwithcrlf();
    void configoptions_data();
    void configoptions();
    void configoptioncodes_data();
    void configoptioncodes();
    void variables();
    void preprocessorlines_data();
    void preprocessorlines();
    void preprocessorblocksinfixedorder();
    void ignoreparts_data();
    void ignoreparts();
    void commentrule();
    void outputwalk_data();
    void outputwalk();
    void rulefilesection();

    void saveconfwritesandreloads();
    void saveconfrefuseswhilelocked();
    void unwritabletarget_data();
    void unwritabletarget();
    void readonlyfolderkeepsoldfile();
    void readsbackwhatitwrote();
    void largemodeltiming();
};

// A default model must still produce the full skeleton: header, blank option section, Step #1,
// empty variables and preprocessors, Step #3, remarks and the classification and rule file
// headings.
void TestConfigWriter::emptymodel()
{
    TSnortConfig config;
    const QStringList lines = build(config);
    // Fixes the thirteen-line header that ends in a blank line. `optionlines` and `configoptions`
    // depend on this count through index 13.
    QCOMPARE(lines.mid(0, 13),
             (QStringList{QStringLiteral("#--------------------------------------------------"),
                          QStringLiteral("# Snort Quorvane ruleset"),
                          QStringLiteral("#--------------------------------------------------"),
                          QStringLiteral("# Generated using Quorvane 1.1 RC4"),
                          QStringLiteral("###################################################"),
                          QStringLiteral("# You can take the following steps to create your"),
                          QStringLiteral("# own custom configuration:"),
                          QStringLiteral("# 1) Set the network variables for your network"),
                          QStringLiteral("# 2) Configure preprocessors"),
                          QStringLiteral("# 3) Configure output plugins"),
                          QStringLiteral("# 4) Customize your rule set"),
                          QStringLiteral("###################################################"),
                          QString()}));
    const QStringList step1block = {
        QStringLiteral("###################################################"),
        step1,
        QStringLiteral("# You must change the following variables to reflect"),
        QStringLiteral("# your local network. The variable is currently"),
        QStringLiteral("# setup for an RFC 1918 address space."),
        QStringLiteral("###################################################")};
    const QStringList step3block = {
        rule68,
        step3,
        QStringLiteral("#"),
        QStringLiteral("# General configuration for output plugins is of the form:"),
        QStringLiteral("#"),
        QStringLiteral("# output <name_of_plugin>: <configuration_options>")};
    QStringList expected = lines.mid(0, 13);
    // After the header come the blank that closes the empty option section, the Step #1 block, the
    // blank after the empty variables, the blank that closes the empty unsupported part, the Step
    // #3 block and the blank that closes the empty output section.
    expected << QString() << step1block << QString() << QString() << step3block << QString();
    QCOMPARE(lines.mid(0, expected.size()), expected);

    // The remarks block, a blank line, then the classification part.
    const QStringList rest = lines.mid(expected.size());
    QCOMPARE(rest.at(0), rule68);
    QCOMPARE(rest.at(1), step4);
    // Searches for the closing "#====" line only from the "Include all relevant rulesets" line
    // onward, so an earlier line of equal signs cannot match. If either line is missing, the
    // result is -1 and the next check fails.
    const qsizetype closing =
        rest.indexOf(QStringLiteral("#========================================="),
                     rest.indexOf(QStringLiteral("# Include all relevant rulesets here")));
    QVERIFY(closing > 2);
    // Every remarks line up to and including the closing line must be a comment, so the remarks
    // add no statement a reader would act on.
    for (qsizetype i = 0; i <= closing; ++i)
        QVERIFY2(rest.at(i).startsWith(u'#'), qPrintable(rest.at(i)));
    // With an empty classification label the include line is "include " with nothing after it.
    // With no rule files, the "Rule/Signature files" heading is the last line.
    QCOMPARE(
        rest.mid(closing + 1),
        (QStringList{QString(), classification, QStringLiteral("include "), QString(), rulefiles}));
}

// Three versions times two inline modes give six rows. Each row is named by the version number,
// with " inline" added when the mode is on.
void TestConfigWriter::sectionorder_data()
{
    QTest::addColumn<TSnortVersion>("version");
    QTest::addColumn<bool>("inlinemode");
    for (const TSnortVersion version :
         {TSnortVersion::snort17, TSnortVersion::snort18, TSnortVersion::snort20}) {
        for (const bool inlinemode : {false, true}) {
            const QString name = QStringLiteral("%1%2")
                                     .arg(snortversionnumber(version))
                                     .arg(inlinemode ? QStringLiteral(" inline") : QString());
            QTest::newRow(qPrintable(name)) << version << inlinemode;
        }
    }
}

void TestConfigWriter::sectionorder()
{
    QFETCH(TSnortVersion, version);
    QFETCH(bool, inlinemode);
    TSnortConfig config;
    fullmodel(config);
    config.snortversion = version;
    TInlineSettings settings = everyinlineoption();
    // `everyinlineoption` sets the switch to true, so only the `false` rows turn the inline block
    // off while every other inline field stays filled.
    settings.logginginlinecheck = inlinemode;
    const QStringList lines = build(config, settings);

    // Markers cover every part of the file in the order it must be written. A missing marker makes
    // `indexOf` return -1, which fails against any `previous` of -1 or more.
    const QStringList markers = {QStringLiteral("# Snort Quorvane ruleset"),
                                 step1,
                                 QStringLiteral("var HOME_NET [10.1.1.0/24,10.2.2.0/24]"),
                                 QStringLiteral("# frag2: IP defragmentation support"),
                                 QStringLiteral("# Portscan2"),
                                 QStringLiteral("preprocessor sfportscan: proto { all }"),
                                 step3,
                                 QStringLiteral("ruletype redalert"),
                                 step4,
                                 classification,
                                 QStringLiteral("include classification.config"),
                                 rulefiles,
                                 QStringLiteral("#include $RULE_PATH/virus.rules")};
    qsizetype previous = -1;
    for (const QString &marker : markers) {
        const qsizetype at = lines.indexOf(marker);
        QVERIFY2(at > previous, qPrintable(marker));
        previous = at;
    }
    // The disabled rule file must be the very last line, so nothing may follow the rule file list.
    QCOMPARE(previous, lines.size() - 1);

    // Only the option section depends on version and inline mode.
    TSnortConfig other;
    fullmodel(other);
    const QStringList reference = build(other);
    QCOMPARE(lines.mid(lines.indexOf(step1) - 1), reference.mid(reference.indexOf(step1) - 1));
}

void TestConfigWriter::linesendwithcrlf()
{
    TSnortConfig config;
    fullmodel(config);
    // Uses the fullest model and every inline option, so every writer path contributes lines to
    // the byte checks.
    const QByteArray text = buildconf(config, everyinlineoption());
    QVERIFY(text.endsWith("#include $RULE_PATH/virus.rules\r\n"));
    // The text must not start with that three-byte prefix.
    QVERIFY(!text.startsWith("\xEF\xBB\xBF"));
    // If every LF is counted as part of a CR LF pair and so is every CR, the text has no bare LF
    // and no bare CR.
    QCOMPARE(text.count("\n"), text.count("\r\n"));
    QCOMPARE(text.count("\r"), text.count("\r\n"));
}

void TestConfigWriter::configoptions_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");

    // The detection lines in writer order. `inctcpoptions` maps to "disable_ttcp_alerts", and
    // `incminttl` " 5" keeps its space after "min_ttl: ".
    const QStringList detection = {QStringLiteral("config min_ttl:  5"),
                                   QStringLiteral("config disable_decode_alerts"),
                                   QStringLiteral("config disable_tcpopt_experimental_alerts"),
                                   QStringLiteral("config disable_tcpopt_obsolete_alerts"),
                                   QStringLiteral("config disable_ttcp_alerts"),
                                   QStringLiteral("config disable_tcpopt_alerts"),
                                   QStringLiteral("config disable_ipopt_alerts")};
    // Inline lines written for every version, including the enum's snort17. "/var/log/snort/" is
    // expected to lose its trailing slash.
    const QStringList inline17 = {QStringLiteral("config logdir: /var/log/snort"),
                                  QStringLiteral("config nolog"),
                                  QStringLiteral("config bpf_file: /etc/snort/filter.bpf"),
                                  QStringLiteral("config reference_net: 10.0.0.0/8"),
                                  QStringLiteral("config order"),
                                  QStringLiteral("config decode_arp"),
                                  QStringLiteral("config dump_chars_only"),
                                  QStringLiteral("config dump_payload"),
                                  QStringLiteral("config decode_data_link"),
                                  QStringLiteral("config obfuscate"),
                                  QStringLiteral("config dump_payload_verbose"),
                                  QStringLiteral("config alert_with_interface_name")};
    // Inline lines written only when the version is not `TSnortVersion::snort17`, as the 1.7 row
    // shows.
    const QStringList inline18 = {QStringLiteral("config checksum_mode: notcp"),
                                  QStringLiteral("config utc"), QStringLiteral("config show_year"),
                                  QStringLiteral("config stateful")};
    // `snaplen` always comes last in the option section, after the version-dependent inline lines.
    const QString snaplen = QStringLiteral("config snaplen: 1514");

    // Default model and settings write no option lines, so every default detection and inline
    // value counts as off.
    QTest::newRow("nothing") << Setup([](TSnortConfig &, TInlineSettings &) {}) << QStringList{};
    QTest::newRow("2.x detection options, minimum TTL as typed")
        << Setup([](TSnortConfig &c, TInlineSettings &) { everydetectionoption(c.detection); })
        << detection;
    // A minimum TTL made only of spaces writes nothing. The ttcp flag set beside it still writes
    // its own line, so only the TTL line is skipped.
    QTest::newRow("2.x blank minimum TTL writes no line")
        << Setup([](TSnortConfig &c, TInlineSettings &) {
               c.detection.incminttl = QStringLiteral("  ");
               c.detection.inctcpoptions = true;
           })
        << QStringList{QStringLiteral("config disable_ttcp_alerts")};
    // The engine options string is written after "config detection: " exactly as typed.
    QTest::newRow("2.x detection engine options") << Setup([](TSnortConfig &c, TInlineSettings &) {
        c.detection.incdetectionoptions = QStringLiteral("search-method ac");
    }) << QStringList{QStringLiteral("config detection: search-method ac")};
    // The snort18 version drops both the detection flags and the engine options, even though all
    // of them are set.
    QTest::newRow("1.9 writes no detection options")
        << Setup([](TSnortConfig &c, TInlineSettings &) {
               c.snortversion = TSnortVersion::snort18;
               everydetectionoption(c.detection);
               c.detection.incdetectionoptions = QStringLiteral("search-method ac");
           })
        << QStringList{};
    // With the inline switch off, no inline line appears even though every other inline field is
    // set.
    QTest::newRow("inline off writes no inline options")
        << Setup([](TSnortConfig &, TInlineSettings &s) {
               s = everyinlineoption();
               s.logginginlinecheck = false;
           })
        << QStringList{};
    // Only the log folder is set, so the other inline fields at their defaults write nothing.
    QTest::newRow("inline, only the log folder") << Setup([](TSnortConfig &, TInlineSettings &s) {
        s.logginginlinecheck = true;
        s.snortlogfolder = QStringLiteral("/var/log/snort/");
    }) << QStringList{QStringLiteral("config logdir: /var/log/snort")};
    // The order is detection first, then the inline lines shared by all versions, then the newer
    // inline lines, then `snaplen`.
    QTest::newRow("inline 2.x with detection options")
        << Setup([](TSnortConfig &c, TInlineSettings &s) {
               everydetectionoption(c.detection);
               s = everyinlineoption();
           })
        << detection + inline17 + inline18 + QStringList{snaplen};
    QTest::newRow("inline 1.9") << Setup([](TSnortConfig &c, TInlineSettings &s) {
        c.snortversion = TSnortVersion::snort18;
        s = everyinlineoption();
    }) << inline17 + inline18 + QStringList{snaplen};
    QTest::newRow("inline 1.7 writes no checksum, utc, year or stateful line")
        << Setup([](TSnortConfig &c, TInlineSettings &s) {
               c.snortversion = TSnortVersion::snort17;
               s = everyinlineoption();
           })
        << inline17 + QStringList{snaplen};
    // Each of the six checksum modes must write its own name after "config checksum_mode: ".
    const QList<std::pair<TChecksumMode, const char *>> modes = {
        {TChecksumMode::all, "all"},       {TChecksumMode::noip, "noip"},
        {TChecksumMode::notcp, "notcp"},   {TChecksumMode::noudp, "noudp"},
        {TChecksumMode::noicmp, "noicmp"}, {TChecksumMode::none, "none"}};
    for (const auto &[mode, text] : modes) {
        QTest::newRow(qPrintable(QStringLiteral("checksum mode %1").arg(QLatin1String(text))))
            << Setup([mode = mode](TSnortConfig &, TInlineSettings &s) {
                   s.logginginlinecheck = true;
                   // "/log/" also loses its trailing slash, giving "config logdir: /log" ahead of
                   // the checksum line.
                   s.snortlogfolder = QStringLiteral("/log/");
                   s.incchecksumcheckbox = true;
                   s.checksummode = mode;
               })
            << QStringList{QStringLiteral("config logdir: /log"),
                           QStringLiteral("config checksum_mode: ") + QLatin1String(text)};
    }
}

void TestConfigWriter::configoptions()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    TSnortConfig config;
    TInlineSettings settings;
    setup(config, settings);
    const QStringList lines = build(config, settings);
    QCOMPARE(optionlines(lines), expected);
    // The line right after the options must be blank. For example, with two options at 13 and 14,
    // index 15 is the blank line that closes the section.
    QCOMPARE(lines.at(13 + expected.size()), QString());
}

// Calls `writeconfigoption` one code at a time. An empty expected string means the code must write
// nothing for that version.
void TestConfigWriter::configoptioncodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<TSnortVersion>("version");
    QTest::addColumn<QString>("expected"); // empty: no line
    QTest::newRow("-a on 1.7") << QStringLiteral("-a") << TSnortVersion::snort17
                               << QStringLiteral("config decode_arp");
    QTest::newRow("-X on 1.7") << QStringLiteral("-X") << TSnortVersion::snort17
                               << QStringLiteral("config dump_payload_verbose");
    // "-k" produces no line on the snort17 version.
    QTest::newRow("-k on 1.7") << QStringLiteral("-k") << TSnortVersion::snort17 << QString();
    QTest::newRow("-U on 1.9") << QStringLiteral("-U") << TSnortVersion::snort18
                               << QStringLiteral("config utc");
    QTest::newRow("min_ttl on 1.9")
        << QStringLiteral("min_ttl") << TSnortVersion::snort18 << QString();
    // A TTL of "7" without a leading space gives a single space after the colon, unlike the " 5"
    // used elsewhere.
    QTest::newRow("min_ttl on 2.x") << QStringLiteral("min_ttl") << TSnortVersion::snort20
                                    << QStringLiteral("config min_ttl: 7");
    QTest::newRow("disable_ipopt_alerts on 1.9")
        << QStringLiteral("disable_ipopt_alerts") << TSnortVersion::snort18 << QString();
    // An unknown code is ignored, with no line and no failure.
    QTest::newRow("unknown code") << QStringLiteral("disable_everything_alerts")
                                  << TSnortVersion::snort20 << QString();
    QTest::newRow("-h") << QStringLiteral("-h") << TSnortVersion::snort20
                        << QStringLiteral("config reference_net: 10.0.0.0/8");
}

void TestConfigWriter::configoptioncodes()
{
    QFETCH(QString, code);
    QFETCH(TSnortVersion, version);
    QFETCH(QString, expected);
    TSnortConfig config;
    config.snortversion = version;
    // Sets a minimum TTL so the `min_ttl` rows have a value to write.
    config.detection.incminttl = QStringLiteral("7");
    TInlineSettings settings;
    settings.ipedit = QStringLiteral("10.0.0.0/8");
    TConfigLines lines;
    // `TConfigLines` gathers the written lines. `text` yields CR LF terminated bytes, which
    // `linesof` splits back into a list.
    writeconfigoption(code, config, settings, lines);
    QCOMPARE(linesof(lines.text()), expected.isEmpty() ? QStringList{} : QStringList{expected});
}

// Variables are written in list order, with no deduplication and no skipping of empty entries.
void TestConfigWriter::variables()
{
    TSnortConfig config;
    // The repeated name and the empty pair test that duplicates survive and that an empty name and
    // value still give "var " plus a space.
    config.netvarlist = {{QStringLiteral("HOME_NET"), QStringLiteral("[10.0.0.5/24,10.0.1.7/32]")},
                         {QStringLiteral("HOME_NET"), QStringLiteral("any")},
                         {QString(), QString()}};
    const QStringList lines = build(config);
    // Step #1 plus five is the first variable line. The fourth expected line is the blank that
    // closes the variables.
    const qsizetype begin = lines.indexOf(step1) + 5;
    QCOMPARE(lines.mid(begin, 4),
             (QStringList{QStringLiteral("var HOME_NET [10.0.0.5/24,10.0.1.7/32]"),
                          QStringLiteral("var HOME_NET any"), QStringLiteral("var  "), QString()}));
}

void TestConfigWriter::preprocessorlines_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");
    // `QVERIFY` inside this lambda returns only from the lambda. A preprocessor that refuses to
    // enable is recorded as a failure while the rest of the setup still runs.
    const auto on = [](TSnortConfig &c, TPreprocessor p) { QVERIFY(c.setenabled(p, true)); };

    // With no options set, the preprocessor line has no colon.
    QTest::newRow("frag2 without options")
        << Setup([on](TSnortConfig &c, TInlineSettings &) { on(c, TPreprocessor::frag2); })
        << QStringList{QStringLiteral("preprocessor frag2")};
    // Only the options that are set are listed, separated by commas after the colon.
    QTest::newRow("frag2 memcap and state problems")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::frag2);
               c.preprocessors.frag2.frag2memcapedit = QStringLiteral("4194304");
               c.preprocessors.frag2.frag2statecheck = true;
           })
        << QStringList{QStringLiteral("preprocessor frag2: memcap 4194304, detect_state_problems")};
    QTest::newRow("frag2 every option")
        << Setup([](TSnortConfig &c, TInlineSettings &) {
               everypreprocessor(c);
               // Switching every other preprocessor off leaves frag2 alone. Clearing the
               // unsupported lines keeps the sfportscan line out of the comparison.
               for (const TPreprocessor p : allpreprocessors)
                   c.setenabled(p, p == TPreprocessor::frag2);
               c.preunsupported.clear();
           })
        << QStringList{QStringLiteral("preprocessor frag2: timeout 60, memcap 4194304, "
                                      "detect_state_problems, min_ttl 0, ttl_limit 5")};
    QTest::newRow("stream4 scans, binary statistics, timeout")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::stream4);
               c.preprocessors.stream4.s4detectcheck = true;
               c.preprocessors.stream4.s4keepcheck = true;
               c.preprocessors.stream4.s4format = TKeepStatsFormat::s4binary;
               c.preprocessors.stream4.s4timeoutedit = QStringLiteral("30");
           })
        << QStringList{QStringLiteral("preprocessor stream4: detect_scans, keepstats binary, "
                                      "timeout 30")};
    // The statistics flag alone writes "keepstats machine", so machine is the format used when
    // none is chosen.
    QTest::newRow("stream4 machine statistics is the default")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::stream4);
               c.preprocessors.stream4.s4keepcheck = true;
           })
        << QStringList{QStringLiteral("preprocessor stream4: keepstats machine")};
    // A format without the statistics flag adds nothing to the stream4 line.
    QTest::newRow("stream4 format without statistics writes nothing")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::stream4);
               c.preprocessors.stream4.s4format = TKeepStatsFormat::s4binary;
           })
        << QStringList{QStringLiteral("preprocessor stream4")};
    QTest::newRow("stream4 every option")
        << Setup([](TSnortConfig &c, TInlineSettings &) {
               everypreprocessor(c);
               for (const TPreprocessor p : allpreprocessors)
                   c.setenabled(p, p == TPreprocessor::stream4);
               c.preunsupported.clear();
           })
        << QStringList{QStringLiteral(
               "preprocessor stream4: detect_scans, detect_state_problems, "
               "disable_evasion_alerts, keepstats binary, noinspect, timeout 30, memcap 8388608, "
               "min_ttl 1, ttl_limit 5, log_flushed_streams")};

    // The columns are client, server, noalerts and the written line. Both sides give "both", one
    // side gives clientonly or serveronly, and neither side leaves the side word out.
    const QList<std::tuple<const char *, bool, bool, bool, const char *>> sides = {
        {"reassembly both sides, noalerts, ports", true, true, true,
         "preprocessor stream4_reassemble: both, noalerts, ports 21 23 80"},
        {"reassembly client side", true, false, false,
         "preprocessor stream4_reassemble: clientonly, ports 21 23 80"},
        {"reassembly server side", false, true, false,
         "preprocessor stream4_reassemble: serveronly, ports 21 23 80"},
        {"reassembly no side, noalerts", false, false, true,
         "preprocessor stream4_reassemble: noalerts, ports 21 23 80"},
    };
    for (const auto &[name, client, server, noalerts, line] : sides) {
        QTest::newRow(name) << Setup([on, client = client, server = server,
                                      noalerts = noalerts](TSnortConfig &c, TInlineSettings &) {
            on(c, TPreprocessor::stream4);
            on(c, TPreprocessor::stream4_reassemble);
            c.preprocessors.stream4_reassemble = {client, server, noalerts,
                                                  QStringLiteral("21 23 80")};
        }) << QStringList{QStringLiteral("preprocessor stream4"), QLatin1String(line)};
    }
    // Reassembly fields at their defaults write the bare directive after the stream4 line.
    QTest::newRow("reassembly without options")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::stream4);
               on(c, TPreprocessor::stream4_reassemble);
           })
        << QStringList{QStringLiteral("preprocessor stream4"),
                       QStringLiteral("preprocessor stream4_reassemble")};

    // With the port field empty, port 80 is written. http_decode options are separated by spaces,
    // not commas.
    QTest::newRow("http_decode default port with unicode")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::http_decode);
               c.preprocessors.http_decode.httpunicheck = true;
           })
        << QStringList{QStringLiteral("preprocessor http_decode: 80 unicode")};
    QTest::newRow("http_decode every option")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::http_decode);
               c.preprocessors.http_decode = {
                   QStringLiteral("80 8080"), true, true, true, true, true};
           })
        << QStringList{QStringLiteral("preprocessor http_decode: 80 8080 unicode iis_alt_unicode "
                                      "double_encode iis_flip_slash full_whitespace")};
    // With no ports set, rpc_decode writes port 111.
    QTest::newRow("rpc_decode default port")
        << Setup([on](TSnortConfig &c, TInlineSettings &) { on(c, TPreprocessor::rpc_decode); })
        << QStringList{QStringLiteral("preprocessor rpc_decode: 111")};
    QTest::newRow("rpc_decode every option")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::rpc_decode);
               c.preprocessors.rpc_decode = {QStringLiteral("111 32771"), true, true, true, true};
           })
        << QStringList{QStringLiteral(
               "preprocessor rpc_decode: 111 32771 alert_fragments no_alert_multiple_requests "
               "no_alert_large_fragments no_alert_incomplete")};
    // The positional fields are key and no-brute flag. The flag puts "-nobrute" before the key.
    QTest::newRow("bo without brute force, key") << Setup([on](TSnortConfig &c, TInlineSettings &) {
        on(c, TPreprocessor::bo);
        c.preprocessors.bo = {QStringLiteral("31337"), true};
    }) << QStringList{QStringLiteral("preprocessor bo: -nobrute 31337")};
    QTest::newRow("bo key only") << Setup([on](TSnortConfig &c, TInlineSettings &) {
        on(c, TPreprocessor::bo);
        c.preprocessors.bo.bokeyedit = QStringLiteral("4711");
    }) << QStringList{QStringLiteral("preprocessor bo: 4711")};
    QTest::newRow("bo without options")
        << Setup([on](TSnortConfig &c, TInlineSettings &) { on(c, TPreprocessor::bo); })
        << QStringList{QStringLiteral("preprocessor bo")};
    // The three are enabled in reverse, but the expected lines follow the fixed block order:
    // telnet, asn1, fnord.
    QTest::newRow("telnet, asn1 and fnord")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::fnord);
               on(c, TPreprocessor::asn1_decode);
               on(c, TPreprocessor::telnet_decode);
           })
        << QStringList{QStringLiteral("preprocessor telnet_decode"),
                       QStringLiteral("preprocessor asn1_decode"),
                       QStringLiteral("preprocessor fnord")};
    // When only the ignore list is set, the main line falls back to "$HOME_NET 4 3 portscan.log"
    // and the ignore list gets its own line.
    QTest::newRow("portscan with only the ignore list")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::portscan);
               c.preprocessors.portscan.pscanignoreedit = QStringLiteral("10.0.0.53");
           })
        << QStringList{QStringLiteral("preprocessor portscan: $HOME_NET 4 3 portscan.log"),
                       QStringLiteral("preprocessor portscan-ignorehosts: 10.0.0.53")};
    QTest::newRow("portscan every field") << Setup([on](TSnortConfig &c, TInlineSettings &) {
        on(c, TPreprocessor::portscan);
        c.preprocessors.portscan.pscanhostlist = QStringLiteral("10.1.0.0/16");
        c.preprocessors.portscan.pscancountedit = QStringLiteral("6");
        c.preprocessors.portscan.pscantimeoutedit = QStringLiteral("5");
        c.preprocessors.portscan.pscanlogfileedit = QStringLiteral("/var/log/ps.log");
    }) << QStringList{QStringLiteral("preprocessor portscan: 10.1.0.0/16 6 5 /var/log/ps.log")};
    QTest::newRow("arpspoof unicast with equal hosts")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::arpspoof);
               c.preprocessors.arpspoof.arpunicheck = true;
               c.addarphost(QStringLiteral("10.0.0.9 00:0a:0b:0c:0d:0e"));
               c.addarphost(QStringLiteral("10.0.0.1 00:01:02:03:04:05"));
               c.addarphost(QStringLiteral("10.0.0.1 00:01:02:03:04:05"));
           })
        << QStringList{
               QStringLiteral("preprocessor arpspoof: -unicast"),
               QStringLiteral("preprocessor arpspoof_detect_host: 10.0.0.1 00:01:02:03:04:05"),
               QStringLiteral("preprocessor arpspoof_detect_host: 10.0.0.1 00:01:02:03:04:05"),
               QStringLiteral("preprocessor arpspoof_detect_host: 10.0.0.9 00:0a:0b:0c:0d:0e")};
    QTest::newRow("arpspoof without unicast")
        << Setup([on](TSnortConfig &c, TInlineSettings &) { on(c, TPreprocessor::arpspoof); })
        << QStringList{QStringLiteral("preprocessor arpspoof")};
    QTest::newRow("conversation every option")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::conversation);
               c.preprocessors.conversation = {QStringLiteral("1 6 17"), QStringLiteral("60"),
                                               QStringLiteral("32000"), true};
           })
        << QStringList{QStringLiteral("preprocessor conversation: allowed_ip_protocols 1 6 17, "
                                      "timeout 60, max_conversations 32000, alert_odd_protocols")};
    // Enabling portscan2 alone still writes a bare conversation line before the portscan2 line.
    QTest::newRow("portscan2 brings conversation along")
        << Setup([on](TSnortConfig &c, TInlineSettings &) {
               on(c, TPreprocessor::portscan2);
               c.preprocessors.portscan2.preport2targetlimitedit = QStringLiteral("5");
               c.preprocessors.portscan2.preport2folderedit = QStringLiteral("/var/log/snort");
           })
        << QStringList{
               QStringLiteral("preprocessor conversation"),
               QStringLiteral("preprocessor portscan2: target_limit 5, log /var/log/snort")};
    // The ignore list is cleared so that no portscan2-ignorehosts line follows. The conversation
    // options come from `everypreprocessor`.
    QTest::newRow("portscan2 every option")
        << Setup([](TSnortConfig &c, TInlineSettings &) {
               everypreprocessor(c);
               for (const TPreprocessor p : allpreprocessors)
                   c.setenabled(p,
                                p == TPreprocessor::portscan2 || p == TPreprocessor::conversation);
               c.preprocessors.portscan2.preport2ignoreedit.clear();
               c.preunsupported.clear();
           })
        << QStringList{
               QStringLiteral("preprocessor conversation: allowed_ip_protocols all, "
                              "timeout 60, max_conversations 32000, alert_odd_protocols"),
               QStringLiteral("preprocessor portscan2: scanners_max 3200, targets_max 5000, "
                              "target_limit 5, port_limit 20, timeout 60, "
                              "log /var/log/snort")};
    // Every option is filled but every preprocessor is off. Only comments and blank lines may
    // remain, so the statement list is empty.
    QTest::newRow("disabled preprocessors keep their options out")
        << Setup([](TSnortConfig &c, TInlineSettings &) {
               everypreprocessor(c);
               for (const TPreprocessor p : allpreprocessors)
                   c.setenabled(p, false);
               c.preunsupported.clear();
           })
        << QStringList{};
    // Unsupported lines keep their leading spaces, and empty entries are skipped.
    QTest::newRow("unsupported lines as they stand, empty ones left out")
        << Setup([](TSnortConfig &c, TInlineSettings &) {
               c.preunsupported = {QStringLiteral("preprocessor sfportscan: proto { all }"),
                                   QString(),
                                   QStringLiteral("  preprocessor perfmonitor: time 300")};
           })
        << QStringList{QStringLiteral("preprocessor sfportscan: proto { all }"),
                       QStringLiteral("  preprocessor perfmonitor: time 300")};
}

void TestConfigWriter::preprocessorlines()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    TSnortConfig config;
    TInlineSettings settings;
    setup(config, settings);
    const QStringList section = preprocessorsection(build(config, settings));
    // Only statements are compared, so the comment text inside each block can change without
    // failing these rows.
    QCOMPARE(withoutcomments(section), expected);
    // Every block and the unsupported part end with a blank line.
    QVERIFY(section.isEmpty() || section.constLast().isEmpty());
}

// With every preprocessor on, each block's heading and its own line must appear in one fixed
// order.
void TestConfigWriter::preprocessorblocksinfixedorder()
{
    TSnortConfig config;
    everypreprocessor(config);
    const QStringList section = preprocessorsection(build(config));
    const QStringList headings = {
        QStringLiteral("# frag2: IP defragmentation support"),
        QStringLiteral("# stream4: stateful inspection/stream reassembly for Snort"),
        QStringLiteral("# TCP stream reassembly directive"),
        QStringLiteral("# http_decode: normalize HTTP requests"),
        QStringLiteral("# rpc_decode: normalize RPC traffic"),
        QStringLiteral("# bo: Back Orifice detector"),
        QStringLiteral("# telnet_decode: Telnet negotiation string normalizer"),
        QStringLiteral("# portscan: detect a variety of portscans"),
        QStringLiteral("# arpspoof"),
        QStringLiteral("# ASN1 Decode"),
        QStringLiteral("# Fnord"),
        QStringLiteral("# Conversation"),
        QStringLiteral("# Portscan2")};
    const QStringList names = {QStringLiteral("frag2"),
                               QStringLiteral("stream4"),
                               QStringLiteral("stream4_reassemble"),
                               QStringLiteral("http_decode"),
                               QStringLiteral("rpc_decode"),
                               QStringLiteral("bo"),
                               QStringLiteral("telnet_decode"),
                               QStringLiteral("portscan"),
                               QStringLiteral("arpspoof"),
                               QStringLiteral("asn1_decode"),
                               QStringLiteral("fnord"),
                               QStringLiteral("conversation"),
                               QStringLiteral("portscan2")};
    qsizetype previous = -1;
    for (int i = 0; i < headings.size(); ++i) {
        const qsizetype heading = section.indexOf(headings.at(i));
        QVERIFY2(heading > previous, qPrintable(headings.at(i)));
        // The block's own line follows its comments, before the next block.
        const QRegularExpression own(QStringLiteral("preprocessor %1(:.*)?").arg(names.at(i)));
        // The search starts at the heading, so a line of the same name in an earlier block is not
        // counted.
        const qsizetype line = section.indexOf(own, heading);
        QVERIFY2(line > heading, qPrintable(names.at(i)));
        if (i + 1 < headings.size())
            QVERIFY2(line < section.indexOf(headings.at(i + 1)), qPrintable(names.at(i)));
        previous = line;
    }
    // The heading opens the block: a blank line (or the section start) lies before it.
    for (const QString &heading : headings) {
        const qsizetype at = section.indexOf(heading);
        QVERIFY2(at == 0 || section.at(at - 1).isEmpty(), qPrintable(heading));
    }
}

// Rows give what must follow the main portscan or portscan2 line. The last blank line of the
// unsupported part is appended in the slot.
void TestConfigWriter::ignoreparts_data()
{
    QTest::addColumn<TPreprocessor>("preprocessor");
    QTest::addColumn<bool>("ignore");
    QTest::addColumn<QString>("mainline");
    QTest::addColumn<QStringList>("after"); // "comments" stands for the five comment lines
    const QString portscanline =
        QStringLiteral("preprocessor portscan: $HOME_NET 4 3 portscan.log");
    const QString portscan2line = QStringLiteral("preprocessor portscan2");
    const QString comments = QStringLiteral("comments");
    QTest::newRow("portscan without ignore list")
        << TPreprocessor::portscan << false << portscanline << QStringList{QString()};
    QTest::newRow("portscan with ignore list")
        << TPreprocessor::portscan << true << portscanline
        << QStringList{QString(), comments,
                       QStringLiteral("preprocessor portscan-ignorehosts: 10.0.0.53 10.0.0.54"),
                       QString()};
    // Without an ignore list, portscan2 still leaves two blank lines, where portscan leaves one.
    QTest::newRow("portscan2 without ignore list leaves two blank lines")
        << TPreprocessor::portscan2 << false << portscan2line << QStringList{QString(), QString()};
    QTest::newRow("portscan2 with ignore list")
        << TPreprocessor::portscan2 << true << portscan2line
        << QStringList{QString(), QString(), comments,
                       QStringLiteral("preprocessor portscan2-ignorehosts: 10.0.0.53 10.0.0.54"),
                       QString()};
}

void TestConfigWriter::ignoreparts()
{
    QFETCH(TPreprocessor, preprocessor);
    QFETCH(bool, ignore);
    QFETCH(QString, mainline);
    QFETCH(QStringList, after);
    TSnortConfig config;
    config.setenabled(preprocessor, true);
    config.setenabled(TPreprocessor::conversation, false);
    // Both ignore fields get the same hosts. Only the enabled preprocessor's block may show them.
    const QString hosts = ignore ? QStringLiteral("10.0.0.53 10.0.0.54") : QString();
    config.preprocessors.portscan.pscanignoreedit = hosts;
    config.preprocessors.portscan2.preport2ignoreedit = hosts;

    const QStringList section = preprocessorsection(build(config));
    const qsizetype main = section.indexOf(mainline);
    QVERIFY(main >= 0);
    QStringList expected;
    // The "comments" placeholder expands to the five lines actually written. Their first line and
    // "# " prefix are checked, and their wording is otherwise left free.
    for (const QString &line : after) {
        if (line != QLatin1String("comments")) {
            expected << line;
            continue;
        }
        const QString first =
            preprocessor == TPreprocessor::portscan
                ? QStringLiteral(
                      "# Use portscan-ignorehosts to ignore TCP SYN and UDP \"scans\" from")
                : QStringLiteral(
                      "# Use portscan2-ignorehosts to ignore TCP SYN and UDP \"scans\" from");
        // The comments start right after the lines collected so far. For the portscan row with an
        // ignore list, `expected` holds one blank, so they start at main plus two.
        const qsizetype at = main + 1 + expected.size();
        QCOMPARE(section.at(at), first);
        for (qsizetype i = at; i < at + 5; ++i)
            QVERIFY2(section.at(i).startsWith(QLatin1String("# ")), qPrintable(section.at(i)));
        expected << section.mid(at, 5);
    }
    // The unsupported part follows with its own blank line.
    QCOMPARE(section.mid(main + 1), expected + QStringList{QString()});
}

void TestConfigWriter::commentrule()
{
    TSnortConfig config;
    fullmodel(config);
    config.detection.incdetectionoptions = QStringLiteral("search-method ac");
    const QStringList lines = build(config, everyinlineoption());
    // Statements are the line starts that readers act on. These include the indented " {", " }", "
    // type " and " output " lines of a ruletype block, and disabled "#include $RULE_PATH/" rule
    // files.
    const QRegularExpression statement(
        QStringLiteral("^(config |var |preprocessor |output |ruletype |include | [{}]$| type | "
                       "output |#include \\$RULE_PATH/)"));
    for (const QString &line : lines) {
        if (line.isEmpty() || statement.match(line).hasMatch())
            continue;
        QVERIFY2(line.startsWith(u'#'), qPrintable(line));
        // The reader lists "include WORD" at a comment line's end as a disabled rule file.
        const qsizetype include = line.indexOf(QLatin1String("include "), 0, Qt::CaseInsensitive);
        if (include >= 0)
            QVERIFY2(line.mid(include + 8).contains(u' '), qPrintable(line));
    }
}

void TestConfigWriter::outputwalk_data()
{
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QStringList>("expected");
    const QString syslog = QStringLiteral("output alert_syslog: LOG_AUTH LOG_ALERT");
    const QString fast = QStringLiteral("output alert_fast: alert.ids");

    QTest::newRow("empty tree") << Tree([](TOutputTree &) {}) << QStringList{};
    // A ruletype is written as its name line, " {", its type line, each child with one leading
    // space, and " }". Top-level plugins have no indent.
    QTest::newRow("ruletype with a plugin, then a top-level plugin") << Tree([=](TOutputTree &t) {
        t.createruletype(QStringLiteral("redalert"), false);
        t.addplugin(syslog, TOutputKind::syslog, TOutputPosition{0, -1});
        t.addplugin(fast, TOutputKind::file);
    }) << QStringList{QStringLiteral("ruletype redalert"),
                      QStringLiteral(" {"),
                      QStringLiteral(" type alert"),
                      QLatin1Char(' ') + syslog,
                      QStringLiteral(" }"),
                      fast};
    QTest::newRow("plugins in tree order") << Tree([=](TOutputTree &t) {
        t.addplugin(QStringLiteral("output log_tcpdump: x"), TOutputKind::file);
        t.addplugin(fast, TOutputKind::file);
    }) << QStringList{QStringLiteral("output log_tcpdump: x"), fast};
    // A ruletype that is the last top-level item is still closed with " }".
    QTest::newRow("ruletype last is closed")
        << Tree([=](TOutputTree &t) {
               t.addplugin(fast, TOutputKind::file);
               t.createruletype(QStringLiteral("logonly"), true);
           })
        << QStringList{fast, QStringLiteral("ruletype logonly"), QStringLiteral(" {"),
                       QStringLiteral(" type log"), QStringLiteral(" }")};
    QTest::newRow("two ruletypes in a row are closed each") << Tree([=](TOutputTree &t) {
        t.createruletype(QStringLiteral("one"), false);
        t.createruletype(QStringLiteral("two"), true);
    }) << QStringList{QStringLiteral("ruletype one"), QStringLiteral(" {"),
                      QStringLiteral(" type alert"),  QStringLiteral(" }"),
                      QStringLiteral("ruletype two"), QStringLiteral(" {"),
                      QStringLiteral(" type log"),    QStringLiteral(" }")};
    // A ruletype item added directly with no children writes only its text, with no braces.
    QTest::newRow("ruletype without children is its name") << Tree([=](TOutputTree &t) {
        t.appendtoplevel(QStringLiteral("bare"), TOutputKind::ruletype);
        t.addplugin(fast, TOutputKind::file);
    }) << QStringList{QStringLiteral("bare"), fast};
    // After `settext` on child {0, 1}, the plugin is expected before the type line, so the writer
    // must follow the children's current tree order.
    QTest::newRow("children in tree order after an edit")
        << Tree([=](TOutputTree &t) {
               t.createruletype(QStringLiteral("redalert"), false);
               t.addplugin(syslog, TOutputKind::syslog, TOutputPosition{0, -1});
               t.settext({0, 1}, syslog);
           })
        << QStringList{QStringLiteral("ruletype redalert"), QStringLiteral(" {"),
                       QLatin1Char(' ') + syslog, QStringLiteral(" type alert"),
                       QStringLiteral(" }")};
}

void TestConfigWriter::outputwalk()
{
    QFETCH(Tree, tree);
    QFETCH(QStringList, expected);
    TSnortConfig config;
    tree(config.outputtree);
    const QStringList lines = build(config);
    // Step #4 minus one is its opening rule, so minus two must be the blank line that closes the
    // output section.
    QCOMPARE(outputlines(lines), expected);
    QCOMPARE(lines.at(lines.indexOf(step4) - 2), QString());
}

// The classification label is written as typed. Rule files keep list order, absolute paths
// included, and each disabled one is prefixed with '#'.
void TestConfigWriter::rulefilesection()
{
    TSnortConfig config;
    config.ruleclassificationlabel = QStringLiteral("$RULE_PATH/classification.config");
    config.idsrulefilelist = {{QStringLiteral("$RULE_PATH/local.rules"), true},
                              {QStringLiteral("$RULE_PATH/virus.rules"), false},
                              {QStringLiteral("/etc/snort/rules/web.rules"), true}};
    const QStringList lines = build(config);
    QCOMPARE(
        lines.mid(lines.indexOf(classification)),
        (QStringList{classification, QStringLiteral("include $RULE_PATH/classification.config"),
                     QString(), rulefiles, QStringLiteral("include $RULE_PATH/local.rules"),
                     QStringLiteral("#include $RULE_PATH/virus.rules"),
                     QStringLiteral("include /etc/snort/rules/web.rules")}));
}

void TestConfigWriter::saveconfwritesandreloads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("snort.conf"));
    // An existing file with other content must be fully replaced by the save.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an old configuration that must go\r\n");
    old.close();

    TSnortConfig config;
    fullmodel(config);
    QByteArray seen;
    int reloads = 0;
    // The error string starts non-empty, so an empty string afterwards shows that `saveconf`
    // cleared it on success.
    QString error = QStringLiteral("unset");
    // The reload step reads the target file when it runs. The bytes it sees show that the new
    // content is already in place by then.
    const bool saved = saveconf(
        config, {}, path,
        [&] {
            ++reloads;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            seen = file.readAll();
        },
        &error);
    QVERIFY(saved);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(reloads, 1);
    QCOMPARE(seen, buildconf(config, {}));
    // Hidden files are listed too, so any leftover file beside the target would fail the
    // comparison.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("snort.conf")});
}

void TestConfigWriter::saveconfrefuseswhilelocked()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("snort.conf"));
    TSnortConfig config;
    // Locking the output list makes `saveconf` refuse. It must report the wizard message, never
    // reach the reload step and create no file.
    config.setlocked(TEditList::output, true);
    int reloads = 0;
    QString error;
    QVERIFY(!saveconf(
        config, {}, path, [&] { ++reloads; }, &error));
    QCOMPARE(error, QStringLiteral("Output plugins wizard: modify the list first"));
    QCOMPARE(reloads, 0);
    QVERIFY(!QFile::exists(path));
}

void TestConfigWriter::unwritabletarget_data()
{
    // The blocker is created first and must come through the failed save unchanged.
    QTest::addColumn<QString>("blocker"); // what is on disk, relative to the temporary folder
    QTest::addColumn<QString>("target");
    // Writing keep.txt inside creates a folder named snort.conf where the file should go.
    QTest::newRow("a folder of that name")
        << QStringLiteral("snort.conf/keep.txt") << QStringLiteral("snort.conf");
    // "etc" is a plain file, so no file can be created beneath it.
    QTest::newRow("a file where a folder should be")
        << QStringLiteral("etc") << QStringLiteral("etc/snort.conf");
    // The "missing" folder does not exist, and `saveconf` must fail rather than create it.
    QTest::newRow("no such folder")
        << QStringLiteral("keep.txt") << QStringLiteral("missing/snort.conf");
}

void TestConfigWriter::unwritabletarget()
{
    QFETCH(QString, blocker);
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString blockerpath = dir.filePath(blocker);
    // `mkpath` creates the blocker's parent folder. For "etc" and "keep.txt" that parent is the
    // temporary folder itself.
    QVERIFY(QDir().mkpath(QFileInfo(blockerpath).path()));
    QFile file(blockerpath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("kept\r\n");
    file.close();

    TSnortConfig config;
    fullmodel(config);
    const QString path = dir.filePath(target);
    int reloads = 0;
    QString error;
    QVERIFY(!saveconf(
        config, {}, path, [&] { ++reloads; }, &error));
    // The error names the target path.
    QVERIFY2(error.contains(path), qPrintable(error));
    // The reload step is called once even when the write fails, unlike the locked case, which
    // returns before it.
    QCOMPARE(reloads, 1);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept\r\n"));
}

void TestConfigWriter::readonlyfolderkeepsoldfile()
{
    // Permission bits do not restrict the superuser, so the read-only setup below would not block
    // the write.
    if (geteuid() == 0)
        QSKIP("file permissions do not bind root; the other unwritable targets cover this");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("snort.conf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();
    // The file itself is read-only. With no write bit left on the folder, no new entry can be
    // created in it or renamed into it either.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    TSnortConfig config;
    QString error;
    const bool saved = saveconf(
        config, {}, path, [] {}, &error);
    // Write permission is restored before any check. A failing `QVERIFY` returns early, and
    // `QTemporaryDir` must still be able to remove the folder.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!saved);
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old\r\n"));
}

void TestConfigWriter::readsbackwhatitwrote()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("snort.conf"));
    TSnortConfig config;
    fullmodel(config);
    config.detection.incminttl = QStringLiteral("5");
    config.detection.incdetectionoptions = QStringLiteral("search-method ac");
    QStringList messages;
    // Collects information messages from the model. A clean save-and-reload must produce none.
    config.setinformationhandler([&](const QString &text) { messages << text; });

    TInlineSettings settings;
    QString error;
    // A `ReadContext` for the temporary folder and the settings is passed in place of a plain
    // callback. The file is read back into `config` and `settings` after it is written.
    QVERIFY(saveconf(config, settings, path, ReadContext{dir.path(), &settings}, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList written = linesof(file.readAll());
    // Builds again from the model and settings as they stand after the reload. Matching the file
    // shows that reading and writing round-trip.
    const QStringList again = build(config, settings);
    // Comparing line by line reports the first differing line. Comparing sizes afterwards catches
    // extra or missing trailing lines.
    for (qsizetype i = 0; i < std::min(written.size(), again.size()); ++i)
        QCOMPARE(again.at(i), written.at(i));
    QCOMPARE(again.size(), written.size());
}

void TestConfigWriter::largemodeltiming()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TSnortConfig config;
    everydetectionoption(config.detection);
    everypreprocessor(config);
    // `i % 256` repeats address values after 256 entries, while the "NET_" names stay unique, so
    // the count check below still sees 1000 lines.
    for (int i = 0; i < 1000; ++i)
        config.netvarlist.append(
            {QStringLiteral("NET_%1").arg(i),
             QStringLiteral("[10.%1.0.0/16,192.168.%2.0/24]").arg(i % 256).arg(i % 256)});
    // Every third rule file is disabled: indices 0, 3, and so on up to 498, which is 167 of the
    // 500.
    for (int i = 0; i < 500; ++i)
        config.idsrulefilelist.append(
            {QStringLiteral("$RULE_PATH/set%1.rules").arg(i), i % 3 != 0});
    for (int i = 0; i < 10; ++i) {
        // Even indices get a log ruletype and odd ones an alert ruletype. The returned position
        // nests each plugin under its own ruletype.
        const std::optional<TOutputPosition> ruletype =
            config.outputtree.createruletype(QStringLiteral("type%1").arg(i), i % 2 == 0);
        config.outputtree.addplugin(QStringLiteral("output alert_fast: alert%1.ids").arg(i),
                                    TOutputKind::file, ruletype);
    }
    config.ruleclassificationlabel = QStringLiteral("classification.config");
    const QString path = dir.filePath(QStringLiteral("snort.conf"));

    QElapsedTimer timer;
    timer.start();
    QString error;
    const bool saved = saveconf(
        config, everyinlineoption(), path, [] {}, &error);
    // Elapsed time is only reported through `qInfo`. No time limit is asserted, so the row fails
    // only on a failed save or wrong line counts.
    const qint64 elapsed = timer.nsecsElapsed();
    QVERIFY2(saved, qPrintable(error));
    qInfo("saveconf of 1000 variables, every preprocessor and 500 rule files: %.3f ms",
          static_cast<double>(elapsed) / 1e6);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = linesof(file.readAll());
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^var NET_"))).size(), 1000);
    // The optional '#' counts enabled and disabled rule files together, so all 500 must be
    // written.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^#?include \\$RULE_PATH/set"))).size(),
             500);
}

// `QTEST_GUILESS_MAIN` creates a `QCoreApplication` and runs every slot. The moc include is needed
// because the `Q_OBJECT` class is declared in this source file.
QTEST_GUILESS_MAIN(TestConfigWriter)
#include "tst_configwriter.moc"
