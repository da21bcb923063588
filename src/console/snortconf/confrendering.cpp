/*
 * Turns the model into the writer's line forms, grouped by kind: variable lines, the unsupported
 * text, output items, rule file includes, one line list per preprocessor, and the config lines
 * grouped by key. The config lines come from writeconfigoptions into a TConfigLines buffer and are
 * then split by key, with configkeys keeping the order in which each key first appeared.
 * ownedconfigkeys says which of those keys the model answers for. snapshotconf renders once with
 * the settings the reader filled, or default settings, and drops the LOGDIR lines.
 */
#include "console/snortconf/confrendering.h"

#include "console/snortconf/configline.h"
#include "console/snortconf/configlines.h"
#include "console/snortconf/configoption.h"
#include "console/snortconf/preprocessorblocks.h"
#include "console/snortconf/snortconfig.h"

namespace qv {

namespace {

// The keys of the lines writeconfigoptions writes only in inline configuration mode.
const QSet<QString> &inlinekeys()
{
    // Built on the first call and shared by every later one.
    static const QSet<QString> keys = {
        QStringLiteral("LOGDIR"),
        QStringLiteral("NOLOG"),
        QStringLiteral("BPF_FILE"),
        QStringLiteral("REFERENCE_NET"),
        QStringLiteral("ORDER"),
        QStringLiteral("DECODE_ARP"),
        QStringLiteral("DUMP_CHARS_ONLY"),
        QStringLiteral("DUMP_PAYLOAD"),
        QStringLiteral("DECODE_DATA_LINK"),
        QStringLiteral("OBFUSCATE"),
        QStringLiteral("DUMP_PAYLOAD_VERBOSE"),
        QStringLiteral("ALERT_WITH_INTERFACE_NAME"),
        QStringLiteral("CHECKSUM_MODE"),
        QStringLiteral("UTC"),
        QStringLiteral("SHOW_YEAR"),
        QStringLiteral("STATEFUL"),
        QStringLiteral("SNAPLEN"),
    };
    return keys;
}

// The keys of the detection and decoding lines; ownedconfigkeys includes them whether or not
// inline mode is on.
const QSet<QString> &detectionkeys()
{
    static const QSet<QString> keys = {
        QStringLiteral("MIN_TTL"),
        QStringLiteral("DISABLE_DECODE_ALERTS"),
        QStringLiteral("DISABLE_TCPOPT_EXPERIMENTAL_ALERTS"),
        QStringLiteral("DISABLE_TCPOPT_OBSOLETE_ALERTS"),
        QStringLiteral("DISABLE_TTCP_ALERTS"),
        QStringLiteral("DISABLE_TCPOPT_ALERTS"),
        QStringLiteral("DISABLE_IPOPT_ALERTS"),
        QStringLiteral("DETECTION"),
    };
    return keys;
}

} // namespace

QStringList outputitemlines(const TOutputItem &item)
{
    if (item.children.isEmpty())
        return {item.text};
    // For example, an item "redalert" with one child "output alert_fast: a" gives "ruletype
    // redalert", " {", " output alert_fast: a" and " }".
    QStringList lines = {QStringLiteral("ruletype ") + item.text, QStringLiteral(" {")};
    for (const TOutputItem &child : item.children)
        lines.append(u' ' + child.text);
    lines.append(QStringLiteral(" }"));
    return lines;
}

TConfRendering renderconf(const TSnortConfig &config, const TInlineSettings &settings)
{
    TConfRendering rendering;
    // One line per variable, in model order; a name that appears twice gives two lines.
    for (const TNetVariable &variable : config.netvarlist)
        rendering.variables.append(variable.line());
    rendering.unsupported = config.preunsupported;
    for (const TOutputItem &item : config.outputtree.items())
        rendering.outputs.append(outputitemlines(item).join(u'\n'));
    for (const TRuleFileEntry &entry : config.idsrulefilelist)
        rendering.rulefiles.append(
            (entry.enabled ? QStringLiteral("include ") : QStringLiteral("#include ")) +
            entry.path);
    // Indexed by the preprocessor's enum value, one entry per member of allpreprocessors.
    for (const TPreprocessor preprocessor : allpreprocessors)
        rendering.preprocessors[int(preprocessor)] = preprocessorlines(config, preprocessor);

    TConfigLines options;
    writeconfigoptions(config, settings, options);
    for (const QString &line : options.lines()) {
        // Blank lines carry no key and are skipped.
        if (line.isEmpty())
            continue;
        const QString key = splitconfigline(line).key;
        // Lines that share a key stay together in the order written; for example "config
        // detection: a" then "config detection: b" give one key with both lines.
        if (!rendering.config.contains(key))
            rendering.configkeys.append(key);
        rendering.config[key].append(line);
    }
    return rendering;
}

QSet<QString> ownedconfigkeys(const TInlineSettings &settings)
{
    QSet<QString> keys = detectionkeys();
    // The inline keys count only when inline configuration mode is switched on.
    if (settings.logginginlinecheck)
        keys.unite(inlinekeys());
    return keys;
}

TConfSnapshot snapshotconf(const TSnortConfig &config, const TInlineSettings *settings)
{
    TConfSnapshot snapshot;
    // Without settings, the defaults leave inline mode off, so none of the inline-only lines are
    // rendered.
    snapshot.rendering = renderconf(config, settings ? *settings : TInlineSettings{});
    // The log folder comes from the console's settings, never from the file: in inline mode it
    // is always written from the settings.
    snapshot.rendering.config.remove(QStringLiteral("LOGDIR"));
    // Records whether the reader filled parameters page settings.
    snapshot.inlineread = settings != nullptr;
    snapshot.classification = config.ruleclassificationlabel;
    return snapshot;
}

} // namespace qv
