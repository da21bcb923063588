/*
 * Turns one "preprocessor" configuration line into the wizard's model. readpreprocessorline splits
 * the line into a name and an options text, switches the matching preprocessor on through
 * TSnortConfig, and passes the options to a reader for that preprocessor. Each reader walks the
 * words with OptionWords, where a keyword that takes a value pulls the following word, and writes
 * into the record in config.preprocessors. Several fields are appended to rather than replaced
 * (ports, portscan host choices, ARP hosts), so repeated lines add up. Names the reader does not
 * know are kept as unsupported lines.
 */
#include "console/snortconf/preprocessorreader.h"

#include "console/snortconf/configline.h"
#include "console/snortconf/snortconfig.h"

#include <QHash>

namespace qv {

namespace {

// Walks the option words of one line; a word that takes a value consumes the next one.
class OptionWords
{
public:
    explicit OptionWords(const QString &options) : m_words(optionwords(options)) {}

    // True once every word has been handed out, including for an empty options text.
    bool atend() const { return m_next >= m_words.size(); }
    // Past the end this returns an empty string instead of reading out of range, so a keyword that
    // ends the line, such as a trailing "timeout", yields an empty value.
    QString next() { return atend() ? QString() : m_words.at(m_next++); }

private:
    QStringList m_words;
    // Index of the next word to hand out; it only grows, so each word is read once.
    qsizetype m_next = 0;
};

// The words of a list up to and including the first one that ends with ",", without that
// comma, joined with single blanks.
QString takelist(OptionWords &words)
{
    // Example: after "ports", the words "21 23, memcap 100" give "21 23" and leave "memcap 100"
    // for the caller. If no word ends with a comma, the rest of the line is taken.
    QStringList list;
    while (!words.atend()) {
        const QString word = words.next();
        list.append(withouttrailingcomma(word));
        if (word.endsWith(QLatin1Char(',')))
            break;
    }
    return list.join(QLatin1Char(' '));
}

void appendword(QString &field, const QString &word)
{
    // A blank is added only between words, so the first word gets no leading blank and later lines
    // extend the same field.
    if (!field.isEmpty())
        field += QLatin1Char(' ');
    field += word;
}

void readfrag2options(const QString &options, TFrag2Options &frag2)
{
    OptionWords words(options);
    while (!words.atend()) {
        // Keywords and values lose a trailing comma, so "detect_state_problems," matches just like
        // the bare word.
        const QString word = withouttrailingcomma(words.next());
        if (word == QLatin1String("timeout"))
            frag2.frag2timeoutedit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("memcap"))
            frag2.frag2memcapedit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("min_ttl"))
            frag2.frag2minttledit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("ttl_limit"))
            frag2.frag2ttllimitedit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("detect_state_problems"))
            frag2.frag2statecheck = true;
    }
}

// The stream4 line and the reassembly line share one set of words.
void readstream4options(const QString &options, TStream4Options &stream4,
                        TStream4ReassembleOptions &reassemble)
{
    OptionWords words(options);
    while (!words.atend()) {
        const QString word = withouttrailingcomma(words.next());
        // Both the STREAM4 and the STREAM4_REASSEMBLE lines pass through here, so a reassembly
        // keyword on a stream4 line still sets the reassembly record, and the reverse.
        if (word == QLatin1String("detect_scans")) {
            stream4.s4detectcheck = true;
        } else if (word == QLatin1String("detect_state_problems")) {
            stream4.s4statecheck = true;
        } else if (word == QLatin1String("disable_evasion_alerts")) {
            stream4.s4noevasioncheck = true;
        } else if (word == QLatin1String("noinspect")) {
            stream4.s4nostatefullcheck = true;
        } else if (word == QLatin1String("log_flushed_streams")) {
            stream4.s4flush = true;
        } else if (word == QLatin1String("noalerts")) {
            reassemble.s4noalertscheck = true;
        } else if (word == QLatin1String("keepstats")) {
            stream4.s4keepcheck = true;
        } else if (word == QLatin1String("machine")) {
            // "machine" and "binary" only count when keep statistics is already on, from an
            // earlier "keepstats" on this line or from a previous line, so word order matters.
            if (stream4.s4keepcheck)
                stream4.s4format = TKeepStatsFormat::s4machine;
        } else if (word == QLatin1String("binary")) {
            if (stream4.s4keepcheck)
                stream4.s4format = TKeepStatsFormat::s4binary;
        } else if (word == QLatin1String("timeout")) {
            stream4.s4timeoutedit = numericfield(withouttrailingcomma(words.next()));
        } else if (word == QLatin1String("memcap")) {
            stream4.s4memcapedit = numericfield(withouttrailingcomma(words.next()));
        } else if (word == QLatin1String("min_ttl")) {
            stream4.s4minttledit = numericfield(withouttrailingcomma(words.next()));
        } else if (word == QLatin1String("ttl_limit")) {
            stream4.s4ttllimitedit = numericfield(withouttrailingcomma(words.next()));
        } else if (word == QLatin1String("clientonly")) {
            reassemble.s4clientcheck = true;
        } else if (word == QLatin1String("serveronly")) {
            reassemble.s4servercheck = true;
        } else if (word == QLatin1String("both")) {
            // "both" sets both sides. There is no keyword that clears a side already set.
            reassemble.s4clientcheck = true;
            reassemble.s4servercheck = true;
        } else if (word == QLatin1String("ports")) {
            // The port list runs to the first word that ends with a comma. An empty list adds
            // nothing to the ports already held.
            const QString ports = takelist(words);
            if (!ports.isEmpty())
                appendword(reassemble.s4portedit, ports);
        }
    }
}

void readhttpoptions(const QString &options, THttpDecodeOptions &http)
{
    OptionWords words(options);
    while (!words.atend()) {
        // Words are compared as they stand, without removing commas. Every word that is not a
        // known switch is taken as a port: "80 8080 unicode" gives ports "80 8080" with unicode
        // on.
        const QString word = words.next();
        if (word == QLatin1String("unicode"))
            http.httpunicheck = true;
        else if (word == QLatin1String("iis_alt_unicode"))
            http.httpiisucheck = true;
        else if (word == QLatin1String("double_encode"))
            http.httpdoublecheck = true;
        else if (word == QLatin1String("iis_flip_slash"))
            http.httpslashcheck = true;
        else if (word == QLatin1String("full_whitespace"))
            http.httpwhitecheck = true;
        else
            appendword(http.httpportedit, word);
    }
    // With no port word on the line and none from an earlier line, the port field falls back to
    // "80".
    if (http.httpportedit.isEmpty())
        http.httpportedit = QStringLiteral("80");
}

void readrpcoptions(const QString &options, TRpcDecodeOptions &rpc)
{
    OptionWords words(options);
    while (!words.atend()) {
        const QString word = words.next();
        if (word == QLatin1String("alert_fragments"))
            rpc.rpcalertfrag = true;
        else if (word == QLatin1String("no_alert_multiple_requests"))
            rpc.rpcnomultiple = true;
        else if (word == QLatin1String("no_alert_large_fragments"))
            rpc.rpcnofragsize = true;
        else if (word == QLatin1String("no_alert_incomplete"))
            rpc.rpcnosinglesize = true;
        else
            appendword(rpc.rpcportedit, word);
    }
    // With no port word, the port field falls back to "111".
    if (rpc.rpcportedit.isEmpty())
        rpc.rpcportedit = QStringLiteral("111");
}

void readbooptions(const QString &options, TBoOptions &bo)
{
    OptionWords words(options);
    while (!words.atend()) {
        const QString word = words.next();
        // Every word except "-nobrute" is stored as the key, so with several such words the last
        // one wins.
        if (word == QLatin1String("-nobrute"))
            bo.bobruteforcecheck = true;
        else
            bo.bokeyedit = word;
    }
}

void readportscanoptions(const QString &options, TPortscanOptions &portscan)
{
    OptionWords words(options);
    // The options are positional: host list, port count, timeout, log file. Missing trailing words
    // are filled with defaults below.
    if (!words.atend()) {
        portscan.pscanhostlist = words.next();
        // The host list is added to the choices unsorted and may duplicate an existing choice;
        // sorting is left to the caller after the last line.
        portscan.pscanhostchoices.append(portscan.pscanhostlist);
    }
    if (!words.atend())
        portscan.pscancountedit = words.next();
    if (!words.atend())
        portscan.pscantimeoutedit = words.next();
    if (!words.atend())
        portscan.pscanlogfileedit = words.next();
    // Example: options "$HOME_NET 10" give count "10", timeout "3" and log file "portscan.log".
    if (portscan.pscanhostlist.isEmpty())
        portscan.pscanhostlist = QStringLiteral("$HOME_NET");
    if (portscan.pscancountedit.isEmpty())
        portscan.pscancountedit = QStringLiteral("4");
    if (portscan.pscantimeoutedit.isEmpty())
        portscan.pscantimeoutedit = QStringLiteral("3");
    if (portscan.pscanlogfileedit.isEmpty())
        portscan.pscanlogfileedit = QStringLiteral("portscan.log");
}

void readconversationoptions(const QString &options, TConversationOptions &conversation)
{
    OptionWords words(options);
    while (!words.atend()) {
        const QString word = words.next();
        // Keywords are compared without removing commas. Numeric values are stripped of a trailing
        // comma.
        if (word == QLatin1String("timeout"))
            conversation.preconvtimeoutedit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("max_conversations"))
            conversation.preconvmaxconvedit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("alert_odd_protocols"))
            conversation.preconvalertcheck = true;
        else if (word == QLatin1String("allowed_ip_protocols"))
            conversation.preconvallowededit = takelist(words);
    }
}

void readportscan2options(const QString &options, TPortscan2Options &portscan2)
{
    OptionWords words(options);
    while (!words.atend()) {
        const QString word = words.next();
        if (word == QLatin1String("scanners_max"))
            portscan2.preport2scanedit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("targets_max"))
            portscan2.preport2targetmaxedit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("target_limit"))
            portscan2.preport2targetlimitedit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("port_limit"))
            portscan2.preport2portlimitedit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("timeout"))
            portscan2.preport2timeoutedit = numericfield(withouttrailingcomma(words.next()));
        else if (word == QLatin1String("log"))
            portscan2.preport2folderedit = withouttrailingcomma(words.next());
    }
}

// The preprocessor whose record a line of this (known) name fills.
TPreprocessor preprocessorofline(const QString &name)
{
    // Each ignore-hosts line maps to its scanner, and the detect-host line maps to arpspoof,
    // because those lines fill that record.
    static const QHash<QString, TPreprocessor> byname = {
        {QStringLiteral("FRAG2"), TPreprocessor::frag2},
        {QStringLiteral("STREAM4"), TPreprocessor::stream4},
        {QStringLiteral("STREAM4_REASSEMBLE"), TPreprocessor::stream4_reassemble},
        {QStringLiteral("HTTP_DECODE"), TPreprocessor::http_decode},
        {QStringLiteral("RPC_DECODE"), TPreprocessor::rpc_decode},
        {QStringLiteral("BO"), TPreprocessor::bo},
        {QStringLiteral("TELNET_DECODE"), TPreprocessor::telnet_decode},
        {QStringLiteral("ASN1_DECODE"), TPreprocessor::asn1_decode},
        {QStringLiteral("FNORD"), TPreprocessor::fnord},
        {QStringLiteral("PORTSCAN"), TPreprocessor::portscan},
        {QStringLiteral("PORTSCAN-IGNOREHOSTS"), TPreprocessor::portscan},
        {QStringLiteral("ARPSPOOF"), TPreprocessor::arpspoof},
        {QStringLiteral("ARPSPOOF_DETECT_HOST"), TPreprocessor::arpspoof},
        {QStringLiteral("CONVERSATION"), TPreprocessor::conversation},
        {QStringLiteral("PORTSCAN2"), TPreprocessor::portscan2},
        {QStringLiteral("PORTSCAN2-IGNOREHOSTS"), TPreprocessor::portscan2},
    };
    // An unknown name yields a default-constructed TPreprocessor, which is frag2, so this is
    // called only after the name has matched a known preprocessor.
    return byname.value(name);
}

void readstream4reassemble(const QString &options, TSnortConfig &config)
{
    // The message is shown only when stream4 was off; enabling is then done in either case.
    if (!config.isenabled(TPreprocessor::stream4)) {
        config.showinformation(QStringLiteral(
            "Stream4 preprocessor was activated, because Stream4_reassemble needs Stream4"));
    }
    // stream4 is switched on before the reassembly switch, so the dependency is met when
    // reassembly is enabled.
    config.setenabled(TPreprocessor::stream4, true);
    config.setenabled(TPreprocessor::stream4_reassemble, true);
    TStream4ReassembleOptions &reassemble = config.preprocessors.stream4_reassemble;
    readstream4options(options, config.preprocessors.stream4, reassemble);
    // With no side and no noalerts given, the client side is chosen: "ports 21 23," turns the
    // client side on.
    if (!reassemble.s4clientcheck && !reassemble.s4servercheck && !reassemble.s4noalertscheck)
        reassemble.s4clientcheck = true;
}

} // namespace

std::optional<TPreprocessor> readpreprocessorline(const QString &line, TSnortConfig &config)
{
    // Every branch below enables its preprocessor first and then reads options into the record
    // held in config.preprocessors.
    const PreprocessorLineParts parts = splitpreprocessorline(line);
    const QString &name = parts.name;
    const QString &options = parts.options;
    TPreprocessorOptions &records = config.preprocessors;

    if (name == QLatin1String("FRAG2")) {
        config.setenabled(TPreprocessor::frag2, true);
        readfrag2options(options, records.frag2);
    } else if (name == QLatin1String("STREAM4")) {
        config.setenabled(TPreprocessor::stream4, true);
        // Timeout and memcap are cleared so that a STREAM4 line without them leaves them empty;
        // the other stream4 fields keep their values from earlier lines.
        records.stream4.s4timeoutedit.clear();
        records.stream4.s4memcapedit.clear();
        readstream4options(options, records.stream4, records.stream4_reassemble);
    } else if (name == QLatin1String("STREAM4_REASSEMBLE")) {
        readstream4reassemble(options, config);
    } else if (name == QLatin1String("HTTP_DECODE")) {
        config.setenabled(TPreprocessor::http_decode, true);
        readhttpoptions(options, records.http_decode);
    } else if (name == QLatin1String("RPC_DECODE")) {
        config.setenabled(TPreprocessor::rpc_decode, true);
        readrpcoptions(options, records.rpc_decode);
    } else if (name == QLatin1String("BO")) {
        config.setenabled(TPreprocessor::bo, true);
        readbooptions(options, records.bo);
    } else if (name == QLatin1String("TELNET_DECODE")) {
        config.setenabled(TPreprocessor::telnet_decode, true);
    } else if (name == QLatin1String("ASN1_DECODE")) {
        config.setenabled(TPreprocessor::asn1_decode, true);
    } else if (name == QLatin1String("FNORD")) {
        config.setenabled(TPreprocessor::fnord, true);
    } else if (name == QLatin1String("PORTSCAN")) {
        config.setenabled(TPreprocessor::portscan, true);
        readportscanoptions(options, records.portscan);
    } else if (name == QLatin1String("PORTSCAN-IGNOREHOSTS")) {
        // The information is shown only when the ignore line switches portscan on.
        if (!config.isenabled(TPreprocessor::portscan)) {
            config.showinformation(QStringLiteral(
                "Portscan preprocessor was activated, because portscan-ignorehosts needs it"));
        }
        config.setenabled(TPreprocessor::portscan, true);
        // A non-empty option text replaces the whole ignore list. An empty one keeps the previous
        // list.
        if (!options.isEmpty())
            records.portscan.pscanignoreedit = options;
    } else if (name == QLatin1String("ARPSPOOF")) {
        config.setenabled(TPreprocessor::arpspoof, true);
        // A case-insensitive substring search, so "-unicast" anywhere in the options turns the
        // switch on.
        if (options.contains(QLatin1String("-UNICAST"), Qt::CaseInsensitive))
            records.arpspoof.arpunicheck = true;
    } else if (name == QLatin1String("ARPSPOOF_DETECT_HOST")) {
        config.setenabled(TPreprocessor::arpspoof, true);
        // Each detect-host line adds its whole option text as one entry, unsorted and duplicates
        // allowed, for the caller to sort later.
        if (!options.isEmpty())
            records.arpspoof.arphostlist.append(options);
    } else if (name == QLatin1String("CONVERSATION")) {
        config.setenabled(TPreprocessor::conversation, true);
        readconversationoptions(options, records.conversation);
    } else if (name == QLatin1String("PORTSCAN2")) {
        config.setenabled(TPreprocessor::portscan2, true);
        readportscan2options(options, records.portscan2);
    } else if (name == QLatin1String("PORTSCAN2-IGNOREHOSTS")) {
        if (!config.isenabled(TPreprocessor::portscan2)) {
            config.showinformation(QStringLiteral("Portscan2 preprocessor was activated, because "
                                                  "portscan-2ignorehosts needs it"));
        }
        config.setenabled(TPreprocessor::portscan2, true);
        if (!options.isEmpty())
            records.portscan2.preport2ignoreedit = options;
    } else {
        // The whole line is kept unchanged, name included, and no preprocessor is enabled for it.
        config.preunsupported.append(line);
        return std::nullopt;
    }
    // Only names matched above reach this point, so the lookup always finds the name.
    return preprocessorofline(name);
}

} // namespace qv
