/*
 * Flattens a TSnortConfig or a TInlineSettings into a QMap from field key to text, so that two
 * models compare as maps. Booleans become "on" or "off", and list items get indexed keys such as
 * "var[0]". Output plugins get two-level keys "output[i]" and "output[i][j]". A caller dumps a
 * base and a changed model with the same function, then passes both maps to dumpdifference, which
 * lists only the keys that differ.
 */
#pragma once

// Test helper: the whole configuration model and the inline settings as "field=value" pairs, so
// that tests compare models field by field and name the fields that differ.

#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/snortconfig.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace qv::test {

using ModelDump = QMap<QString, QString>;

inline QString flag(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// Each item gets its own key, e.g. {"a","b"} under x gives x[0]=a and x[1]=b. An empty list adds
// no key, so a change in list length shows as new or absent keys in dumpdifference.
inline void dumplist(ModelDump &dump, const QString &name, const QStringList &list)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        dump.insert(QStringLiteral("%1[%2]").arg(name).arg(i), list.at(i));
}

// The kind as its integer, a blank, then the text; e.g. kind 1 with text t gives "1 t".
inline QString outputitemtext(const TOutputItem &item)
{
    return QString::number(static_cast<int>(item.kind)) + QLatin1Char(' ') + item.text;
}

inline ModelDump dumpmodel(const TSnortConfig &config)
{
    ModelDump d;
    // QMap::insert replaces an existing key, so a name used twice keeps only its last value.
    const auto put = [&d](const char *name, const QString &value) {
        d.insert(QLatin1String(name), value);
    };
    // Name and value are joined by '|'. QMap orders keys as strings, so "var[10]" sorts before
    // "var[2]".
    for (qsizetype i = 0; i < config.netvarlist.size(); ++i) {
        d.insert(QStringLiteral("var[%1]").arg(i),
                 config.netvarlist.at(i).name + QLatin1Char('|') + config.netvarlist.at(i).value);
    }
    const TDetectionOptions &det = config.detection;
    put("incminttl", det.incminttl);
    put("incdecodephase", flag(det.incdecodephase));
    put("incexperimentaltcpopt", flag(det.incexperimentaltcpopt));
    put("inctcpoptobselete", flag(det.inctcpoptobselete));
    put("inctcpoptions", flag(det.inctcpoptions));
    put("incipoptvalid", flag(det.incipoptvalid));
    put("inctcpoptvalid", flag(det.inctcpoptvalid));
    put("incdetectionoptions", det.incdetectionoptions);

    // One key per entry of allpreprocessors, named by preprocessorswitchname, with its isenabled
    // state.
    for (const TPreprocessor p : allpreprocessors)
        d.insert(preprocessorswitchname(p), flag(config.isenabled(p)));
    const TPreprocessorOptions &pre = config.preprocessors;
    put("frag2timeoutedit", pre.frag2.frag2timeoutedit);
    put("frag2memcapedit", pre.frag2.frag2memcapedit);
    put("frag2minttledit", pre.frag2.frag2minttledit);
    put("frag2ttllimitedit", pre.frag2.frag2ttllimitedit);
    put("frag2statecheck", flag(pre.frag2.frag2statecheck));
    const TStream4Options &s4 = pre.stream4;
    put("s4detectcheck", flag(s4.s4detectcheck));
    put("s4statecheck", flag(s4.s4statecheck));
    put("s4keepcheck", flag(s4.s4keepcheck));
    // Only two outcomes: any format other than s4machine dumps as s4binary.
    put("s4format", s4.s4format == TKeepStatsFormat::s4machine ? QStringLiteral("s4machine")
                                                               : QStringLiteral("s4binary"));
    put("s4nostatefullcheck", flag(s4.s4nostatefullcheck));
    put("s4noevasioncheck", flag(s4.s4noevasioncheck));
    put("s4timeoutedit", s4.s4timeoutedit);
    put("s4memcapedit", s4.s4memcapedit);
    put("s4minttledit", s4.s4minttledit);
    put("s4ttllimitedit", s4.s4ttllimitedit);
    put("s4flush", flag(s4.s4flush));
    const TStream4ReassembleOptions &re = pre.stream4_reassemble;
    put("s4clientcheck", flag(re.s4clientcheck));
    put("s4servercheck", flag(re.s4servercheck));
    put("s4noalertscheck", flag(re.s4noalertscheck));
    put("s4portedit", re.s4portedit);
    const THttpDecodeOptions &http = pre.http_decode;
    put("httpportedit", http.httpportedit);
    put("httpunicheck", flag(http.httpunicheck));
    put("httpiisucheck", flag(http.httpiisucheck));
    put("httpdoublecheck", flag(http.httpdoublecheck));
    put("httpslashcheck", flag(http.httpslashcheck));
    put("httpwhitecheck", flag(http.httpwhitecheck));
    const TRpcDecodeOptions &rpc = pre.rpc_decode;
    put("rpcportedit", rpc.rpcportedit);
    put("rpcalertfrag", flag(rpc.rpcalertfrag));
    put("rpcnomultiple", flag(rpc.rpcnomultiple));
    put("rpcnofragsize", flag(rpc.rpcnofragsize));
    put("rpcnosinglesize", flag(rpc.rpcnosinglesize));
    put("bokeyedit", pre.bo.bokeyedit);
    put("bobruteforcecheck", flag(pre.bo.bobruteforcecheck));
    const TPortscanOptions &ps = pre.portscan;
    put("pscanhostlist", ps.pscanhostlist);
    dumplist(d, QStringLiteral("pscanhostchoices"), ps.pscanhostchoices);
    put("pscancountedit", ps.pscancountedit);
    put("pscantimeoutedit", ps.pscantimeoutedit);
    put("pscanlogfileedit", ps.pscanlogfileedit);
    put("pscanignoreedit", ps.pscanignoreedit);
    put("arpunicheck", flag(pre.arpspoof.arpunicheck));
    dumplist(d, QStringLiteral("arphostlist"), pre.arpspoof.arphostlist);
    put("arpipedit", pre.arpspoof.arpipedit);
    const TConversationOptions &conv = pre.conversation;
    put("preconvallowededit", conv.preconvallowededit);
    put("preconvtimeoutedit", conv.preconvtimeoutedit);
    put("preconvmaxconvedit", conv.preconvmaxconvedit);
    put("preconvalertcheck", flag(conv.preconvalertcheck));
    const TPortscan2Options &ps2 = pre.portscan2;
    put("preport2scanedit", ps2.preport2scanedit);
    put("preport2targetmaxedit", ps2.preport2targetmaxedit);
    put("preport2targetlimitedit", ps2.preport2targetlimitedit);
    put("preport2portlimitedit", ps2.preport2portlimitedit);
    put("preport2timeoutedit", ps2.preport2timeoutedit);
    put("preport2folderedit", ps2.preport2folderedit);
    put("preport2ignoreedit", ps2.preport2ignoreedit);
    dumplist(d, QStringLiteral("preunsupported"), config.preunsupported);

    // Two levels are walked: top items as output[i], and their direct children as output[i][j].
    const QList<TOutputItem> &items = config.outputtree.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        d.insert(QStringLiteral("output[%1]").arg(i), outputitemtext(items.at(i)));
        const QList<TOutputItem> &children = items.at(i).children;
        for (qsizetype j = 0; j < children.size(); ++j) {
            d.insert(QStringLiteral("output[%1][%2]").arg(i).arg(j),
                     outputitemtext(children.at(j)));
        }
    }
    put("ruleclassificationlabel", config.ruleclassificationlabel);
    // Each rule file dumps as its flag, a blank, then its path, e.g. "off $RULE_PATH/x.rules".
    for (qsizetype i = 0; i < config.idsrulefilelist.size(); ++i) {
        const TRuleFileEntry &entry = config.idsrulefilelist.at(i);
        d.insert(QStringLiteral("idsrulefilelist[%1]").arg(i),
                 flag(entry.enabled) + QLatin1Char(' ') + entry.path);
    }
    return d;
}

// The inline settings as the same kind of map; the checksum mode goes through checksummodetext, so
// it shows as text rather than a number.
inline ModelDump dumpinline(const TInlineSettings &s)
{
    ModelDump d;
    const auto put = [&d](const char *name, const QString &value) {
        d.insert(QLatin1String(name), value);
    };
    put("logginginlinecheck", flag(s.logginginlinecheck));
    put("snortlogfolder", s.snortlogfolder);
    put("loggingcheck", flag(s.loggingcheck));
    put("filtersetcheck", flag(s.filtersetcheck));
    put("filteredit", s.filteredit);
    put("ipedit", s.ipedit);
    put("interfaceedit", s.interfaceedit);
    put("testingordercheck", flag(s.testingordercheck));
    put("incarpcheck", flag(s.incarpcheck));
    put("incpayloadcheck", flag(s.incpayloadcheck));
    put("incapplayercheck", flag(s.incapplayercheck));
    put("inc2ndlayercheck", flag(s.inc2ndlayercheck));
    put("hideipcheck", flag(s.hideipcheck));
    put("incpacketrawcheck", flag(s.incpacketrawcheck));
    put("incinterfacecheck", flag(s.incinterfacecheck));
    put("incchecksumcheckbox", flag(s.incchecksumcheckbox));
    put("checksummode", checksummodetext(s.checksummode));
    put("incutcstampcheck", flag(s.incutcstampcheck));
    put("incyearcheck", flag(s.incyearcheck));
    put("incstreamcheck", flag(s.incstreamcheck));
    put("snaplenedit", s.snaplenedit);
    return d;
}

// "field=value" for every field whose value differs from the base (or is missing there), and
// "field=<absent>" for fields only the base has; sorted by field name.
inline QStringList dumpdifference(const ModelDump &base, const ModelDump &changed)
{
    // Example: base {a=1, b=2, d=5} and changed {a=1, b=3, c=4} give b=3 and c=4 from this pass,
    // then d=<absent> from the next.
    QStringList lines;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        if (!base.contains(it.key()) || base.value(it.key()) != it.value())
            lines.append(it.key() + QLatin1Char('=') + it.value());
    }
    // Second pass: keys that only the base has.
    for (auto it = base.cbegin(); it != base.cend(); ++it) {
        if (!changed.contains(it.key()))
            lines.append(it.key() + QStringLiteral("=<absent>"));
    }
    // Lines begin with their key, so sorting orders them by field name, independent of which pass
    // added them.
    lines.sort();
    return lines;
}

} // namespace qv::test
