/*
 * Tests readconf, which reads a configuration file line by line into a TSnortConfig and, when a
 * pointer is given, a TInlineSettings. Most data-driven slots go through readlines. It writes the
 * given lines to a file in a fresh temporary folder, reads them into a new model, and reduces the
 * result to "field=value" entries that differ from an untouched model, so each row lists only what
 * the file changed. The remaining slots call readconf directly with prepared models. They check
 * that a second read replaces the first, which fields survive a read, the change signal,
 * unreadable paths and the working copy written into the program folder. init runs before every
 * slot and row, so no test sees another's files.
 */
#include "console/snortconf/configreader.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/snortconfigdump.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

// Result of one readlines call; when writing or reading fails, changes holds a single failure text
// instead of differences, so the caller's QCOMPARE fails and shows it.
struct ReadOutcome
{
    QStringList changes; // fields that differ from a fresh model, as "field=value"
    // Texts the reader passed to the configuration's information handler, in arrival order;
    // preprocessorLines compares them exactly, so a notice sent twice fails the row.
    QStringList messages;
};

// Creates or truncates the file and succeeds only when every byte was written, so a short write
// never leaves a test reading half a file.
bool writefile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Joins with CR LF and ends the last line too: {"a","b"} gives "a\r\nb\r\n", and an empty list
// gives a single "\r\n".
QByteArray joinlines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

} // namespace

// Qt test object: each private slot is one test, and a slot with a _data partner runs once per row
// added there, fetching the columns by name.
class TestConfigReader : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every slot and every data row, giving each its own temporary folder and config
    // path.
    void init();

    // Config lines: which keys fill which model or inline field, how the value after the colon is
    // trimmed, and which keys are ignored.
    void configLines_data();
    void configLines();
    void varLines_data();
    void varLines();
    void preprocessorLines_data();
    void preprocessorLines();
    void ruletypeBlocks_data();
    void ruletypeBlocks();
    void outputKinds_data();
    void outputKinds();
    void includeLines_data();
    void includeLines();
    void lineEndingsAndBlanks_data();
    void lineEndingsAndBlanks();

    // The slots from here on call readconf themselves with prepared models, because they check
    // what a read keeps or clears rather than a plain difference.
    void readingReplacesEarlierContent();
    void keepsClassificationAndStatisticsFormat();
    void detectionOptionsFollowTheFile();
    void inlineSettingsOnlyInInlineMode();
    void inlineClearingKeepsFieldsTheFileDoesNotCarry();
    void switchesMarkTheConfigurationChanged();
    void missingFileChangesNothing();
    void workingCopyIsMadeInProgramFolder();
    void workingCopyFailureIsReported();

private:
    // Writes lines to the config file and reads it; classification presets ruleclassificationlabel
    // on both the read and the baseline model.
    ReadOutcome readlines(const QStringList &lines, bool inlinemode,
                          const QString &classification = QString());

    // Held through unique_ptr so init can swap in a new folder; destroying the old QTemporaryDir
    // removes the previous test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Config file each test writes, directly inside the temporary folder beside the program
    // folder.
    QString m_confpath;
    // Handed to readconf as the program folder, where the working copy of the read file is
    // written.
    QString m_programfolder;
};

void TestConfigReader::init()
{
    // The new folder is made first, then assigning it destroys the previous one.
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed QVERIFY in init fails the current test before the slot body runs.
    QVERIFY(m_dir->isValid());
    m_confpath = m_dir->filePath(QStringLiteral("snort.conf"));
    m_programfolder = m_dir->filePath(QStringLiteral("program"));
    // mkpath also succeeds if the folder exists; without the folder readconf cannot write its
    // working copy, as workingCopyFailureIsReported shows.
    QVERIFY(QDir().mkpath(m_programfolder));
}

ReadOutcome TestConfigReader::readlines(const QStringList &lines, bool inlinemode,
                                        const QString &classification)
{
    ReadOutcome outcome;
    // A write failure becomes a change entry naming the path, so the caller's comparison fails
    // visibly instead of comparing two empty lists.
    if (!writefile(m_confpath, joinlines(lines))) {
        outcome.changes.append(QStringLiteral("cannot write ") + m_confpath);
        return outcome;
    }
    // fresh and freshsettings are never read into; they supply the baseline values, so only fields
    // the file altered show up in the difference.
    TSnortConfig fresh;
    // Setting the label on both sides keeps it out of the difference while readconf still sees it
    // when deciding about include lines.
    fresh.ruleclassificationlabel = classification;
    TInlineSettings freshsettings;
    // The mode flag is set on the baseline as well, so switching inline mode on never counts as a
    // change.
    freshsettings.logginginlinecheck = inlinemode;

    TSnortConfig config;
    config.ruleclassificationlabel = classification;
    // The handler captures outcome by reference, so every notice lands in the value readlines
    // returns.
    config.setinformationhandler(
        [&outcome](const QString &text) { outcome.messages.append(text); });
    TInlineSettings settings;
    settings.logginginlinecheck = inlinemode;
    QString error;
    // The context carries the program folder for the working copy and a pointer to settings; other
    // tests pass nullptr when they need no inline settings.
    const ReadConfResult result =
        readconf(m_confpath, config, ReadContext{m_programfolder, &settings}, &error);
    // Any result other than read, missing included, is turned into a failure entry carrying the
    // error text.
    if (result != ReadConfResult::read) {
        outcome.changes.append(QStringLiteral("readconf failed: ") + error);
        return outcome;
    }
    // Model differences come first and inline differences follow, so expected lists that mix both
    // must keep that order; within each part the rows are written in field-name order.
    outcome.changes = dumpdifference(dumpmodel(fresh), dumpmodel(config)) +
                      dumpdifference(dumpinline(freshsettings), dumpinline(settings));
    return outcome;
}

void TestConfigReader::configLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("inlinemode");
    QTest::addColumn<QStringList>("expected");

    // Shorthand for one row: its name, the file lines, whether inline mode is on, and the expected
    // differences.
    const auto row = [](const char *name, const QStringList &lines, bool inlinemode,
                        const QStringList &expected) {
        QTest::newRow(name) << lines << inlinemode << expected;
    };
    // Without the blank after the colon the value keeps its first character.
    row("bpf_file without blank, Windows path", {QStringLiteral("config bpf_file:C:\\f.bpf")}, true,
        {QStringLiteral("filteredit=C:\\f.bpf"), QStringLiteral("filtersetcheck=on")});
    // Both path styles expect the full path after the colon, and bpf_file also turns on the inline
    // flag filtersetcheck.
    row("bpf_file without blank, Linux path", {QStringLiteral("config bpf_file:/etc/snort/f.bpf")},
        true, {QStringLiteral("filteredit=/etc/snort/f.bpf"), QStringLiteral("filtersetcheck=on")});
    // With the usual single blank after the colon the blank is dropped and the value is the same
    // as without it.
    row("bpf_file as written", {QStringLiteral("config bpf_file: /etc/snort/f.bpf")}, true,
        {QStringLiteral("filteredit=/etc/snort/f.bpf"), QStringLiteral("filtersetcheck=on")});
    // With inline mode off the same line changes nothing, because bpf_file only fills inline
    // settings.
    row("bpf_file outside inline mode", {QStringLiteral("config bpf_file: /etc/snort/f.bpf")},
        false, {});
    // min_ttl fills a detection field of the model, so it is read with inline mode off.
    row("min_ttl", {QStringLiteral("config min_ttl: 5")}, false, {QStringLiteral("incminttl=5")});
    // A run of blanks after the colon is trimmed as a whole, still giving "5".
    row("min_ttl with two blanks", {QStringLiteral("config min_ttl:  5")}, false,
        {QStringLiteral("incminttl=5")});
    // Inline mode on here shows min_ttl is read in that mode too, and the value right after the
    // colon keeps its first character.
    row("min_ttl without blank", {QStringLiteral("config min_ttl:7")}, true,
        {QStringLiteral("incminttl=7")});
    // The value is stored as text with no number check, so "abc" comes through unchanged.
    row("min_ttl kept as text", {QStringLiteral("config min_ttl: abc")}, false,
        {QStringLiteral("incminttl=abc")});
    // The keyword and the key match in any case; each of the six disable keys sets its own flag,
    // listed by field name rather than by line.
    row("disable keys in any case",
        {QStringLiteral("CONFIG Disable_Decode_Alerts"),
         QStringLiteral("config disable_tcpopt_experimental_alerts"),
         QStringLiteral("config disable_tcpopt_obsolete_alerts"),
         QStringLiteral("config disable_ttcp_alerts"),
         QStringLiteral("config disable_tcpopt_alerts"),
         QStringLiteral("config disable_ipopt_alerts")},
        false,
        {QStringLiteral("incdecodephase=on"), QStringLiteral("incexperimentaltcpopt=on"),
         QStringLiteral("incipoptvalid=on"), QStringLiteral("inctcpoptions=on"),
         QStringLiteral("inctcpoptobselete=on"), QStringLiteral("inctcpoptvalid=on")});
    // detection keeps the whole text after the colon, inner blank included.
    row("detection", {QStringLiteral("config detection: search-method ac")}, false,
        {QStringLiteral("incdetectionoptions=search-method ac")});
    // Extra blanks after config and before the colon are tolerated.
    row("key with blanks before colon", {QStringLiteral("config  min_ttl : 3")}, false,
        {QStringLiteral("incminttl=3")});
    // Twelve keys without values, each setting one inline checkbox.
    row("inline switches",
        {QStringLiteral("config order"), QStringLiteral("config decode_arp"),
         QStringLiteral("config dump_chars_only"), QStringLiteral("config dump_payload"),
         QStringLiteral("config decode_data_link"),
         QStringLiteral("config alert_with_interface_name"), QStringLiteral("config nolog"),
         QStringLiteral("config obfuscate"), QStringLiteral("config utc"),
         QStringLiteral("config dump_payload_verbose"), QStringLiteral("config show_year"),
         QStringLiteral("config stateful")},
        true,
        {QStringLiteral("hideipcheck=on"), QStringLiteral("inc2ndlayercheck=on"),
         QStringLiteral("incapplayercheck=on"), QStringLiteral("incarpcheck=on"),
         QStringLiteral("incinterfacecheck=on"), QStringLiteral("incpacketrawcheck=on"),
         QStringLiteral("incpayloadcheck=on"), QStringLiteral("incstreamcheck=on"),
         QStringLiteral("incutcstampcheck=on"), QStringLiteral("incyearcheck=on"),
         QStringLiteral("loggingcheck=on"), QStringLiteral("testingordercheck=on")});
    // With inline mode off these switches leave the inline settings as they were, so nothing
    // differs.
    row("inline switches outside inline mode",
        {QStringLiteral("config order"), QStringLiteral("config nolog"),
         QStringLiteral("config utc")},
        false, {});
    // Each key fills an inline text field with the text after the colon.
    row("reference_net and interface",
        {QStringLiteral("config reference_net: 10.1.0.0/16"),
         QStringLiteral("config interface: eth1")},
        true, {QStringLiteral("interfaceedit=eth1"), QStringLiteral("ipedit=10.1.0.0/16")});
    row("snaplen", {QStringLiteral("config snaplen: 1514")}, true,
        {QStringLiteral("snaplenedit=1514")});
    // checksum_mode turns on incchecksumcheckbox whenever the key appears and sets checksummode
    // only for a value it recognises.
    row("checksum_mode noicmp", {QStringLiteral("config checksum_mode: noicmp")}, true,
        {QStringLiteral("checksummode=noicmp"), QStringLiteral("incchecksumcheckbox=on")});
    row("checksum_mode none", {QStringLiteral("config checksum_mode: none")}, true,
        {QStringLiteral("checksummode=none"), QStringLiteral("incchecksumcheckbox=on")});
    // The row expects upper-case NOTCP to leave checksummode unchanged, so values here are matched
    // with their case while keys are not.
    row("checksum_mode compared exactly", {QStringLiteral("config checksum_mode: NOTCP")}, true,
        {QStringLiteral("incchecksumcheckbox=on")});
    // A bare key with no colon still turns the checkbox on.
    row("checksum_mode without value", {QStringLiteral("config checksum_mode")}, true,
        {QStringLiteral("incchecksumcheckbox=on")});
    // Unmapped keys, a config with no key, and one with only a colon change nothing and send no
    // notice, even in inline mode.
    row("ignored keys",
        {QStringLiteral("config logdir: /var/log/snort"), QStringLiteral("config"),
         QStringLiteral("config:"), QStringLiteral("config classification: misc-activity,Misc,3"),
         QStringLiteral("config reference: bugtraq http://www.securityfocus.com/bid/")},
        true, {});
    // A line whose text holds "output" is no output plugin unless it begins with it.
    row("logdir naming an output folder", {QStringLiteral("config logdir: /var/snort/output")},
        true, {});
}

// Every config row also expects no notices, so none of these lines may trigger the activation
// messages of preprocessorLines.
void TestConfigReader::configLines()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, inlinemode);
    QFETCH(QStringList, expected);
    const ReadOutcome outcome = readlines(lines, inlinemode);
    QCOMPARE(outcome.changes, expected);
    QVERIFY(outcome.messages.isEmpty());
}

void TestConfigReader::varLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    // Each var adds one variable stored as name|value and a $name choice for the portscan host
    // list.
    QTest::newRow("home net") << QStringList{QStringLiteral("var HOME_NET 10.0.0.0/8")}
                              << QStringList{QStringLiteral("pscanhostchoices[0]=$HOME_NET"),
                                             QStringLiteral("var[0]=HOME_NET|10.0.0.0/8")};
    // Values are kept as written, brackets and leading ! included; nothing is expanded.
    QTest::newRow("list and negation")
        << QStringList{QStringLiteral("var DNS_SERVERS [10.0.0.1,10.0.0.2]"),
                       QStringLiteral("var EXTERNAL_NET !$HOME_NET")}
        << QStringList{QStringLiteral("pscanhostchoices[0]=$DNS_SERVERS"),
                       QStringLiteral("pscanhostchoices[1]=$EXTERNAL_NET"),
                       QStringLiteral("var[0]=DNS_SERVERS|[10.0.0.1,10.0.0.2]"),
                       QStringLiteral("var[1]=EXTERNAL_NET|!$HOME_NET")};
    // The keyword matches in any case, and the value keeps its inner double blank.
    QTest::newRow("value kept with inner blanks")
        << QStringList{QStringLiteral("VAR http_ports 80  8080")}
        << QStringList{QStringLiteral("pscanhostchoices[0]=$http_ports"),
                       QStringLiteral("var[0]=http_ports|80  8080")};
    // A name with no value still adds both entries, with an empty value after the bar.
    QTest::newRow("name without value") << QStringList{QStringLiteral("var ALONE")}
                                        << QStringList{QStringLiteral("pscanhostchoices[0]=$ALONE"),
                                                       QStringLiteral("var[0]=ALONE|")};
    // Worked example: lines c, B, a, B give choices $a, $B, $B, $c, sorted ignoring case with the
    // duplicate kept, while the variables stay in file order c, B, a, B.
    QTest::newRow("choices sorted without regard to case, variables in file order")
        << QStringList{QStringLiteral("var c 3"), QStringLiteral("var B 2"),
                       QStringLiteral("var a 1"), QStringLiteral("var B 4")}
        << QStringList{QStringLiteral("pscanhostchoices[0]=$a"),
                       QStringLiteral("pscanhostchoices[1]=$B"),
                       QStringLiteral("pscanhostchoices[2]=$B"),
                       QStringLiteral("pscanhostchoices[3]=$c"),
                       QStringLiteral("var[0]=c|3"),
                       QStringLiteral("var[1]=B|2"),
                       QStringLiteral("var[2]=a|1"),
                       QStringLiteral("var[3]=B|4")};
    // A hash before var disables the line completely.
    QTest::newRow("commented variable")
        << QStringList{QStringLiteral("#var HOME_NET any")} << QStringList{};
}

// Inline mode is off because variables only live in the model.
void TestConfigReader::varLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(readlines(lines, false).changes, expected);
}

void TestConfigReader::preprocessorLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");

    // The activation notices the reader sends through the information handler; rows compare their
    // full text.
    const QString stream4message = QStringLiteral(
        "Stream4 preprocessor was activated, because Stream4_reassemble needs Stream4");
    const QString portscanmessage = QStringLiteral(
        "Portscan preprocessor was activated, because portscan-ignorehosts needs it");
    const QString portscan2message = QStringLiteral(
        "Portscan2 preprocessor was activated, because portscan-2ignorehosts needs it");
    const QString conversationmessage =
        QStringLiteral("\"Conversation\" preprocessor was enabled (Protocol preprocessors, "
                       "required for portscan2)");
    // messages defaults to empty, so a row that omits it also checks that no notice was sent.
    const auto row = [](const char *name, const QStringList &lines, const QStringList &expected,
                        const QStringList &messages = {}) {
        QTest::newRow(name) << lines << expected << messages;
    };

    // A preprocessor line without options only turns on its enable flag.
    row("frag2 alone", {QStringLiteral("preprocessor frag2")},
        {QStringLiteral("predefragcheck=on")});
    // Options after the colon are split at commas; each known option fills its own field and
    // detect_state_problems is a flag.
    row("frag2 with commas",
        {QStringLiteral("preprocessor frag2: timeout 60, memcap 4194304, detect_state_problems, "
                        "min_ttl 1, ttl_limit 5")},
        {QStringLiteral("frag2memcapedit=4194304"), QStringLiteral("frag2minttledit=1"),
         QStringLiteral("frag2statecheck=on"), QStringLiteral("frag2timeoutedit=60"),
         QStringLiteral("frag2ttllimitedit=5"), QStringLiteral("predefragcheck=on")});
    // The keyword and the preprocessor name match in any case.
    row("frag2 name in upper case", {QStringLiteral("PREPROCESSOR FRAG2: timeout 5")},
        {QStringLiteral("frag2timeoutedit=5"), QStringLiteral("predefragcheck=on")});
    // Worked example: 0060 is read as 60 and -1 stays -1, while 4M and a ttl_limit with no number
    // leave no difference.
    row("frag2 numbers in decimal, junk emptied",
        {QStringLiteral("preprocessor frag2: timeout 0060, memcap 4M, min_ttl -1, ttl_limit")},
        {QStringLiteral("frag2minttledit=-1"), QStringLiteral("frag2timeoutedit=60"),
         QStringLiteral("predefragcheck=on")});
    // Runs of blanks between words count as one separator.
    row("frag2 with runs of blanks", {QStringLiteral("preprocessor frag2:   timeout   60")},
        {QStringLiteral("frag2timeoutedit=60"), QStringLiteral("predefragcheck=on")});
    // keepstats takes an optional format word; binary selects s4binary.
    row("stream4 as written",
        {QStringLiteral("preprocessor stream4: detect_scans, keepstats binary, timeout 30")},
        {QStringLiteral("prestream4check=on"), QStringLiteral("s4detectcheck=on"),
         QStringLiteral("s4format=s4binary"), QStringLiteral("s4keepcheck=on"),
         QStringLiteral("s4timeoutedit=30")});
    // Each of the ten options gives one field, plus the enable flag, eleven entries in all;
    // keepstats machine shows no s4format difference.
    row("stream4 every option",
        {QStringLiteral("preprocessor stream4: detect_scans, detect_state_problems, "
                        "disable_evasion_alerts, keepstats machine, noinspect, timeout 30, memcap "
                        "8192000, min_ttl 1, ttl_limit 5, log_flushed_streams")},
        {QStringLiteral("prestream4check=on"), QStringLiteral("s4detectcheck=on"),
         QStringLiteral("s4flush=on"), QStringLiteral("s4keepcheck=on"),
         QStringLiteral("s4memcapedit=8192000"), QStringLiteral("s4minttledit=1"),
         QStringLiteral("s4noevasioncheck=on"), QStringLiteral("s4nostatefullcheck=on"),
         QStringLiteral("s4statecheck=on"), QStringLiteral("s4timeoutedit=30"),
         QStringLiteral("s4ttllimitedit=5")});
    // A timeout that is not a number leaves its field unchanged.
    row("stream4 timeout junk", {QStringLiteral("preprocessor stream4: timeout abc")},
        {QStringLiteral("prestream4check=on")});
    // A format word only counts as the argument of keepstats; binary standing alone before it is
    // ignored.
    row("stream4 format only after keepstats",
        {QStringLiteral("preprocessor stream4: binary, keepstats")},
        {QStringLiteral("prestream4check=on"), QStringLiteral("s4keepcheck=on")});
    // stream4_reassemble enables stream4 when it was not on and sends one notice; without options
    // it expects s4clientcheck.
    row("stream4_reassemble without stream4", {QStringLiteral("preprocessor stream4_reassemble")},
        {QStringLiteral("prestream4check=on"), QStringLiteral("prestream4recheck=on"),
         QStringLiteral("s4clientcheck=on")},
        {stream4message});
    // Two lines that both need stream4 still yield one notice per read, and the second line adds
    // its port to the first line's server flag.
    row("stream4_reassemble twice without stream4: one message",
        {QStringLiteral("preprocessor stream4_reassemble: serveronly"),
         QStringLiteral("preprocessor stream4_reassemble: ports 21")},
        {QStringLiteral("prestream4check=on"), QStringLiteral("prestream4recheck=on"),
         QStringLiteral("s4portedit=21"), QStringLiteral("s4servercheck=on")},
        {stream4message});
    // After an explicit stream4 line no notice is sent; both sets the client and the server flag.
    row("stream4_reassemble after stream4",
        {QStringLiteral("preprocessor stream4"),
         QStringLiteral("preprocessor stream4_reassemble: both, noalerts, ports 21 23 80")},
        {QStringLiteral("prestream4check=on"), QStringLiteral("prestream4recheck=on"),
         QStringLiteral("s4clientcheck=on"), QStringLiteral("s4noalertscheck=on"),
         QStringLiteral("s4portedit=21 23 80"), QStringLiteral("s4servercheck=on")});
    // The ports option takes every word up to the next comma.
    row("stream4_reassemble port list ends at a comma",
        {QStringLiteral("preprocessor stream4"),
         QStringLiteral("preprocessor stream4_reassemble: ports 21 23 80, noalerts")},
        {QStringLiteral("prestream4check=on"), QStringLiteral("prestream4recheck=on"),
         QStringLiteral("s4noalertscheck=on"), QStringLiteral("s4portedit=21 23 80")});
    // Worked example: the first line sets timeout 10, memcap 20 and min_ttl 3; the second stream4
    // line empties timeout and memcap, so only min_ttl 3 remains beside detect_scans.
    row("stream4 timeout and memcap emptied by a later stream4 line",
        {QStringLiteral("preprocessor stream4: timeout 10, memcap 20, min_ttl 3"),
         QStringLiteral("preprocessor stream4: detect_scans")},
        {QStringLiteral("prestream4check=on"), QStringLiteral("s4detectcheck=on"),
         QStringLiteral("s4minttledit=3")});
    // With no port words http_decode expects port 80.
    row("http_decode default port", {QStringLiteral("preprocessor http_decode: unicode")},
        {QStringLiteral("httpportedit=80"), QStringLiteral("httpunicheck=on"),
         QStringLiteral("prehttpcheck=on")});
    // Number words collect into the port field and option words set flags, all split at blanks.
    row("http_decode ports and options",
        {QStringLiteral("preprocessor http_decode: 80 8080 iis_alt_unicode double_encode "
                        "iis_flip_slash full_whitespace")},
        {QStringLiteral("httpdoublecheck=on"), QStringLiteral("httpiisucheck=on"),
         QStringLiteral("httpportedit=80 8080"), QStringLiteral("httpslashcheck=on"),
         QStringLiteral("httpwhitecheck=on"), QStringLiteral("prehttpcheck=on")});
    // Words are split at blanks only, so "unicode," keeps its comma, is not recognised as the
    // option and lands in the port text.
    row("http_decode words used as they are",
        {QStringLiteral("preprocessor http_decode: 80, unicode,")},
        {QStringLiteral("httpportedit=80, unicode,"), QStringLiteral("prehttpcheck=on")});
    // Without options rpc_decode expects port 111.
    row("rpc_decode without options", {QStringLiteral("preprocessor rpc_decode")},
        {QStringLiteral("prerpccheck=on"), QStringLiteral("rpcportedit=111")});
    // Each no_alert option sets its own flag, and the numbers form the port list.
    row("rpc_decode ports and options",
        {QStringLiteral("preprocessor rpc_decode: 111 32771 alert_fragments "
                        "no_alert_multiple_requests no_alert_large_fragments no_alert_incomplete")},
        {QStringLiteral("prerpccheck=on"), QStringLiteral("rpcalertfrag=on"),
         QStringLiteral("rpcnofragsize=on"), QStringLiteral("rpcnomultiple=on"),
         QStringLiteral("rpcnosinglesize=on"), QStringLiteral("rpcportedit=111 32771")});
    // -nobrute sets the brute-force flag and the number becomes the key.
    row("bo", {QStringLiteral("preprocessor bo: -nobrute 31337")},
        {QStringLiteral("bobruteforcecheck=on"), QStringLiteral("bokeyedit=31337"),
         QStringLiteral("prebodetectcheck=on")});
    // Worked example: with 1 and 2 the later word overwrites the key, leaving 2.
    row("bo last key wins", {QStringLiteral("preprocessor bo: 1 2")},
        {QStringLiteral("bokeyedit=2"), QStringLiteral("prebodetectcheck=on")});
    // Each of these names only sets its enable flag.
    row("switches without options",
        {QStringLiteral("preprocessor telnet_decode"), QStringLiteral("preprocessor asn1_decode"),
         QStringLiteral("preprocessor fnord")},
        {QStringLiteral("preasncheck=on"), QStringLiteral("prefnordcheck=on"),
         QStringLiteral("pretelnetcheck=on")});
    // portscan reads words by position: network, count, timeout, log file; a fifth word is dropped
    // and the network also becomes a host choice.
    row("portscan by position",
        {QStringLiteral("preprocessor portscan: 10.0.0.0/8 6 5 /var/log/snort/ps.log extra")},
        {QStringLiteral("preportscancheck=on"), QStringLiteral("pscancountedit=6"),
         QStringLiteral("pscanhostchoices[0]=10.0.0.0/8"),
         QStringLiteral("pscanhostlist=10.0.0.0/8"),
         QStringLiteral("pscanlogfileedit=/var/log/snort/ps.log"),
         QStringLiteral("pscantimeoutedit=5")});
    // Missing positions take count 4, timeout 3 and log file portscan.log.
    row("portscan defaults", {QStringLiteral("preprocessor portscan: $HOME_NET")},
        {QStringLiteral("preportscancheck=on"), QStringLiteral("pscancountedit=4"),
         QStringLiteral("pscanhostchoices[0]=$HOME_NET"), QStringLiteral("pscanhostlist=$HOME_NET"),
         QStringLiteral("pscanlogfileedit=portscan.log"), QStringLiteral("pscantimeoutedit=3")});
    // ignorehosts with no portscan line before it enables portscan and sends a notice.
    row("portscan-ignorehosts without portscan",
        {QStringLiteral("preprocessor portscan-ignorehosts: 10.0.0.53 10.0.0.54")},
        {QStringLiteral("preportscancheck=on"),
         QStringLiteral("pscanignoreedit=10.0.0.53 10.0.0.54")},
        {portscanmessage});
    // After a portscan line ignorehosts sends no notice.
    row("portscan-ignorehosts after portscan",
        {QStringLiteral("preprocessor portscan: $HOME_NET 4 3 portscan.log"),
         QStringLiteral("preprocessor portscan-ignorehosts: 10.0.0.53")},
        {QStringLiteral("preportscancheck=on"), QStringLiteral("pscancountedit=4"),
         QStringLiteral("pscanhostchoices[0]=$HOME_NET"), QStringLiteral("pscanhostlist=$HOME_NET"),
         QStringLiteral("pscanignoreedit=10.0.0.53"),
         QStringLiteral("pscanlogfileedit=portscan.log"), QStringLiteral("pscantimeoutedit=3")});
    // The -Unicast option matches in any case.
    row("arpspoof unicast in any case", {QStringLiteral("preprocessor arpspoof: -Unicast")},
        {QStringLiteral("arpunicheck=on"), QStringLiteral("prearpcheck=on")});
    row("arpspoof hosts sorted, equal entries kept",
        {QStringLiteral("preprocessor arpspoof_detect_host: 10.0.0.9 00:01:02:03:04:09"),
         QStringLiteral("preprocessor arpspoof_detect_host: 10.0.0.1 00:01:02:03:04:05"),
         QStringLiteral("preprocessor arpspoof_detect_host: 10.0.0.1 00:01:02:03:04:05"),
         QStringLiteral("preprocessor arpspoof_detect_host:")},
        {QStringLiteral("arphostlist[0]=10.0.0.1 00:01:02:03:04:05"),
         QStringLiteral("arphostlist[1]=10.0.0.1 00:01:02:03:04:05"),
         QStringLiteral("arphostlist[2]=10.0.0.9 00:01:02:03:04:09"),
         QStringLiteral("prearpcheck=on")});
    // allowed_ip_protocols takes the blank-separated words up to the comma.
    row("conversation allowed protocols",
        {QStringLiteral("preprocessor conversation: allowed_ip_protocols 1 6 17, timeout 60")},
        {QStringLiteral("preconvallowededit=1 6 17"), QStringLiteral("preconversationcheck=on"),
         QStringLiteral("preconvtimeoutedit=60")});
    row("conversation as written",
        {QStringLiteral("preprocessor conversation: allowed_ip_protocols all, timeout 120, "
                        "max_conversations 3000, alert_odd_protocols")},
        {QStringLiteral("preconvalertcheck=on"), QStringLiteral("preconvallowededit=all"),
         QStringLiteral("preconversationcheck=on"), QStringLiteral("preconvmaxconvedit=3000"),
         QStringLiteral("preconvtimeoutedit=120")});
    // Split at blanks, "alert_odd_protocols," keeps its comma and is not recognised, and x1 is no
    // number, so only the enable flag changes.
    row("conversation words keep their commas",
        {QStringLiteral("preprocessor conversation: alert_odd_protocols, timeout x1")},
        {QStringLiteral("preconversationcheck=on")});
    // With conversation already on, each portscan2 option fills its field and log keeps the path.
    row("portscan2 with conversation",
        {QStringLiteral("preprocessor conversation"),
         QStringLiteral("preprocessor portscan2: scanners_max 3200, targets_max 5000, target_limit "
                        "5, port_limit 20, timeout 60, log /var/log/snort/scan.log")},
        {QStringLiteral("preconversationcheck=on"),
         QStringLiteral("preport2folderedit=/var/log/snort/scan.log"),
         QStringLiteral("preport2portlimitedit=20"), QStringLiteral("preport2scanedit=3200"),
         QStringLiteral("preport2targetlimitedit=5"), QStringLiteral("preport2targetmaxedit=5000"),
         QStringLiteral("preport2timeoutedit=60"), QStringLiteral("preportscan2check=on")});
    // Without conversation, portscan2 enables it and sends the conversation notice; timeout 9x is
    // no number and is dropped.
    row("portscan2 without conversation", {QStringLiteral("preprocessor portscan2: timeout 9x")},
        {QStringLiteral("preconversationcheck=on"), QStringLiteral("preportscan2check=on")},
        {conversationmessage});
    // portscan2-ignorehosts with no portscan2 line enables portscan2 and sends its own notice.
    row("portscan2-ignorehosts without portscan2",
        {QStringLiteral("preprocessor conversation"),
         QStringLiteral("preprocessor portscan2-ignorehosts: 10.0.0.1 10.0.0.2")},
        {QStringLiteral("preconversationcheck=on"),
         QStringLiteral("preport2ignoreedit=10.0.0.1 10.0.0.2"),
         QStringLiteral("preportscan2check=on")},
        {portscan2message});
    // Unknown names, and a known name with a blank before the colon, are kept as whole lines in
    // file order.
    row("unsupported preprocessors kept verbatim",
        {QStringLiteral("preprocessor sfportscan: proto { all }"),
         QStringLiteral("preprocessor flow: stats_interval 0 hash 2"),
         QStringLiteral("preprocessor frag2 : timeout 5")},
        {QStringLiteral("preunsupported[0]=preprocessor sfportscan: proto { all }"),
         QStringLiteral("preunsupported[1]=preprocessor flow: stats_interval 0 hash 2"),
         QStringLiteral("preunsupported[2]=preprocessor frag2 : timeout 5")});
    // A commented preprocessor line is not read.
    row("commented preprocessor", {QStringLiteral("# preprocessor frag2")}, {});
}

// Inline mode is off; the changes and the exact list of notices are both compared.
void TestConfigReader::preprocessorLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);
    const ReadOutcome outcome = readlines(lines, false);
    QCOMPARE(outcome.changes, expected);
    QCOMPARE(outcome.messages, messages);
}

void TestConfigReader::ruletypeBlocks_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    // A ruletype block becomes one output entry with its lines as sub-entries, and a later
    // top-level plugin line follows as the next entry; each leading number is compared as given.
    QTest::newRow("as written")
        << QStringList{QStringLiteral("ruletype redalert"),
                       QStringLiteral(" {"),
                       QStringLiteral(" type alert"),
                       QStringLiteral(" output alert_syslog: LOG_AUTH LOG_ALERT"),
                       QStringLiteral(" }"),
                       QStringLiteral("output alert_fast: alert.ids")}
        << QStringList{QStringLiteral("output[0]=7 redalert"),
                       QStringLiteral("output[0][0]=8 type alert"),
                       QStringLiteral("output[0][1]=2 output alert_syslog: LOG_AUTH LOG_ALERT"),
                       QStringLiteral("output[1]=1 output alert_fast: alert.ids")};
    // The type line is moved before the plugins and lower-cased, and ruletype and type match in
    // any case.
    QTest::newRow("type line after the plugins goes first")
        << QStringList{QStringLiteral("RuleType logonly"), QStringLiteral("{"),
                       QStringLiteral("  output log_tcpdump: t.log"), QStringLiteral("  TYPE LOG"),
                       QStringLiteral("}")}
        << QStringList{QStringLiteral("output[0]=7 logonly"),
                       QStringLiteral("output[0][0]=8 type log"),
                       QStringLiteral("output[0][1]=1 output log_tcpdump: t.log")};
    // Block names that begin with alert or log are still names, not types.
    QTest::newRow("ruletype named like a type")
        << QStringList{QStringLiteral("ruletype alertall"), QStringLiteral("{"),
                       QStringLiteral("type alert"),        QStringLiteral("}"),
                       QStringLiteral("ruletype logall"),   QStringLiteral("{"),
                       QStringLiteral("type log"),          QStringLiteral("}")}
        << QStringList{
               QStringLiteral("output[0]=7 alertall"), QStringLiteral("output[0][0]=8 type alert"),
               QStringLiteral("output[1]=7 logall"), QStringLiteral("output[1][0]=8 type log")};
    // Inside a block, commented lines are skipped, "# }" included, so the block does not end
    // early; only one type entry results.
    QTest::newRow("commented lines inside a block")
        << QStringList{QStringLiteral("ruletype r"),
                       QStringLiteral("{"),
                       QStringLiteral("# type log"),
                       QStringLiteral("type alert # the type"),
                       QStringLiteral("type alert"),
                       QStringLiteral("# }"),
                       QStringLiteral("output alert_fast: a"),
                       QStringLiteral("}")}
        << QStringList{QStringLiteral("output[0]=7 r"), QStringLiteral("output[0][0]=8 type alert"),
                       QStringLiteral("output[0][1]=1 output alert_fast: a")};
    // Type lines before the ruletype or after its closing brace are ignored, and an empty block
    // still yields its entry.
    QTest::newRow("type lines outside a block are ignored")
        << QStringList{QStringLiteral("type alert"), QStringLiteral("ruletype r"),
                       QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("type log")}
        << QStringList{QStringLiteral("output[0]=7 r")};
    // A ruletype without a name starts no block, so the type line is ignored and the plugin line
    // stands alone.
    QTest::newRow("ruletype without name")
        << QStringList{QStringLiteral("ruletype"), QStringLiteral("type alert"),
                       QStringLiteral("output alert_fast: a")}
        << QStringList{QStringLiteral("output[0]=1 output alert_fast: a")};
    // Sub-entries are numbered from 0 again in each block.
    QTest::newRow("two blocks")
        << QStringList{QStringLiteral("ruletype a"),
                       QStringLiteral("{"),
                       QStringLiteral("type alert"),
                       QStringLiteral("output alert_fast: a"),
                       QStringLiteral("}"),
                       QStringLiteral("ruletype b"),
                       QStringLiteral("{"),
                       QStringLiteral("type log"),
                       QStringLiteral("output database: log, mysql"),
                       QStringLiteral("}")}
        << QStringList{QStringLiteral("output[0]=7 a"),
                       QStringLiteral("output[0][0]=8 type alert"),
                       QStringLiteral("output[0][1]=1 output alert_fast: a"),
                       QStringLiteral("output[1]=7 b"),
                       QStringLiteral("output[1][0]=8 type log"),
                       QStringLiteral("output[1][1]=3 output database: log, mysql")};
}

void TestConfigReader::ruletypeBlocks()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(readlines(lines, false).changes, expected);
}

void TestConfigReader::outputKinds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");

    // Each row expects one output entry: the line as written, preceded by the given number.
    const auto row = [](const char *kind, const char *line) {
        const QString text = QLatin1String(line);
        // The line itself serves as the row name.
        QTest::newRow(line)
            << text
            << QStringList{QStringLiteral("output[0]=%1 %2").arg(QLatin1String(kind), text)};
    };
    // Plugin lines that share a number are expected to give the same one.
    row("1", "output alert_full: alert.full");
    row("1", "output alert_fast: alert.ids");
    row("1", "output log_tcpdump: snort.log");
    row("1", "output log_unified: filename snort.log, limit 128");
    row("1", "output alert_unified: filename snort.alert, limit 128");
    row("2", "output alert_syslog: LOG_AUTH LOG_ALERT");
    row("3", "output database: log, mysql, user=snort dbname=snort host=localhost");
    row("4", "output xml: log, file=/var/log/snort/snort.xml");
    row("5", "output trap_snmp: alert, 7, trap -v 2c -p 162 myhost mycommunity");
    row("6", "output csv: /var/log/snort/alert.csv default");
    // A plugin name with no colon or argument is still recognised.
    row("0", "output log_null");
    // Keyword and plugin name match in any case, and the entry keeps the line's own case.
    row("1", "OUTPUT ALERT_FAST: x");
    // The first plugin name in the list decides.
    row("1", "output csv: /var/log/alert_fast.csv default");
    // A commented output line is not read.
    QTest::newRow("commented") << QStringLiteral("#output alert_fast: x") << QStringList{};
    // A trailing comment makes the whole line be dropped rather than trimmed.
    QTest::newRow("comment after the line")
        << QStringLiteral("output alert_fast: x # note") << QStringList{};
    // Only lines that begin with the output keyword are plugins, so this is read as a variable.
    QTest::newRow("word inside another line")
        << QStringLiteral("var OUTPUT_DIR /var/output")
        << QStringList{QStringLiteral("pscanhostchoices[0]=$OUTPUT_DIR"),
                       QStringLiteral("var[0]=OUTPUT_DIR|/var/output")};
}

void TestConfigReader::outputKinds()
{
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    QCOMPARE(readlines({line}, false).changes, expected);
}

void TestConfigReader::includeLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("classification");
    QTest::addColumn<QStringList>("expected");

    // Every row but the last presets this label, so an include naming it can be left out of the
    // rule files.
    const QString classification = QStringLiteral("$RULE_PATH/classification.config");
    const auto row = [&classification](const char *name, const QStringList &lines,
                                       const QStringList &expected) {
        QTest::newRow(name) << lines << classification << expected;
    };
    // include adds an enabled rule file, keeping the path as written.
    row("enabled", {QStringLiteral("include $RULE_PATH/local.rules")},
        {QStringLiteral("idsrulefilelist[0]=on $RULE_PATH/local.rules")});
    // A hash right before include keeps the file in the list, turned off.
    row("disabled", {QStringLiteral("#include $RULE_PATH/virus.rules")},
        {QStringLiteral("idsrulefilelist[0]=off $RULE_PATH/virus.rules")});
    // Blanks between the hash and include are allowed.
    row("disabled with blanks after the hash", {QStringLiteral("#   include $RULE_PATH/web.rules")},
        {QStringLiteral("idsrulefilelist[0]=off $RULE_PATH/web.rules")});
    // Text after include that holds a blank is not taken as a path, whether it is a comment, a
    // blank in the name or a second leading blank.
    row("comment after the path", {QStringLiteral("include local.rules # my rules")}, {});
    row("blank in the path", {QStringLiteral("include my rules.rules")}, {});
    row("two blanks before the path", {QStringLiteral("include  local.rules")}, {});
    // The same rule keeps a commented sentence that starts with include from being read as a
    // disabled file.
    row("comment sentence", {QStringLiteral("# include the following files")}, {});
    row("upper case", {QStringLiteral("INCLUDE local.rules")},
        {QStringLiteral("idsrulefilelist[0]=on local.rules")});
    // include with nothing after it adds nothing, enabled or not.
    row("bare include", {QStringLiteral("include"), QStringLiteral("#include")}, {});
    // The file matching the preset label is not listed as a rule file.
    row("classification file", {QStringLiteral("include $RULE_PATH/classification.config")}, {});
    // Worked example: lower-case $rule_path does not equal the preset label, so the line is listed
    // as an ordinary rule file.
    row("classification compared exactly",
        {QStringLiteral("include $rule_path/classification.config")},
        {QStringLiteral("idsrulefilelist[0]=on $rule_path/classification.config")});
    // A rule file named output is still an include, not an output line.
    row("rule file named output", {QStringLiteral("include $RULE_PATH/output.rules")},
        {QStringLiteral("idsrulefilelist[0]=on $RULE_PATH/output.rules")});
    // Enabled and disabled entries stay in file order.
    row("order of the file",
        {QStringLiteral("include b.rules"), QStringLiteral("#include a.rules"),
         QStringLiteral("include c.rules")},
        {QStringLiteral("idsrulefilelist[0]=on b.rules"),
         QStringLiteral("idsrulefilelist[1]=off a.rules"),
         QStringLiteral("idsrulefilelist[2]=on c.rules")});
    // With no label preset, an include with a trailing blank and no path still adds nothing, and a
    // normal include is still listed.
    QTest::newRow("empty classification path")
        << QStringList{QStringLiteral("include "), QStringLiteral("include x.rules")} << QString()
        << QStringList{QStringLiteral("idsrulefilelist[0]=on x.rules")};
}

void TestConfigReader::includeLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, classification);
    QFETCH(QStringList, expected);
    QCOMPARE(readlines(lines, false, classification).changes, expected);
}

void TestConfigReader::lineEndingsAndBlanks_data()
{
    QTest::addColumn<QByteArray>("content");

    // Every row holds the same two lines with different line endings and padding.
    QTest::newRow("LF") << QByteArray("var A 1\ninclude x.rules\n");
    QTest::newRow("CR LF") << QByteArray("var A 1\r\ninclude x.rules\r\n");
    QTest::newRow("no final line end") << QByteArray("var A 1\r\ninclude x.rules");
    // Leading blank and tab, trailing tab, blank and control bytes are trimmed, and empty or
    // blank-only lines are skipped.
    QTest::newRow("blanks, tabs and control characters")
        << QByteArray("  \tvar A 1\t \x01\r\n\x02 include x.rules \x1f\r\n\r\n \r\n");
}

void TestConfigReader::lineEndingsAndBlanks()
{
    QFETCH(QByteArray, content);
    QVERIFY(writefile(m_confpath, content));
    TSnortConfig config;
    // readconf accepts a null settings pointer and can be called without the error argument.
    QCOMPARE(readconf(m_confpath, config, ReadContext{m_programfolder, nullptr}),
             ReadConfResult::read);
    // Exactly one variable and one rule file show that each ending and all padding were handled.
    QCOMPARE(config.netvarlist.size(), 1);
    QCOMPARE(config.netvarlist.at(0).name, QStringLiteral("A"));
    QCOMPARE(config.netvarlist.at(0).value, QStringLiteral("1"));
    QCOMPARE(config.idsrulefilelist.size(), 1);
    QCOMPARE(config.idsrulefilelist.at(0).path, QStringLiteral("x.rules"));
}

void TestConfigReader::readingReplacesEarlierContent()
{
    TSnortConfig config;
    // One context serves both reads, so only the file content differs between them.
    const ReadContext context{m_programfolder, nullptr};
    // The first file fills a variable, frag2, portscan with a host choice, an arp host, an
    // unsupported line, an output and a rule file.
    QVERIFY(writefile(
        m_confpath,
        joinlines({QStringLiteral("var A 1"), QStringLiteral("preprocessor frag2: timeout 9"),
                   QStringLiteral("preprocessor portscan: $A"),
                   QStringLiteral("preprocessor arpspoof_detect_host: h"),
                   QStringLiteral("preprocessor flow"), QStringLiteral("output alert_fast: a"),
                   QStringLiteral("include a.rules")})));
    QCOMPARE(readconf(m_confpath, config, context), ReadConfResult::read);
    // Confirms the first read took effect before the second one is checked.
    QVERIFY(config.isenabled(TPreprocessor::frag2));

    // The second file holds only a variable and bo; everything the first read filled must be
    // cleared.
    QVERIFY(writefile(m_confpath,
                      joinlines({QStringLiteral("var B 2"), QStringLiteral("preprocessor bo")})));
    QCOMPARE(readconf(m_confpath, config, context), ReadConfResult::read);
    // expected holds just the second file's effects, so any leftover from the first read makes the
    // difference non-empty.
    TSnortConfig expected;
    expected.netvarlist.append({QStringLiteral("B"), QStringLiteral("2")});
    expected.addpscanhostchoice(QStringLiteral("$B"));
    expected.setenabled(TPreprocessor::bo, true);
    QCOMPARE(dumpdifference(dumpmodel(expected), dumpmodel(config)), QStringList{});
}

void TestConfigReader::keepsClassificationAndStatisticsFormat()
{
    TSnortConfig config;
    // The label and the stream4 format are preset; the file's keepstats carries no format word.
    config.ruleclassificationlabel = QStringLiteral("classification.config");
    config.preprocessors.stream4.s4format = TKeepStatsFormat::s4binary;
    config.setenabled(TPreprocessor::stream4, true);
    config.preprocessors.stream4.s4keepcheck = true;
    QVERIFY(writefile(m_confpath, joinlines({QStringLiteral("include other.config"),
                                             QStringLiteral("preprocessor stream4: keepstats")})));
    QCOMPARE(readconf(m_confpath, config, ReadContext{m_programfolder, nullptr}),
             ReadConfResult::read);
    // The label survives the read even though other content is replaced.
    QCOMPARE(config.ruleclassificationlabel, QStringLiteral("classification.config"));
    // A keepstats without a format word keeps the earlier s4binary rather than resetting it.
    QCOMPARE(config.preprocessors.stream4.s4format, TKeepStatsFormat::s4binary);
    // include other.config does not match the label, so it is listed as a rule file.
    QCOMPARE(config.idsrulefilelist.size(), 1);
}

void TestConfigReader::detectionOptionsFollowTheFile()
{
    // Runs in both modes because detection options are model fields.
    for (const bool inlinemode : {false, true}) {
        TSnortConfig config;
        // Values the file does not mention, set before the read.
        config.detection.incminttl = QStringLiteral("4");
        config.detection.incdecodephase = true;
        config.detection.incipoptvalid = true;
        config.detection.incdetectionoptions = QStringLiteral("search-method lowmem");
        TInlineSettings settings;
        settings.logginginlinecheck = inlinemode;
        QVERIFY(writefile(m_confpath, joinlines({QStringLiteral("config disable_ipopt_alerts")})));
        QCOMPARE(readconf(m_confpath, config, ReadContext{m_programfolder, &settings}),
                 ReadConfResult::read);
        // The default incminttl comes from a fresh TDetectionOptions, so the test does not rely on
        // its value.
        TDetectionOptions expected;
        expected.incipoptvalid = true;
        QCOMPARE(config.detection.incminttl, expected.incminttl);
        // Each detection field the file leaves out is reset, while the one it names is set.
        QCOMPARE(config.detection.incdecodephase, false);
        QCOMPARE(config.detection.incipoptvalid, true);
        QCOMPARE(config.detection.incdetectionoptions, QString());
    }
}

void TestConfigReader::inlineSettingsOnlyInInlineMode()
{
    TSnortConfig config;
    TInlineSettings settings;
    // With inline mode off the settings object must come back with its preset values.
    settings.logginginlinecheck = false;
    settings.incarpcheck = true;
    settings.ipedit = QStringLiteral("10.0.0.0/8");
    QVERIFY(writefile(m_confpath, joinlines({QStringLiteral("config nolog"),
                                             QStringLiteral("config reference_net: 1.2.3.0/24")})));
    QCOMPARE(readconf(m_confpath, config, ReadContext{m_programfolder, &settings}),
             ReadConfResult::read);
    QCOMPARE(settings.incarpcheck, true);
    QCOMPARE(settings.loggingcheck, false);
    QCOMPARE(settings.ipedit, QStringLiteral("10.0.0.0/8"));

    // Read again in inline mode: incarpcheck, absent from the file, is cleared, and both lines now
    // apply.
    settings.logginginlinecheck = true;
    QCOMPARE(readconf(m_confpath, config, ReadContext{m_programfolder, &settings}),
             ReadConfResult::read);
    QCOMPARE(settings.incarpcheck, false);
    QCOMPARE(settings.loggingcheck, true);
    QCOMPARE(settings.ipedit, QStringLiteral("1.2.3.0/24"));
}

void TestConfigReader::inlineClearingKeepsFieldsTheFileDoesNotCarry()
{
    TSnortConfig config;
    TInlineSettings settings;
    settings.logginginlinecheck = true;
    // Preset values, some of which the read must keep and some it must clear.
    settings.snortlogfolder = QStringLiteral("/var/log/snort/");
    settings.interfaceedit = QStringLiteral("eth0");
    settings.snaplenedit = QStringLiteral("1514");
    settings.filteredit = QStringLiteral("/etc/snort/filter.bpf");
    settings.checksummode = TChecksumMode::notcp;
    settings.filtersetcheck = true;
    settings.hideipcheck = true;
    settings.incchecksumcheckbox = true;
    QVERIFY(writefile(m_confpath, joinlines({QStringLiteral("config logdir: /var/log/snort")})));
    QCOMPARE(readconf(m_confpath, config, ReadContext{m_programfolder, &settings}),
             ReadConfResult::read);
    // Worked example: snortlogfolder, interfaceedit, filteredit and checksummode keep their
    // values, while snaplenedit, filtersetcheck, hideipcheck and incchecksumcheckbox fall back to
    // the fresh value.
    TInlineSettings expected;
    expected.logginginlinecheck = true;
    expected.snortlogfolder = QStringLiteral("/var/log/snort/");
    expected.interfaceedit = QStringLiteral("eth0");
    expected.filteredit = QStringLiteral("/etc/snort/filter.bpf");
    expected.checksummode = TChecksumMode::notcp;
    QCOMPARE(dumpdifference(dumpinline(expected), dumpinline(settings)), QStringList{});
}

void TestConfigReader::switchesMarkTheConfigurationChanged()
{
    TSnortConfig config;
    // QSignalSpy counts settingschanged emissions from config from here on.
    QSignalSpy changed(&config, &TSnortConfig::settingschanged);
    QVERIFY(writefile(m_confpath, joinlines({QStringLiteral("var A 1")})));
    QCOMPARE(readconf(m_confpath, config, ReadContext{m_programfolder, nullptr}),
             ReadConfResult::read);
    // A file with only a variable must neither mark the wizard as changed nor emit the signal.
    QVERIFY(!config.wizardchanged());
    QCOMPARE(changed.count(), 0);

    // Enabling a preprocessor does both.
    QVERIFY(writefile(m_confpath, joinlines({QStringLiteral("preprocessor frag2")})));
    QCOMPARE(readconf(m_confpath, config, ReadContext{m_programfolder, nullptr}),
             ReadConfResult::read);
    QVERIFY(config.wizardchanged());
    QVERIFY(changed.count() > 0);
}

void TestConfigReader::missingFileChangesNothing()
{
    TSnortConfig config;
    config.netvarlist.append({QStringLiteral("A"), QStringLiteral("1")});
    config.setenabled(TPreprocessor::bo, true);
    config.detection.incminttl = QStringLiteral("3");
    TInlineSettings settings;
    settings.logginginlinecheck = true;
    settings.incarpcheck = true;
    // Snapshot of the model before the reads, for comparison after all three.
    const ModelDump before = dumpmodel(config);
    // A file that does not exist, an empty path and a directory must each give missing.
    for (const QString &path :
         {m_dir->filePath(QStringLiteral("none.conf")), QString(), m_dir->path()}) {
        QCOMPARE(readconf(path, config, ReadContext{m_programfolder, &settings}),
                 ReadConfResult::missing);
    }
    // Neither the model nor the inline settings may change when the result is missing.
    QCOMPARE(dumpdifference(before, dumpmodel(config)), QStringList{});
    QVERIFY(settings.incarpcheck);
    // No working copy is created when the read never starts.
    QVERIFY(!QFile::exists(QDir(m_programfolder).filePath(workingcopyname())));
}

void TestConfigReader::workingCopyIsMadeInProgramFolder()
{
    // The working copy name, also looked for in the error text of workingCopyFailureIsReported.
    const QString copypath = QDir(m_programfolder).filePath(QStringLiteral("snortconf.ids"));
    // An older and longer copy checks that the new copy replaces it completely instead of
    // overwriting only its start.
    QVERIFY(writefile(copypath, QByteArray("an older and longer working copy\r\n").repeated(10)));
    // Non-ASCII bytes in a comment and no final line end check that the copy is byte for byte.
    const QByteArray content("var A 1\r\n# caf\xc3\xa9\r\ninclude a.rules");
    QVERIFY(writefile(m_confpath, content));
    TSnortConfig config;
    QCOMPARE(readconf(m_confpath, config, ReadContext{m_programfolder, nullptr}),
             ReadConfResult::read);
    QFile copy(copypath);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The copy equals the source exactly, with no leftover tail from the older copy.
    QCOMPARE(copy.readAll(), content);
    QCOMPARE(config.idsrulefilelist.size(), 1);
}

void TestConfigReader::workingCopyFailureIsReported()
{
    QVERIFY(writefile(m_confpath, joinlines({QStringLiteral("var A 1")})));
    TSnortConfig config;
    config.netvarlist.append({QStringLiteral("OLD"), QStringLiteral("1")});
    QString error;
    // A program folder that does not exist, so the working copy cannot be written.
    const QString nofolder = m_dir->filePath(QStringLiteral("missing/folder"));
    // The read fails, and the error names the working copy.
    QCOMPARE(readconf(m_confpath, config, ReadContext{nofolder, nullptr}, &error),
             ReadConfResult::failed);
    QVERIFY2(error.contains(QStringLiteral("snortconf.ids")), qPrintable(error));
    // After this failure the old variable is gone.
    QVERIFY(config.netvarlist.isEmpty());

    config.netvarlist.append({QStringLiteral("OLD"), QStringLiteral("1")});
    error.clear();
    // An empty program folder also fails, but this time the model keeps its variable.
    QCOMPARE(readconf(m_confpath, config, ReadContext{QString(), nullptr}, &error),
             ReadConfResult::failed);
    QVERIFY(!error.isEmpty());
    QCOMPARE(config.netvarlist.size(), 1);
    // No working copy appears in the current directory either.
    QVERIFY(!QFile::exists(workingcopyname()));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestConfigReader)
#include "tst_configreader.moc"
