/*
 * Turns the enabled preprocessors of a configuration into configuration text. Each preprocessor
 * has a writer that adds an explanatory comment block, then its statement line or lines, to a
 * TConfigLines, and writeblock picks the writer for one preprocessor. writepreprocessors walks
 * allpreprocessors in order and writes each enabled block followed by a blank line. It then copies
 * the non-empty lines of preunsupported and ends with a blank. preprocessorlines runs the same
 * writer into a scratch TConfigLines and keeps only the statements, so they match the full output.
 */
#include "console/snortconf/preprocessorblocks.h"

#include <QStringList>

namespace qv {

namespace {

// "preprocessor NAME: a, b, c"; "preprocessor NAME" when no option applies.
class TOptionList
{
public:
    // The line starts with the colon already in place; line() removes it again when no option was
    // added.
    explicit TOptionList(const char *name)
        : m_line(QStringLiteral("preprocessor ") + QLatin1String(name) + u':')
    {}

    void add(bool wanted, const QString &option)
    {
        if (!wanted)
            return;
        // The first option follows the colon after a blank, and later ones follow a comma and
        // blank: timeout 60 then memcap 100 give "preprocessor frag2: timeout 60, memcap 100".
        m_line += m_count == 0 ? QStringLiteral(" ") : QStringLiteral(", ");
        m_line += option;
        ++m_count;
    }
    // A text option: the word and the field, only when the field is non-empty.
    void add(const char *word, const QString &field)
    {
        // An empty field adds nothing, not even the option word.
        add(!field.isEmpty(), QLatin1String(word) + u' ' + field);
    }

    // chopped(1) drops the trailing colon, giving "preprocessor frag2" when every field is empty
    // and every switch is off.
    QString line() const { return m_count == 0 ? m_line.chopped(1) : m_line; }

private:
    QString m_line;
    // This counts the options added; zero decides both the first separator and whether the colon
    // is dropped.
    int m_count = 0;
};

QString orDefault(const QString &field, const char *fallback)
{
    // This is used for positional arguments, which must always be present; an empty field writes
    // the fallback in its place.
    return field.isEmpty() ? QString::fromLatin1(fallback) : field;
}

// A switch of a blank separated option list, written only when wanted.
void addword(QString &line, bool wanted, const char *word)
{
    // Each switch is prefixed with one blank, so words follow the ports or the previous switch
    // with single spaces.
    if (wanted)
        line += u' ' + QLatin1String(word);
}

void frag2(const TFrag2Options &o, TConfigLines &lines)
{
    lines.addcomments({"# frag2: IP defragmentation support", "# -------------------------------",
                       "# Reassembles fragmented IP packets before detection and alerts on",
                       "# fragment attacks such as teardrop and on fragment-based evasion."});
    lines.blank();
    lines.addcomments(
        {"# Available options (comma delimited):",
         "#   timeout <seconds>     - keep unfinished fragments this long (60)",
         "#   memcap <bytes>        - memory for fragment state (4194304)",
         "#   detect_state_problems - alert on overlapping fragments",
         "#   min_ttl <ttl>         - ignore fragments with a lower TTL (0)",
         "#   ttl_limit <hops>      - allowed TTL spread of one datagram (5)", "#",
         "# Events (generator 113):", "#   113:1 oversized fragment, 113:2 teardrop attack,",
         "#   113:3 TTL evasion, 113:4 fragment overlap,",
         "#   113:5 duplicate first fragment, 113:6 memory cap exceeded"});
    // Options are written in the order of these calls, which matches the order the comment block
    // above lists them.
    TOptionList line("frag2");
    line.add("timeout", o.frag2timeoutedit);
    line.add("memcap", o.frag2memcapedit);
    line.add(o.frag2statecheck, QStringLiteral("detect_state_problems"));
    line.add("min_ttl", o.frag2minttledit);
    line.add("ttl_limit", o.frag2ttllimitedit);
    lines.add(line.line());
}

void stream4(const TStream4Options &o, TConfigLines &lines)
{
    lines.addcomments({"# stream4: stateful inspection/stream reassembly for Snort",
                       "#----------------------------------------------------------------------",
                       "# Tracks TCP sessions, detects stealth scans and state attacks and",
                       "# rebuilds TCP streams for the detection engine."});
    lines.blank();
    lines.addcomments({"# stateful inspection directive",
                       "# Available options (comma delimited):",
                       "#   detect_scans           - alert on portscans Snort sees in the sessions",
                       "#   detect_state_problems  - alert on TCP state problems (noisy)",
                       "#   disable_evasion_alerts - no alerts on overlapping segments",
                       "#   keepstats machine|binary - keep session statistics in a flat",
                       "#                            or unified log format",
                       "#   noinspect              - disable stateful inspection",
                       "#   timeout <seconds>      - drop idle sessions after this time (30)",
                       "#   memcap <bytes>         - memory for session state (8388608)",
                       "#   min_ttl <ttl>          - ignore packets with a lower TTL (1)",
                       "#   ttl_limit <hops>       - allowed TTL spread of one session (5)",
                       "#   log_flushed_streams    - log the rebuilt stream with an alert",
                       "#",
                       "# Events (generator 111):",
                       "#   111:1 stealth activity, 111:2 evasive RST,",
                       "#   111:3 evasive retransmission, 111:4 window violation,",
                       "#   111:5 data on SYN packet, 111:6 full XMAS scan,",
                       "#   111:7 SAPU scan, 111:8 FIN scan, 111:9 NULL scan,",
                       "#   111:10 NMAP XMAS scan, 111:11 VECNA scan,",
                       "#   111:12 NMAP fingerprint scan, 111:13 SYN FIN scan"});
    // Switches and text fields are interleaved here in the same order as the stream4 comment block
    // lists them.
    TOptionList line("stream4");
    line.add(o.s4detectcheck, QStringLiteral("detect_scans"));
    line.add(o.s4statecheck, QStringLiteral("detect_state_problems"));
    line.add(o.s4noevasioncheck, QStringLiteral("disable_evasion_alerts"));
    // Both formats share one checkbox; s4format only picks the word, and any value other than
    // s4machine writes binary.
    line.add(o.s4keepcheck, o.s4format == TKeepStatsFormat::s4machine
                                ? QStringLiteral("keepstats machine")
                                : QStringLiteral("keepstats binary"));
    line.add(o.s4nostatefullcheck, QStringLiteral("noinspect"));
    line.add("timeout", o.s4timeoutedit);
    line.add("memcap", o.s4memcapedit);
    line.add("min_ttl", o.s4minttledit);
    line.add("ttl_limit", o.s4ttllimitedit);
    line.add(o.s4flush, QStringLiteral("log_flushed_streams"));
    lines.add(line.line());
}

void stream4reassemble(const TStream4ReassembleOptions &o, TConfigLines &lines)
{
    lines.addcomments({"# TCP stream reassembly directive",
                       "# Without options: client side only, default ports, alerts on."});
    lines.blank();
    lines.addcomments({"# Available options (comma delimited):",
                       "#   clientonly  - reassemble the client side of a session",
                       "#   serveronly  - reassemble the server side of a session",
                       "#   both        - reassemble both sides",
                       "#   noalerts    - no alerts from the reassembler",
                       "#   ports <list> - space separated ports to reassemble, or the words",
                       "#                  default or all; default is",
                       "#                  21 23 25 53 80 143 110 111 513"});
    TOptionList line("stream4_reassemble");
    const bool client = o.s4clientcheck;
    const bool server = o.s4servercheck;
    // At most one of the three words is written: both boxes give "both", one box gives its side
    // alone, and neither box writes none of them.
    line.add(client && server, QStringLiteral("both"));
    line.add(client && !server, QStringLiteral("clientonly"));
    line.add(server && !client, QStringLiteral("serveronly"));
    line.add(o.s4noalertscheck, QStringLiteral("noalerts"));
    // The whole ports field becomes one option, so blank-separated ports stay inside a single
    // comma item, such as "ports 21 80".
    line.add("ports", o.s4portedit);
    lines.add(line.line());
}

void httpdecode(const THttpDecodeOptions &o, TConfigLines &lines)
{
    lines.addcomments(
        {"# http_decode: normalize HTTP requests", "# -----------------------------------",
         "# Decodes escaped characters in HTTP request URIs so that the rules",
         "# match the plain text. The ports come first, separated by blanks.",
         "# Further options (blank separated):", "#   unicode         - normalize unicode in URIs",
         "#   iis_alt_unicode - decode the IIS %u encoding",
         "#   double_encode   - alert on double encoded requests",
         "#   iis_flip_slash  - take \\ for / in URIs",
         "#   full_whitespace - take a tab for a blank, as Apache does", "#",
         "# Events (generator 102): 102:1 unicode attack,",
         "#   102:2 NULL byte in a CGI request, 102:3 large chunk encoding"});
    // The ports come straight after the colon; an empty port field writes 80, so the line never
    // ends in a bare colon.
    QString line = QStringLiteral("preprocessor http_decode: ") + orDefault(o.httpportedit, "80");
    addword(line, o.httpunicheck, "unicode");
    addword(line, o.httpiisucheck, "iis_alt_unicode");
    addword(line, o.httpdoublecheck, "double_encode");
    addword(line, o.httpslashcheck, "iis_flip_slash");
    addword(line, o.httpwhitecheck, "full_whitespace");
    lines.add(line);
}

void rpcdecode(const TRpcDecodeOptions &o, TConfigLines &lines)
{
    lines.addcomments({"# rpc_decode: normalize RPC traffic", "# ---------------------------------",
                       "# Joins RPC records that span several packets so that the RPC rules",
                       "# see them whole. The ports come first, separated by blanks.",
                       "# Further options (blank separated):",
                       "#   alert_fragments            - alert on fragmented RPC records",
                       "#   no_alert_multiple_requests - no alert on several records in a packet",
                       "#   no_alert_large_fragments   - no alert when a fragment is larger",
                       "#                                than the packet",
                       "#   no_alert_incomplete        - no alert when a single record is",
                       "#                                larger than the packet", "#",
                       "# Events (generator 106)"});
    // The same positional rule applies here as for http_decode, with 111 standing in for an empty
    // port field.
    QString line = QStringLiteral("preprocessor rpc_decode: ") + orDefault(o.rpcportedit, "111");
    addword(line, o.rpcalertfrag, "alert_fragments");
    addword(line, o.rpcnomultiple, "no_alert_multiple_requests");
    addword(line, o.rpcnofragsize, "no_alert_large_fragments");
    addword(line, o.rpcnosinglesize, "no_alert_incomplete");
    lines.add(line);
}

void bo(const TBoOptions &o, TConfigLines &lines)
{
    lines.addcomments({"# bo: Back Orifice detector", "# -------------------------",
                       "# Detects Back Orifice traffic. With -nobrute only the given key",
                       "# (31337 unless another number follows) is tried.", "#",
                       "# Events (generator 105): 105:1 Back Orifice traffic detected"});
    // This line is built by hand because its options are blank-separated rather than
    // comma-separated.
    QString line = QStringLiteral("preprocessor bo:");
    if (o.bobruteforcecheck)
        line += QLatin1String(" -nobrute");
    // The key is written as typed, after -nobrute when both are given.
    if (!o.bokeyedit.isEmpty())
        line += u' ' + o.bokeyedit;
    // The colon is chopped only when neither the flag nor the key was added, as
    // TOptionList::line() does for comma lists.
    if (line.endsWith(u':'))
        line.chop(1);
    lines.add(line);
}

void telnetdecode(TConfigLines &lines)
{
    lines.addcomments({"# telnet_decode: Telnet negotiation string normalizer",
                       "# ---------------------------------------------------",
                       "# Removes Telnet negotiation sequences from Telnet and FTP traffic",
                       "# so that the rules see the plain command text."});
    // telnet_decode takes no options, so its statement is fixed.
    lines.add(QLatin1String("preprocessor telnet_decode"));
}

void ignorehostscomments(TConfigLines &lines, const char *first)
{
    // The caller's first line names the ignorehosts statement, and the shared lines after it
    // finish the sentence it begins.
    lines.add(QLatin1String(first));
    lines.addcomments({"# chosen hosts and networks, to cut false alerts. DNS servers, for",
                       "# example, often look like scanners, so list your DNS servers here.",
                       "# Separate several hosts or networks with whitespace, for example",
                       "# 10.0.0.53 192.168.1.0/24"});
}

void portscan(const TPortscanOptions &o, TConfigLines &lines)
{
    lines.addcomments(
        {"# portscan: detect a variety of portscans", "# ---------------------------------------",
         "# Arguments in this order, separated by blanks: the monitored",
         "# network, the number of ports, the detection period in seconds",
         "# and the portscan log file.", "#", "# Events (generator 100): 100:1 portscan detected,",
         "#   100:2 portscan status, 100:3 portscan ended"});
    // All four arguments are positional, so each empty field writes its fallback to keep the later
    // ones in place: with only the count set to 10 the line reads "preprocessor portscan:
    // $HOME_NET 10 3 portscan.log".
    lines.add(QStringLiteral("preprocessor portscan: ") + orDefault(o.pscanhostlist, "$HOME_NET") +
              u' ' + orDefault(o.pscancountedit, "4") + u' ' + orDefault(o.pscantimeoutedit, "3") +
              u' ' + orDefault(o.pscanlogfileedit, "portscan.log"));
    // The ignorehosts comments and statement are written only when hosts were entered.
    if (o.pscanignoreedit.isEmpty())
        return;
    lines.blank();
    ignorehostscomments(lines,
                        "# Use portscan-ignorehosts to ignore TCP SYN and UDP \"scans\" from");
    // The ignore list follows the colon as typed, with no fallback, since it is only written when
    // non-empty.
    lines.add(QStringLiteral("preprocessor portscan-ignorehosts: ") + o.pscanignoreedit);
}

void arpspoof(const TArpspoofOptions &o, TConfigLines &lines)
{
    lines.addcomments({"# arpspoof", "# --------",
                       "# Detects ARP attacks: unicast ARP requests (with -unicast) and",
                       "# ARP replies that do not match the hosts listed below, one",
                       "# arpspoof_detect_host line per IP address and MAC address.", "#",
                       "# Events (generator 112): 112:1 unicast ARP request,",
                       "#   112:2 Ethernet/ARP source mismatch,",
                       "#   112:3 Ethernet/ARP destination mismatch,",
                       "#   112:4 ARP cache overwrite attack"});
    // Unicast detection is a single switch, so the whole statement is chosen at once.
    lines.add(o.arpunicheck ? QStringLiteral("preprocessor arpspoof: -unicast")
                            : QStringLiteral("preprocessor arpspoof"));
    // One statement is written per entry of arphostlist, in list order; an empty list writes only
    // the arpspoof line.
    for (const QString &host : o.arphostlist)
        lines.add(QStringLiteral("preprocessor arpspoof_detect_host: ") + host);
}

void asn1decode(TConfigLines &lines)
{
    lines.addcomments({"# ASN1 Decode", "# -----------",
                       "# Decodes ASN.1 data (SSL, SNMP, X.509 and others) and alerts on",
                       "# malformed encodings.", "#",
                       "# Events (generator 115): 115:1 indefinite length,",
                       "#   115:2 invalid length, 115:3 oversized item,",
                       "#   115:4 encoding rule violation, 115:5 bad datum length"});
    // asn1_decode takes no options, so its statement is fixed.
    lines.add(QLatin1String("preprocessor asn1_decode"));
}

void fnord(TConfigLines &lines)
{
    lines.addcomments({"# Fnord", "# -----",
                       "# Looks for polymorphic (mutated) shellcode in the payload.", "#",
                       "# Events (generator 114): 114:1 mutated x86 NOP sled,",
                       "#   114:2 mutated HPPA NOP sled, 114:3 mutated SPARC NOP sled"});
    // fnord takes no options either.
    lines.add(QLatin1String("preprocessor fnord"));
}

void conversation(const TConversationOptions &o, TConfigLines &lines)
{
    lines.addcomments({"# Conversation", "# ------------",
                       "# Keeps a record of the conversations between hosts for TCP, UDP",
                       "# and ICMP; the portscan2 preprocessor needs it.",
                       "# Available options (comma delimited):",
                       "#   allowed_ip_protocols <all|list> - the IP protocols to accept",
                       "#   timeout <seconds>               - end idle conversations",
                       "#   max_conversations <number>      - conversations kept at once",
                       "#   alert_odd_protocols             - alert on protocols not allowed"});
    TOptionList line("conversation");
    // allowed_ip_protocols takes the field text as typed, whether that is "all" or a list.
    line.add("allowed_ip_protocols", o.preconvallowededit);
    line.add("timeout", o.preconvtimeoutedit);
    line.add("max_conversations", o.preconvmaxconvedit);
    line.add(o.preconvalertcheck, QStringLiteral("alert_odd_protocols"));
    lines.add(line.line());
}

void portscan2(const TPortscan2Options &o, TConfigLines &lines)
{
    lines.addcomments({"# Portscan2", "# ---------",
                       "# Detects portscans from the conversation records (requires the",
                       "# conversation preprocessor).", "# Available options (comma delimited):",
                       "#   scanners_max <number> - scanners tracked at once",
                       "#   targets_max <number>  - targets tracked at once",
                       "#   target_limit <number> - targets one scanner may touch",
                       "#   port_limit <number>   - ports one scanner may touch",
                       "#   timeout <seconds>     - forget a scanner after this time",
                       "#   log <folder>          - where the scan log is written"});
    TOptionList line("portscan2");
    line.add("scanners_max", o.preport2scanedit);
    line.add("targets_max", o.preport2targetmaxedit);
    line.add("target_limit", o.preport2targetlimitedit);
    line.add("port_limit", o.preport2portlimitedit);
    line.add("timeout", o.preport2timeoutedit);
    // The log option takes the folder text as typed.
    line.add("log", o.preport2folderedit);
    lines.add(line.line());
    // This blank is written whether or not an ignorehosts statement follows, and
    // writepreprocessors adds another after the block.
    lines.blank();
    if (o.preport2ignoreedit.isEmpty())
        return;
    lines.blank();
    ignorehostscomments(lines,
                        "# Use portscan2-ignorehosts to ignore TCP SYN and UDP \"scans\" from");
    // As with portscan, the ignore list is written exactly as entered.
    lines.add(QStringLiteral("preprocessor portscan2-ignorehosts: ") + o.preport2ignoreedit);
}

// The block of one enabled preprocessor: explanatory comments and its line(s).
void writeblock(const TSnortConfig &config, TPreprocessor preprocessor, TConfigLines &lines)
{
    // Each writer reads only its own member of config.preprocessors; telnet_decode, asn1_decode
    // and fnord read none.
    const TPreprocessorOptions &p = config.preprocessors;
    // There is no default case, so a value without a case here writes nothing.
    switch (preprocessor) {
    case TPreprocessor::frag2:
        frag2(p.frag2, lines);
        break;
    case TPreprocessor::stream4:
        stream4(p.stream4, lines);
        break;
    case TPreprocessor::stream4_reassemble:
        stream4reassemble(p.stream4_reassemble, lines);
        break;
    case TPreprocessor::http_decode:
        httpdecode(p.http_decode, lines);
        break;
    case TPreprocessor::rpc_decode:
        rpcdecode(p.rpc_decode, lines);
        break;
    case TPreprocessor::bo:
        bo(p.bo, lines);
        break;
    case TPreprocessor::telnet_decode:
        telnetdecode(lines);
        break;
    case TPreprocessor::portscan:
        portscan(p.portscan, lines);
        break;
    case TPreprocessor::arpspoof:
        arpspoof(p.arpspoof, lines);
        break;
    case TPreprocessor::asn1_decode:
        asn1decode(lines);
        break;
    case TPreprocessor::fnord:
        fnord(lines);
        break;
    case TPreprocessor::conversation:
        conversation(p.conversation, lines);
        break;
    case TPreprocessor::portscan2:
        portscan2(p.portscan2, lines);
        break;
    }
}

} // namespace

void writepreprocessors(const TSnortConfig &config, TConfigLines &lines)
{
    // Blocks follow the order of allpreprocessors, not the order in which preprocessors were
    // enabled, and a disabled one leaves no trace, not even a blank.
    for (const TPreprocessor preprocessor : allpreprocessors) {
        if (!config.isenabled(preprocessor))
            continue;
        writeblock(config, preprocessor, lines);
        lines.blank();
    }
    // These lines go after every block, in their stored order; empty entries are skipped so they
    // add no extra blank lines.
    for (const QString &line : config.preunsupported) {
        if (!line.isEmpty())
            lines.add(line);
    }
    // A final blank separates this section from whatever the caller writes next.
    lines.blank();
}

QStringList preprocessorlines(const TSnortConfig &config, TPreprocessor preprocessor)
{
    // A disabled preprocessor gives an empty list without running its writer.
    if (!config.isenabled(preprocessor))
        return {};
    // The block goes into a scratch TConfigLines so that the caller's own lines are never touched.
    TConfigLines block;
    writeblock(config, preprocessor, block);
    QStringList statements;
    for (const QString &line : block.lines()) {
        // Only lines that are non-empty and do not start with # remain; every comment text passed
        // to addcomments begins with #, so for portscan with ignored hosts the portscan and
        // portscan-ignorehosts statements are left.
        if (!line.isEmpty() && !line.startsWith(u'#'))
            statements.append(line);
    }
    return statements;
}

} // namespace qv
