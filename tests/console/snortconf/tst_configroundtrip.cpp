/*
 * Checks that a Snort configuration model and its inline settings survive being written to
 * snort.conf and read back. ModelGenerator builds random models through the same calls the wizards
 * use. expectafterreading turns an identical copy of a model into the form the reader should
 * return, and the test slots compare dumps of the two. writeThenRead runs 300 seeded rounds in two
 * modes: saveconf reading back into the same model, and buildconf followed by readconf into a
 * fresh model. It also requires that reading raises no information messages.
 * secondWriteGivesTheSameFile checks that after one apply, building the file again gives the same
 * bytes.
 */
#include "console/snortconf/configline.h"
#include "console/snortconf/configreader.h"
#include "console/snortconf/configwriter.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/snortconfigdump.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

// Builds models the way the wizards do, from a random generator. Words avoid "c", "x", "_",
// blanks, "#", "{", "}" and commas, so that no random text can spell another plugin's name, a
// comment or a block in the file.
class ModelGenerator
{
public:
    // The generator is taken by value, so two ModelGenerators built from copies of one
    // QRandomGenerator draw the same sequence and build identical models.
    explicit ModelGenerator(QRandomGenerator random) : m_random(random) {}

    // Draws happen in a fixed order (version, variables, detection, preprocessors, outputs, rule
    // files, inline), so inserting or reordering a draw changes every model a given seed yields.
    void generate(TSnortConfig &config, TInlineSettings &settings);

private:
    // bounded(100) yields 0 to 99, so chance(55) is true for 55 of the 100 values, chance(0) is
    // never true and chance(100) is always true.
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    // Yields 0 up to limit - 1, e.g. below(4) gives 0, 1, 2 or 3.
    int below(int limit) { return int(m_random.bounded(limit)); }
    QString word(int minimum = 1, int maximum = 8);
    QString address();
    QString numberfield();
    QString wordlist(int maximum, const std::function<QString()> &make);
    QString outputline(TOutputKind &kind);

    void generatevariables(TSnortConfig &config);
    void generatepreprocessors(TSnortConfig &config);
    void generateoutputs(TSnortConfig &config);
    void generaterulefiles(TSnortConfig &config);
    void generateinline(TInlineSettings &settings);

    // Each call advances this copy only, leaving the caller's generator untouched.
    QRandomGenerator m_random;
};

QString ModelGenerator::word(int minimum, int maximum)
{
    // Lowercase letters without "c" and "x", plus digits; no "_", blank or punctuation can appear.
    static const QLatin1String letters("abdefghijklmnopqrstuvwyz0123456789");
    QString text;
    // Length is uniform over [minimum, maximum]; word(3, 10) gives 3 + below(8), so 3 to 10
    // characters.
    const int length = minimum + below(maximum - minimum + 1);
    for (int i = 0; i < length; ++i)
        text += letters.at(below(int(letters.size())));
    return text;
}

QString ModelGenerator::address()
{
    return QStringLiteral("10.%1.%2.%3").arg(below(256)).arg(below(256)).arg(below(256));
}

// Mostly numbers as typed, sometimes empty, sometimes text that is no integer or is written
// with leading zeros: the reader keeps only integers, in decimal.
QString ModelGenerator::numberfield()
{
    // 0 to 5 (60%) gives a plain number, 6 and 7 (20%) an empty field, 8 (10%) a "00" prefix such
    // as "0042", and 9 (10%) a word ending in "k", which is no integer.
    const int pick = below(10);
    if (pick < 6)
        return QString::number(below(100000));
    if (pick < 8)
        return QString();
    if (pick == 8)
        return QStringLiteral("00") + QString::number(below(100));
    return word(1, 4) + QLatin1Char('k');
}

QString ModelGenerator::wordlist(int maximum, const std::function<QString()> &make)
{
    QStringList words;
    // The count runs from zero to maximum, so the joined text can be empty.
    const int count = below(maximum + 1);
    for (int i = 0; i < count; ++i)
        words.append(make());
    return words.join(QLatin1Char(' '));
}

QString ModelGenerator::outputline(TOutputKind &kind)
{
    // Six kinds, drawn uniformly; kind is set to match the returned text so callers know which
    // plugin the line is.
    switch (below(6)) {
    case 0: {
        kind = TOutputKind::file;
        const char *const plugins[] = {"alert_full", "alert_fast", "log_tcpdump", "log_unified",
                                       "alert_unified"};
        const QString plugin = QLatin1String(plugins[below(5)]);
        // The two unified plugins take the filename and limit form; the others take a bare file
        // name.
        if (plugin.endsWith(QLatin1String("unified")))
            return QStringLiteral("output %1: filename %2.log, limit 128").arg(plugin, word());
        return QStringLiteral("output %1: %2.ids").arg(plugin, word());
    }
    case 1:
        kind = TOutputKind::syslog;
        // Half the syslog lines name no host; the rest add an address on port 514.
        return chance(50) ? QStringLiteral("output alert_syslog: LOG_AUTH LOG_ALERT")
                          : QStringLiteral("output alert_syslog: host=%1:514, LOG_AUTH LOG_ALERT")
                                .arg(address());
    case 2:
        kind = TOutputKind::database;
        return QStringLiteral("output database: %1, mysql, user=%2 password=%3 dbname=snort "
                              "host=127.0.0.1 port=3306")
            .arg(chance(50) ? QStringLiteral("log") : QStringLiteral("alert"), word(), word());
    case 3:
        kind = TOutputKind::xml;
        return QStringLiteral("output xml: log, file=/var/log/snort/%1.xml").arg(word());
    case 4:
        kind = TOutputKind::snmp;
        // Chained arg calls fill %1 with a number 0 to 8 and %2 with the address.
        return QStringLiteral("output trap_snmp: alert, %1, trap -v 2c -p 162 %2 public")
            .arg(below(9))
            .arg(address());
    default:
        kind = TOutputKind::csv;
        return QStringLiteral("output csv: /var/log/snort/%1.csv default").arg(word());
    }
}

void ModelGenerator::generate(TSnortConfig &config, TInlineSettings &settings)
{
    // snort20 appears twice, so half the models are 2.0 and a quarter each are 1.7 and 1.8.
    const TSnortVersion versions[] = {TSnortVersion::snort17, TSnortVersion::snort18,
                                      TSnortVersion::snort20, TSnortVersion::snort20};
    config.snortversion = versions[below(4)];
    generatevariables(config);
    TDetectionOptions &detection = config.detection;
    // Half the models leave the minimum TTL empty; the rest get a single digit.
    detection.incminttl = chance(50) ? QString::number(below(10)) : QString();
    detection.incdecodephase = chance(50);
    detection.incexperimentaltcpopt = chance(50);
    detection.inctcpoptobselete = chance(50);
    detection.inctcpoptions = chance(50);
    detection.incipoptvalid = chance(50);
    detection.inctcpoptvalid = chance(50);
    // Detection options are filled for every version; expectafterreading clears them below 2.0.
    detection.incdetectionoptions = chance(30) ? QStringLiteral("search-method lowmem") : QString();
    generatepreprocessors(config);
    generateoutputs(config);
    generaterulefiles(config);
    generateinline(settings);
}

void ModelGenerator::generatevariables(TSnortConfig &config)
{
    // Zero to eight variables; the first, when present, is always HOME_NET.
    const int count = below(9);
    for (int i = 0; i < count; ++i) {
        QString value;
        switch (below(5)) {
        case 0:
            value = address() + QStringLiteral("/24");
            break;
        case 1:
            value = QLatin1Char('[') + address() + QLatin1Char(',') + address() + QLatin1Char(']');
            break;
        case 2:
            value = QStringLiteral("any");
            break;
        case 3:
            value = QStringLiteral("$HOME_NET");
            break;
        default:
            value = QStringLiteral("!$HOME_NET");
            break;
        }
        const QString name = i == 0 ? QStringLiteral("HOME_NET") : word(3, 10).toUpper();
        // One name in ten is lowercased, so the reader meets variable names in both cases.
        config.netvarlist.append({chance(10) ? name.toLower() : name, value});
    }
}

void ModelGenerator::generatepreprocessors(TSnortConfig &config)
{
    // Each preprocessor is switched on independently with a 55% chance.
    for (const TPreprocessor p : allpreprocessors) {
        if (chance(55))
            config.setenabled(p, true);
    }
    // Values are given also to switched-off preprocessors: the wizard keeps them there.
    TPreprocessorOptions &pre = config.preprocessors;
    // Four numeric fields, each able to hold empty or junk text, then a flag.
    pre.frag2 = {numberfield(), numberfield(), numberfield(), numberfield(), chance(50)};
    TStream4Options &s4 = pre.stream4;
    s4.s4detectcheck = chance(50);
    s4.s4statecheck = chance(50);
    s4.s4keepcheck = chance(50);
    s4.s4format = chance(50) ? TKeepStatsFormat::s4binary : TKeepStatsFormat::s4machine;
    s4.s4nostatefullcheck = chance(50);
    s4.s4noevasioncheck = chance(50);
    s4.s4timeoutedit = numberfield();
    s4.s4memcapedit = numberfield();
    s4.s4minttledit = numberfield();
    s4.s4ttllimitedit = numberfield();
    s4.s4flush = chance(50);
    // Up to five port numbers below 65536, joined by blanks; the list may be empty.
    pre.stream4_reassemble = {chance(40), chance(40), chance(30),
                              wordlist(5, [this] { return QString::number(below(65536)); })};
    pre.http_decode = {wordlist(3, [this] { return QString::number(below(65536)); }),
                       chance(50),
                       chance(50),
                       chance(50),
                       chance(50),
                       chance(50)};
    pre.rpc_decode = {wordlist(3, [this] { return QString::number(below(65536)); }), chance(50),
                      chance(50), chance(50), chance(50)};
    // 60% get a port; the rest leave it empty.
    pre.bo = {chance(60) ? QString::number(below(65536)) : QString(), chance(50)};
    TPortscanOptions &ps = pre.portscan;
    // 30% empty; of the rest, half "$HOME_NET" and half an address with /16, so 35% each overall.
    ps.pscanhostlist = chance(30)   ? QString()
                       : chance(50) ? QStringLiteral("$HOME_NET")
                                    : address() + QStringLiteral("/16");
    ps.pscancountedit = chance(70) ? QString::number(below(100)) : QString();
    ps.pscantimeoutedit = chance(70) ? QString::number(below(100)) : QString();
    ps.pscanlogfileedit = chance(70) ? word() + QStringLiteral(".log") : QString();
    ps.pscanignoreedit = wordlist(3, [this] { return address(); });
    pre.arpspoof.arpunicheck = chance(50);
    // Up to three hosts; the MAC's last digit is the loop index, so MACs differ within one model.
    const int hosts = below(4);
    for (int i = 0; i < hosts; ++i)
        config.addarphost(address() + QStringLiteral(" 00:01:02:03:04:0") + QString::number(i));
    pre.arpspoof.arpipedit = chance(50) ? address() : QString();
    TConversationOptions &conv = pre.conversation;
    // 30% empty, 28% "all" (40% of the remaining 70%), and 42% a list of up to four protocol
    // numbers, which may itself be empty.
    conv.preconvallowededit = chance(30) ? QString()
                              : chance(40)
                                  ? QStringLiteral("all")
                                  : wordlist(4, [this] { return QString::number(below(256)); });
    conv.preconvtimeoutedit = numberfield();
    conv.preconvmaxconvedit = numberfield();
    conv.preconvalertcheck = chance(50);
    TPortscan2Options &ps2 = pre.portscan2;
    ps2.preport2scanedit = numberfield();
    ps2.preport2targetmaxedit = numberfield();
    ps2.preport2targetlimitedit = numberfield();
    ps2.preport2portlimitedit = numberfield();
    ps2.preport2timeoutedit = numberfield();
    ps2.preport2folderedit = chance(60) ? QStringLiteral("/var/log/snort/") + word() : QString();
    ps2.preport2ignoreedit = wordlist(3, [this] { return address(); });

    // The empty entry lets a model contain a blank unsupported line, which expectafterreading
    // drops.
    const QStringList unsupported{
        QStringLiteral("preprocessor flow: stats_interval 0 hash 2"),
        QStringLiteral("preprocessor perfmonitor: time 300 file /var/snort/snort.stats"),
        QStringLiteral("preprocessor sfportscan: proto { all } scan_type { all }"), QString(),
        QStringLiteral("preprocessor http_inspect: global iis_unicode_map unicode.map 1252")};
    // Up to three lines, drawn with repetition, so one text can occur twice.
    const int lines = below(4);
    for (int i = 0; i < lines; ++i)
        config.preunsupported.append(unsupported.at(below(int(unsupported.size()))));
}

void ModelGenerator::generateoutputs(TSnortConfig &config)
{
    TOutputTree &tree = config.outputtree;
    // Zero to twelve random edits of the output tree.
    const int actions = below(13);
    for (int i = 0; i < actions; ++i) {
        // 0 to 3 adds a plugin (40%), 4 to 6 creates a ruletype (30%), 7 and 8 edit a line (20%),
        // 9 renames (10%); an empty tree always adds, because the other branches index an existing
        // top item.
        const int action = below(10);
        const int topcount = int(tree.items().size());
        if (action < 4 || topcount == 0) {
            TOutputKind kind = TOutputKind::none;
            const QString text = outputline(kind);
            // Adding while a ruletype is selected puts the plugin below it.
            QList<int> ruletypes;
            for (int top = 0; top < topcount; ++top) {
                if (tree.items().at(top).kind == TOutputKind::ruletype)
                    ruletypes.append(top);
            }
            std::optional<TOutputPosition> selected;
            // With a ruletype present, 60% of adds select one and go beneath it; otherwise no
            // selection is passed.
            if (!ruletypes.isEmpty() && chance(60))
                selected = TOutputPosition{ruletypes.at(below(int(ruletypes.size()))), -1};
            tree.addplugin(text, kind, selected);
        } else if (action < 7) {
            tree.createruletype(word(3, 12), chance(50));
        } else if (action < 9) {
            // An edit of a plugin's line re-sorts its level, which can put a type line last.
            const TOutputPosition top{below(topcount), -1};
            const TOutputItem *item = tree.item(top);
            TOutputPosition target = top;
            if (item->kind == TOutputKind::ruletype)
                target.child = below(int(item->children.size()));
            const TOutputItem *plugin = tree.item(target);
            // Ruletype headers and type lines are not plugin lines, so the edit is dropped for
            // this step.
            if (plugin->kind == TOutputKind::ruletype || plugin->kind == TOutputKind::typeline)
                continue;
            TOutputKind kind = TOutputKind::none;
            QString text = outputline(kind);
            // Lines are redrawn until the kind equals the edited item's, so settext changes the
            // text but not the plugin kind.
            while (kind != plugin->kind)
                text = outputline(kind);
            tree.settext(target, text);
        } else {
            // The rename happens only when the picked top item is a ruletype; otherwise the step
            // does nothing.
            const TOutputPosition top{below(topcount), -1};
            if (tree.item(top)->kind == TOutputKind::ruletype)
                tree.renameruletype(top, word(3, 12), chance(50));
        }
    }
}

void ModelGenerator::generaterulefiles(TSnortConfig &config)
{
    // The label is drawn from three choices, one of them empty.
    const QString classifications[] = {QStringLiteral("$RULE_PATH/classification.config"),
                                       QStringLiteral("classification.config"), QString()};
    config.ruleclassificationlabel = classifications[below(3)];
    // Up to 40 draws; a path already in the list is skipped, so paths stay unique and the list can
    // be shorter than count.
    const int count = below(41);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = (chance(80) ? QStringLiteral("$RULE_PATH/") : QString()) +
                             word(2, 12) + QStringLiteral(".rules");
        if (paths.contains(path))
            continue;
        paths.append(path);
        // Each rule file is enabled with a 70% chance.
        config.idsrulefilelist.append({path, chance(70)});
    }
}

void ModelGenerator::generateinline(TInlineSettings &settings)
{
    settings.logginginlinecheck = chance(50);
    // The folder is always set; a fresh read is expected to leave it empty, since it is never
    // written.
    settings.snortlogfolder = QStringLiteral("/var/log/snort/");
    settings.loggingcheck = chance(50);
    settings.filtersetcheck = chance(50);
    settings.filteredit =
        chance(70) ? QStringLiteral("/etc/snort/") + word() + QStringLiteral(".bpf") : QString();
    settings.ipedit = chance(50) ? address() + QStringLiteral("/24") : QString();
    settings.interfaceedit = chance(50) ? QString::number(1 + below(4)) : QString();
    settings.testingordercheck = chance(50);
    settings.incarpcheck = chance(50);
    settings.incpayloadcheck = chance(50);
    settings.incapplayercheck = chance(50);
    settings.inc2ndlayercheck = chance(50);
    settings.hideipcheck = chance(50);
    settings.incpacketrawcheck = chance(50);
    settings.incinterfacecheck = chance(50);
    settings.incchecksumcheckbox = chance(50);
    const TChecksumMode modes[] = {TChecksumMode::all,    TChecksumMode::noip,
                                   TChecksumMode::notcp,  TChecksumMode::noudp,
                                   TChecksumMode::noicmp, TChecksumMode::none};
    // One of six checksum modes, drawn uniformly.
    settings.checksummode = modes[below(6)];
    settings.incutcstampcheck = chance(50);
    settings.incyearcheck = chance(50);
    settings.incstreamcheck = chance(50);
    // When set, the snap length runs from 64 to 1563.
    settings.snaplenedit = chance(50) ? QString::number(64 + below(1500)) : QString();
}

void normalisenumbers(std::initializer_list<QString *> fields)
{
    // Each field is replaced in place by numericfield's form of its text.
    for (QString *field : fields)
        *field = numericfield(*field);
}

// Turns a generated model into what reading its file gives. What the file cannot carry:
// - option values of switched-off preprocessors and the ARP entry field are not written;
// - numeric options come back as integers in decimal (junk empty), and empty port, host and
//   portscan fields come back with the defaults the writer puts in their place;
// - a reassembly directive with no side and no "noalerts" comes back with the client side on;
// - the portscan host choices are rebuilt from the variables and the portscan line;
// - empty unsupported lines are not written; a type line comes back as first child;
// - detection options are written for Snort 2.x only, the inline settings only in inline mode,
//   the -k, -U, -y and -z ones only for 1.8 and later;
// - the statistics format is written only with "keepstats", the checksum mode only with its
//   switch, the filter path only with its switch; the interface and the log folder never.
//   A model read in place keeps these (readingintosame); a fresh model has its defaults.
void expectafterreading(TSnortConfig &config, TInlineSettings &settings, bool readingintosame)
{
    // The format is saved before the stream4 reset below, so it can be restored when the file
    // keeps it.
    TPreprocessorOptions &pre = config.preprocessors;
    const TKeepStatsFormat format = pre.stream4.s4format;
    const auto on = [&config](TPreprocessor p) { return config.isenabled(p); };
    if (!on(TPreprocessor::frag2))
        pre.frag2 = {};
    if (!on(TPreprocessor::stream4))
        pre.stream4 = {};
    if (!on(TPreprocessor::stream4_reassemble))
        pre.stream4_reassemble = {};
    if (!on(TPreprocessor::http_decode))
        pre.http_decode = {};
    if (!on(TPreprocessor::rpc_decode))
        pre.rpc_decode = {};
    if (!on(TPreprocessor::bo))
        pre.bo = {};
    if (!on(TPreprocessor::portscan))
        pre.portscan = {};
    // The hosts are copied first because resetting arpspoof empties its list.
    const QStringList arphosts = pre.arpspoof.arphostlist;
    if (!on(TPreprocessor::arpspoof))
        pre.arpspoof = {};
    if (!on(TPreprocessor::conversation))
        pre.conversation = {};
    if (!on(TPreprocessor::portscan2))
        pre.portscan2 = {};
    // The expected list is rebuilt through addarphost, the same call the generator used, and only
    // when arpspoof is on.
    pre.arpspoof.arpipedit.clear();
    pre.arpspoof.arphostlist.clear();
    if (on(TPreprocessor::arpspoof)) {
        for (const QString &host : arphosts)
            config.addarphost(host);
    }
    // The drawn format is kept when reading in place, or when stream4 is on with keepstats;
    // otherwise it is s4machine, as in a fresh model.
    pre.stream4.s4format =
        readingintosame || (on(TPreprocessor::stream4) && pre.stream4.s4keepcheck)
            ? format
            : TKeepStatsFormat::s4machine;

    // All fifteen numeric option fields; e.g. "0042" and junk such as "ab7k" come back in
    // numericfield's form.
    normalisenumbers({&pre.frag2.frag2timeoutedit, &pre.frag2.frag2memcapedit,
                      &pre.frag2.frag2minttledit, &pre.frag2.frag2ttllimitedit,
                      &pre.stream4.s4timeoutedit, &pre.stream4.s4memcapedit,
                      &pre.stream4.s4minttledit, &pre.stream4.s4ttllimitedit,
                      &pre.conversation.preconvtimeoutedit, &pre.conversation.preconvmaxconvedit,
                      &pre.portscan2.preport2scanedit, &pre.portscan2.preport2targetmaxedit,
                      &pre.portscan2.preport2targetlimitedit, &pre.portscan2.preport2portlimitedit,
                      &pre.portscan2.preport2timeoutedit});
    TStream4ReassembleOptions &re = pre.stream4_reassemble;
    // For example, reassembly on with client, server and noalerts all off is expected back with
    // the client side on.
    if (on(TPreprocessor::stream4_reassemble) && !re.s4clientcheck && !re.s4servercheck &&
        !re.s4noalertscheck)
        re.s4clientcheck = true;
    // Empty port lists on switched-on decoders are expected to come back as the written defaults:
    // 80 for HTTP, 111 for RPC.
    if (on(TPreprocessor::http_decode) && pre.http_decode.httpportedit.isEmpty())
        pre.http_decode.httpportedit = QStringLiteral("80");
    if (on(TPreprocessor::rpc_decode) && pre.rpc_decode.rpcportedit.isEmpty())
        pre.rpc_decode.rpcportedit = QStringLiteral("111");
    TPortscanOptions &ps = pre.portscan;
    // Choices become one "$NAME" entry per variable in order, then the portscan host list when
    // portscan is on.
    ps.pscanhostchoices.clear();
    for (const TNetVariable &variable : config.netvarlist)
        config.addpscanhostchoice(QLatin1Char('$') + variable.name);
    if (on(TPreprocessor::portscan)) {
        // Empty portscan fields are expected as the written defaults: $HOME_NET, 4, 3 and
        // portscan.log.
        if (ps.pscanhostlist.isEmpty())
            ps.pscanhostlist = QStringLiteral("$HOME_NET");
        config.addpscanhostchoice(ps.pscanhostlist);
        if (ps.pscancountedit.isEmpty())
            ps.pscancountedit = QStringLiteral("4");
        if (ps.pscantimeoutedit.isEmpty())
            ps.pscantimeoutedit = QStringLiteral("3");
        if (ps.pscanlogfileedit.isEmpty())
            ps.pscanlogfileedit = QStringLiteral("portscan.log");
    }
    // Drops the blank entries the generator may have added.
    config.preunsupported.removeAll(QString());

    // The items are copied before clear, then rebuilt top item by top item; type line children go
    // through inserttypeline so they end up first.
    QList<TOutputItem> items = config.outputtree.items();
    config.outputtree.clear();
    for (const TOutputItem &item : items) {
        const int top = config.outputtree.appendtoplevel(item.text, item.kind).top;
        for (const TOutputItem &child : item.children) {
            if (child.kind == TOutputKind::typeline)
                config.outputtree.inserttypeline(top, child.text);
            else
                config.outputtree.appendchild(top, child.text, child.kind);
        }
    }

    // The version as a number such as 17, 18 or 20; below 20 the detection options are not
    // written.
    const int version = snortversionnumber(config.snortversion);
    if (version < 20)
        config.detection = {};
    // Only the minimum TTL changes: it is expected back trimmed.
    const TDetectionOptions writtenminttl = config.detection;
    config.detection.incminttl = writtenminttl.incminttl.trimmed();

    // Without inline mode the settings are not written: in place they stay as drawn, while a fresh
    // read keeps the defaults.
    if (!settings.logginginlinecheck) {
        if (!readingintosame)
            settings = TInlineSettings{};
        return;
    }
    // Version 17 has no -k, -U, -y or -z switches, so they are expected off.
    if (version < 18) {
        settings.incchecksumcheckbox = false;
        settings.incutcstampcheck = false;
        settings.incyearcheck = false;
        settings.incstreamcheck = false;
    }
    // In a fresh model, unwritten values stay at their defaults: checksum mode all, no filter
    // path, no interface, no log folder.
    if (!readingintosame) {
        if (!settings.incchecksumcheckbox)
            settings.checksummode = TChecksumMode::all;
        if (!settings.filtersetcheck)
            settings.filteredit.clear();
        settings.interfaceedit.clear();
        settings.snortlogfolder.clear();
    }
}

} // namespace

// Round-trip tests over random models, each test function running in its own temporary directory.
class TestConfigRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writeThenRead_data();
    void writeThenRead();
    void secondWriteGivesTheSameFile();

private:
    // init replaces this before every test function, which deletes the previous directory.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestConfigRoundTrip::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestConfigRoundTrip::writeThenRead_data()
{
    // Each row runs writeThenRead once in its mode.
    QTest::addColumn<bool>("readingintosame");
    // Apply writes the file and reads it back into the same model; the start of the next
    // session reads it into a new one.
    QTest::newRow("saveconf, read back in place") << true;
    QTest::newRow("buildconf, read into a new model") << false;
}

void TestConfigRoundTrip::writeThenRead()
{
    QFETCH(bool, readingintosame);
    const QString confpath = m_dir->filePath(QStringLiteral("snort.conf"));
    // A fixed seed makes a failing round reproducible from its round number.
    QRandomGenerator seeds(1705);
    for (int round = 0; round < 300; ++round) {
        // Each round gets its own seed; copying it into two ModelGenerators makes written and
        // expected start identical.
        const QRandomGenerator random(seeds.generate());
        TSnortConfig written;
        TInlineSettings writtensettings;
        ModelGenerator(random).generate(written, writtensettings);
        TSnortConfig expected;
        TInlineSettings expectedsettings;
        ModelGenerator(random).generate(expected, expectedsettings);
        // Only expected is normalised; written goes through the file.
        expectafterreading(expected, expectedsettings, readingintosame);

        QStringList messages;
        const auto collect = [&messages](const QString &text) { messages.append(text); };
        QString error;
        if (readingintosame) {
            // Any message collected during reading fails the round at the end.
            written.setinformationhandler(collect);
            TInlineSettings &settings = writtensettings;
            // saveconf writes confpath and reads it back into written and settings, so those same
            // objects are compared afterwards.
            QVERIFY2(saveconf(written, settings, confpath, ReadContext{m_dir->path(), &settings},
                              &error),
                     qPrintable(error));
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // dumpdifference lists the lines where the two dumps differ; an empty list means the
            // models match.
            const QStringList model = dumpdifference(dumpmodel(expected), dumpmodel(written));
            QVERIFY2(model.isEmpty(),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(model.join(u'\n'))));
            const QStringList inlinediff =
                dumpdifference(dumpinline(expectedsettings), dumpinline(settings));
            QVERIFY2(
                inlinediff.isEmpty(),
                qPrintable(QStringLiteral("round %1: %2").arg(round).arg(inlinediff.join(u'\n'))));
        } else {
            QFile file(confpath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // buildconf returns the file's bytes, written to disk unchanged.
            file.write(buildconf(written, writtensettings));
            file.close();
            TSnortConfig fresh;
            // Before reading, the fresh model is given the version, the classification label and
            // the inline mode flag of the written one.
            fresh.snortversion = written.snortversion;
            fresh.ruleclassificationlabel = written.ruleclassificationlabel;
            fresh.setinformationhandler(collect);
            TInlineSettings freshsettings;
            freshsettings.logginginlinecheck = writtensettings.logginginlinecheck;
            // Reading must report ReadConfResult::read, not another result.
            QCOMPARE(readconf(confpath, fresh, ReadContext{m_dir->path(), &freshsettings}, &error),
                     ReadConfResult::read);
            const QStringList model = dumpdifference(dumpmodel(expected), dumpmodel(fresh));
            QVERIFY2(model.isEmpty(),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(model.join(u'\n'))));
            const QStringList inlinediff =
                dumpdifference(dumpinline(expectedsettings), dumpinline(freshsettings));
            QVERIFY2(
                inlinediff.isEmpty(),
                qPrintable(QStringLiteral("round %1: %2").arg(round).arg(inlinediff.join(u'\n'))));
        }
        // Dependencies hold in every model the wizards produce, so reading asks nothing.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }
}

void TestConfigRoundTrip::secondWriteGivesTheSameFile()
{
    // After one apply the model is in the form the reader sees: writing it again gives the same
    // file, so repeated applies never grow or change it.
    const QString confpath = m_dir->filePath(QStringLiteral("snort.conf"));
    // A different seed from writeThenRead, over 100 rounds.
    QRandomGenerator seeds(2601);
    for (int round = 0; round < 100; ++round) {
        TSnortConfig config;
        TInlineSettings settings;
        ModelGenerator(QRandomGenerator(seeds.generate())).generate(config, settings);
        const ReadContext context{m_dir->path(), &settings};
        // The first apply brings config and settings into their read-back form; the file built
        // from them then serves as the reference.
        QVERIFY(saveconf(config, settings, confpath, context));
        const QByteArray first = buildconf(config, settings);
        // A second apply must leave the built file byte for byte unchanged.
        QVERIFY(saveconf(config, settings, confpath, context));
        QCOMPARE(buildconf(config, settings), first);
    }
}

// Runs the slots without a GUI; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_GUILESS_MAIN(TestConfigRoundTrip)
#include "tst_configroundtrip.moc"
