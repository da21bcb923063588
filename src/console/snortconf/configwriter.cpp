/*
 * Produces and saves Snort's configuration text. When the model holds a document read from a file,
 * buildconf merges the model's changes into that file. Otherwise it writes a fresh file section by
 * section through TConfigLines. saveconf refuses while the model reports a lock refusal, writes
 * the text atomically with QSaveFile and then calls the reload callback whether or not the write
 * worked. The second overload reloads with readconf and passes on its error only when writing
 * succeeded.
 */
#include "console/snortconf/configwriter.h"

#include "console/snortconf/configlines.h"
#include "console/snortconf/configoption.h"
#include "console/snortconf/confmerge.h"
#include "console/snortconf/confrendering.h"
#include "console/snortconf/preprocessorblocks.h"

#include <QSaveFile>

namespace qv {

namespace {

void writeheader(TConfigLines &lines)
{
    lines.addcomments(
        {"#--------------------------------------------------", "# Snort Quorvane ruleset",
         "#--------------------------------------------------",
         "# Generated using Quorvane 1.1 RC4",
         "###################################################",
         "# You can take the following steps to create your",
         "# own custom configuration:", "# 1) Set the network variables for your network",
         "# 2) Configure preprocessors", "# 3) Configure output plugins",
         "# 4) Customize your rule set", "###################################################"});
    lines.blank();
}

void writevariables(const TSnortConfig &config, TConfigLines &lines)
{
    lines.addcomments({"###################################################",
                       "# Step #1: Set the network variables:",
                       "# You must change the following variables to reflect",
                       "# your local network. The variable is currently",
                       "# setup for an RFC 1918 address space.",
                       "###################################################"});
    // Every variable is written with the "var" keyword, whatever keyword it was read with.
    for (const TNetVariable &variable : config.netvarlist)
        lines.add(QStringLiteral("var ") + variable.name + u' ' + variable.value);
    lines.blank();
}

// A ruletype with children becomes a "ruletype NAME" block with its children indented by one
// blank; every other top-level item is its own line. A block is closed before anything else at
// the top level, also before the next ruletype: Snort would reject two blocks run together.
void writeoutputs(const TSnortConfig &config, TConfigLines &lines)
{
    lines.addcomments({"####################################################################",
                       "# Step #3: Configure output plugins", "#",
                       "# General configuration for output plugins is of the form:", "#",
                       "# output <name_of_plugin>: <configuration_options>"});
    // Each top-level item's lines come from outputitemlines and are added in tree order,
    // unchanged.
    for (const TOutputItem &item : config.outputtree.items()) {
        for (const QString &line : outputitemlines(item))
            lines.add(line);
    }
    lines.blank();
}

void writeremarks(TConfigLines &lines)
{
    lines.addcomments(
        {"####################################################################",
         "# Step #4: Customize your rule set", "#",
         "# The rules below are general. Some of them may give false positives",
         "# on your network: where a rule does not apply to your network,",
         "# comment it out or remove its rule file from the list.", "#",
         "# Running all rules on a slow machine can make Snort drop packets.",
         "# Keep only the rule sets that matter for your hosts and services.", "#",
         "#=========================================", "# Include all relevant rulesets here", "#",
         "# The shellcode, policy, info, backdoor and virus rule sets are",
         "# disabled by default. They need tuning and alert on much traffic",
         "# that a network may well consider normal.",
         "#========================================="});
    lines.blank();
}

void writerulefiles(const TSnortConfig &config, TConfigLines &lines)
{
    lines.add(QLatin1String("# Classification configuration file"));
    // The classification include is written even for an empty label, giving the line "include ".
    lines.add(QStringLiteral("include ") + config.ruleclassificationlabel);
    lines.blank();
    lines.add(QLatin1String("# Rule/Signature files:"));
    // Disabled files are written behind "#", which the reader takes back as disabled rule files.
    for (const TRuleFileEntry &entry : config.idsrulefilelist)
        lines.add((entry.enabled ? QStringLiteral("include ") : QStringLiteral("#include ")) +
                  entry.path);
}

} // namespace

QByteArray buildconf(const TSnortConfig &config, const TInlineSettings &settings)
{
    // readconf sets document.present, so a model read from a file keeps that file's lines; the
    // sections below serve only other models.
    if (config.document.present)
        return mergeconf(config, settings);
    TConfigLines lines;
    // These calls run in the order of the sections in the file.
    writeheader(lines);
    writeconfigoptions(config, settings, lines);
    writevariables(config, lines);
    writepreprocessors(config, lines);
    writeoutputs(config, lines);
    writeremarks(lines);
    writerulefiles(config, lines);
    return lines.text();
}

bool saveconf(const TSnortConfig &config, const TInlineSettings &settings,
              const QString &idsrulesetedit, const std::function<void()> &reload, QString *error)
{
    if (const std::optional<TLockRefusal> refusal = config.lockrefusal()) {
        if (error)
            *error = refusal->message;
        return false;
    }

    const QByteArray text = buildconf(config, settings);
    QSaveFile file(idsrulesetedit);
    QString failure;
    // Only the message template is picked here; the file name and error string fill it once,
    // below.
    if (!file.open(QIODevice::WriteOnly))
        failure = QStringLiteral("Cannot create file \"%1\". %2");
    else if (file.write(text) != text.size() || !file.commit())
        failure = QStringLiteral("Cannot write file \"%1\". %2");
    if (!failure.isEmpty()) {
        failure = failure.arg(idsrulesetedit, file.errorString());
        // cancelWriting discards the temporary file, so the old file stays as it was.
        file.cancelWriting();
    }

    // Reload runs even after a failed write, so the model is read back from the file as it stands.
    if (reload)
        reload();
    // On success error receives an empty string rather than being left unchanged.
    if (error)
        *error = failure;
    return failure.isEmpty();
}

bool saveconf(TSnortConfig &config, const TInlineSettings &settings, const QString &idsrulesetedit,
              const ReadContext &context, QString *error)
{
    QString readerror;
    // The ReadConfResult of readconf is dropped; only its error message is kept.
    const bool written = saveconf(
        config, settings, idsrulesetedit,
        [&] { readconf(idsrulesetedit, config, context, &readerror); }, error);
    // A read-back error replaces the message only when writing succeeded; after a failed write,
    // error keeps the write message from the inner saveconf.
    if (written && error)
        *error = readerror;
    return written;
}

} // namespace qv
