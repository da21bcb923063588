/*
 * Turns option codes into Snort "config" lines. writeconfigoption maps one code, either a
 * command-line switch or a 2.x keyword, to its line, taking values from the inline settings or the
 * detection options. writeconfigoptions decides which codes are wanted and calls writeconfigoption
 * for each in a fixed order. Both get the version from config.snortversion through
 * snortversionnumber, and codes tied to newer versions need that number to reach 18 or 20. The
 * section always ends with a blank line.
 */
#include "console/snortconf/configoption.h"

#include <QDir>
#include <QStringList>

namespace qv {

namespace {

// Drops one trailing separator, the platform's or a backslash, so "C:\logs\" becomes "C:\logs"; a
// folder without one is returned as it is.
QString withouttrailingseparator(const QString &folder)
{
    if (folder.endsWith(QDir::separator()) || folder.endsWith(u'\\'))
        return folder.chopped(1);
    return folder;
}

// The 2.x codes whose line is "config " + the code.
const QStringList disablecodes = {
    QStringLiteral("disable_decode_alerts"),
    QStringLiteral("disable_tcpopt_experimental_alerts"),
    QStringLiteral("disable_tcpopt_obsolete_alerts"),
    QStringLiteral("disable_ttcp_alerts"),
    QStringLiteral("disable_tcpopt_alerts"),
    QStringLiteral("disable_ipopt_alerts"),
};

} // namespace

void writeconfigoption(const QString &code, const TSnortConfig &config,
                       const TInlineSettings &settings, TConfigLines &lines)
{
    const int version = snortversionnumber(config.snortversion);
    const TDetectionOptions &detection = config.detection;

    // The chain works as a set of version gates. Codes tested before the first version check are
    // written for any version. When none of them matched, a version below 18 returns, so "-k",
    // "-U", "-y" and "-z" need 18. Below 20 it returns again before min_ttl, detection and the
    // disable codes. For example, at version 18 "min_ttl" passes the first gate and returns at the
    // second.
    if (code == QLatin1String("-a"))
        lines.add(QLatin1String("config decode_arp"));
    else if (code == QLatin1String("-C"))
        lines.add(QLatin1String("config dump_chars_only"));
    else if (code == QLatin1String("-d"))
        lines.add(QLatin1String("config dump_payload"));
    else if (code == QLatin1String("-e"))
        lines.add(QLatin1String("config decode_data_link"));
    else if (code == QLatin1String("-F"))
        lines.add(QStringLiteral("config bpf_file: ") + settings.filteredit);
    else if (code == QLatin1String("-h"))
        lines.add(QStringLiteral("config reference_net: ") + settings.ipedit);
    else if (code == QLatin1String("-l"))
        lines.add(QStringLiteral("config logdir: ") +
                  withouttrailingseparator(settings.snortlogfolder));
    else if (code == QLatin1String("-N"))
        lines.add(QLatin1String("config nolog"));
    else if (code == QLatin1String("-o"))
        lines.add(QLatin1String("config order"));
    else if (code == QLatin1String("-O"))
        lines.add(QLatin1String("config obfuscate"));
    else if (code == QLatin1String("-I"))
        lines.add(QLatin1String("config alert_with_interface_name"));
    else if (code == QLatin1String("-X"))
        lines.add(QLatin1String("config dump_payload_verbose"));
    else if (code == QLatin1String("-P"))
        lines.add(QStringLiteral("config snaplen: ") + settings.snaplenedit);
    else if (version < 18)
        return;
    else if (code == QLatin1String("-k"))
        lines.add(QStringLiteral("config checksum_mode: ") +
                  checksummodetext(settings.checksummode));
    else if (code == QLatin1String("-U"))
        lines.add(QLatin1String("config utc"));
    else if (code == QLatin1String("-y"))
        lines.add(QLatin1String("config show_year"));
    else if (code == QLatin1String("-z"))
        lines.add(QLatin1String("config stateful"));
    else if (version < 20)
        return;
    else if (code == QLatin1String("min_ttl"))
        lines.add(QStringLiteral("config min_ttl: ") + detection.incminttl);
    else if (code == QLatin1String("detection"))
        lines.add(QStringLiteral("config detection: ") + detection.incdetectionoptions);
    else if (disablecodes.contains(code))
        lines.add(QStringLiteral("config ") + code);
}

void writeconfigoptions(const TSnortConfig &config, const TInlineSettings &settings,
                        TConfigLines &lines)
{
    // Adds the option's line only when its condition holds; writeconfigoption still applies its
    // own version gates.
    const auto option = [&](bool wanted, QLatin1String code) {
        if (wanted)
            writeconfigoption(code, config, settings, lines);
    };
    const int version = snortversionnumber(config.snortversion);
    const TDetectionOptions &detection = config.detection;

    // The 2.x detection options come first, each only when its flag is set. The text options need
    // more than blanks, so a min_ttl of "  " writes nothing.
    if (version >= 20) {
        option(!detection.incminttl.trimmed().isEmpty(), QLatin1String("min_ttl"));
        option(detection.incdecodephase, QLatin1String("disable_decode_alerts"));
        option(detection.incexperimentaltcpopt,
               QLatin1String("disable_tcpopt_experimental_alerts"));
        option(detection.inctcpoptobselete, QLatin1String("disable_tcpopt_obsolete_alerts"));
        option(detection.inctcpoptions, QLatin1String("disable_ttcp_alerts"));
        option(detection.inctcpoptvalid, QLatin1String("disable_tcpopt_alerts"));
        option(detection.incipoptvalid, QLatin1String("disable_ipopt_alerts"));
        // Read back from the file, whose only store it is; so it is written back too.
        option(!detection.incdetectionoptions.trimmed().isEmpty(), QLatin1String("detection"));
    }

    // Only in inline configuration mode. The log folder line is then always written, even when the
    // folder is empty.
    if (settings.logginginlinecheck) {
        option(true, QLatin1String("-l"));
        option(settings.loggingcheck, QLatin1String("-N"));
        option(settings.filtersetcheck, QLatin1String("-F"));
        option(!settings.ipedit.isEmpty(), QLatin1String("-h"));
        option(settings.testingordercheck, QLatin1String("-o"));
        option(settings.incarpcheck, QLatin1String("-a"));
        option(settings.incpayloadcheck, QLatin1String("-C"));
        option(settings.incapplayercheck, QLatin1String("-d"));
        option(settings.inc2ndlayercheck, QLatin1String("-e"));
        option(settings.hideipcheck, QLatin1String("-O"));
        option(settings.incpacketrawcheck, QLatin1String("-X"));
        option(settings.incinterfacecheck, QLatin1String("-I"));
        // Skipped below 18; writeconfigoption would write nothing for these codes there anyway.
        if (version >= 18) {
            option(settings.incchecksumcheckbox, QLatin1String("-k"));
            option(settings.incutcstampcheck, QLatin1String("-U"));
            option(settings.incyearcheck, QLatin1String("-y"));
            option(settings.incstreamcheck, QLatin1String("-z"));
        }
        // The snap length goes last, after the 1.8 codes, whenever its field is not empty; its
        // text is appended as it stands.
        option(!settings.snaplenedit.isEmpty(), QLatin1String("-P"));
    }
    // The blank line closes the section even when nothing was written, as outside inline mode with
    // a version below 20.
    lines.blank();
}

} // namespace qv
