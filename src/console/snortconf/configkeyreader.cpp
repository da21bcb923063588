/*
 * Reads the key and value of a "config" line and applies it to the detection options, or to the
 * parameters page settings in inline mode. Keys arrive upper-cased from splitconfigline and pass
 * through modelconfigkey first. Detection keys are tried first and consume the line; other keys
 * reach the inline settings only when a target is given. Every flag key only sets a field to true
 * and never clears it, so the caller's starting values stay for keys that are absent.
 */
#include "console/snortconf/configkeyreader.h"

#include "console/snortconf/configline.h"
#include "console/snortconf/detectionoptions.h"
#include "console/snortconf/inlinesettings.h"

namespace qv {

namespace {

// The word the writer gives each mode; an unknown word checks all packets.
TChecksumMode checksummodefromtext(const QString &text)
{
    // all is left out of the loop on purpose: any text that matches none of the other modes,
    // including an empty value, gives all.
    for (const TChecksumMode mode :
         {TChecksumMode::noip, TChecksumMode::notcp, TChecksumMode::noudp, TChecksumMode::noicmp,
          TChecksumMode::none}) {
        if (checksummodetext(mode) == text)
            return mode;
    }
    return TChecksumMode::all;
}

bool readdetectionkey(const ConfigLineParts &parts, TDetectionOptions &detection)
{
    const QString &key = parts.key;
    // Valued keys take the value as read; switch keys ignore any value.
    if (key == QLatin1String("MIN_TTL"))
        detection.incminttl = parts.value;
    else if (key == QLatin1String("DISABLE_DECODE_ALERTS"))
        detection.incdecodephase = true;
    else if (key == QLatin1String("DISABLE_TCPOPT_EXPERIMENTAL_ALERTS"))
        detection.incexperimentaltcpopt = true;
    else if (key == QLatin1String("DISABLE_TCPOPT_OBSOLETE_ALERTS"))
        detection.inctcpoptobselete = true;
    else if (key == QLatin1String("DISABLE_TTCP_ALERTS"))
        detection.inctcpoptions = true;
    else if (key == QLatin1String("DISABLE_TCPOPT_ALERTS"))
        detection.inctcpoptvalid = true;
    else if (key == QLatin1String("DISABLE_IPOPT_ALERTS"))
        detection.incipoptvalid = true;
    else if (key == QLatin1String("DETECTION"))
        detection.incdetectionoptions = parts.value;
    else
        return false;
    return true;
}

void readinlinekey(const ConfigLineParts &parts, TInlineSettings &settings)
{
    const QString &key = parts.key;
    // A key that matches no branch changes nothing.
    if (key == QLatin1String("ORDER")) {
        settings.testingordercheck = true;
    } else if (key == QLatin1String("DECODE_ARP")) {
        settings.incarpcheck = true;
    } else if (key == QLatin1String("DUMP_CHARS_ONLY")) {
        settings.incpayloadcheck = true;
    } else if (key == QLatin1String("DUMP_PAYLOAD")) {
        settings.incapplayercheck = true;
    } else if (key == QLatin1String("DECODE_DATA_LINK")) {
        settings.inc2ndlayercheck = true;
    } else if (key == QLatin1String("BPF_FILE")) {
        // A filter file both checks the filter box and fills the field with the path.
        settings.filtersetcheck = true;
        settings.filteredit = parts.value;
    } else if (key == QLatin1String("REFERENCE_NET")) {
        settings.ipedit = parts.value;
    } else if (key == QLatin1String("INTERFACE")) {
        settings.interfaceedit = parts.value;
    } else if (key == QLatin1String("SNAPLEN")) {
        settings.snaplenedit = parts.value;
    } else if (key == QLatin1String("ALERT_WITH_INTERFACE_NAME")) {
        settings.incinterfacecheck = true;
    } else if (key == QLatin1String("NOLOG")) {
        settings.loggingcheck = true;
    } else if (key == QLatin1String("OBFUSCATE")) {
        settings.hideipcheck = true;
    } else if (key == QLatin1String("CHECKSUM_MODE")) {
        settings.incchecksumcheckbox = true;
        // The value is mapped back through the writer's words: the text for noudp gives noudp.
        settings.checksummode = checksummodefromtext(parts.value);
    } else if (key == QLatin1String("UTC")) {
        settings.incutcstampcheck = true;
    } else if (key == QLatin1String("DUMP_PAYLOAD_VERBOSE")) {
        settings.incpacketrawcheck = true;
    } else if (key == QLatin1String("SHOW_YEAR")) {
        settings.incyearcheck = true;
    } else if (key == QLatin1String("STATEFUL")) {
        settings.incstreamcheck = true;
    }
}

} // namespace

QString modelconfigkey(const QString &key)
{
    // Every key other than this alias is returned unchanged.
    if (key == QLatin1String("DISABLE_TCPOPT_TTCP_ALERTS"))
        return QStringLiteral("DISABLE_TTCP_ALERTS");
    return key;
}

void readconfigline(const QString &line, TDetectionOptions &detection,
                    TInlineSettings *inlinesettings)
{
    ConfigLineParts parts = splitconfigline(line);
    // "config disable_tcpopt_ttcp_alerts" splits to DISABLE_TCPOPT_TTCP_ALERTS, becomes
    // DISABLE_TTCP_ALERTS here, and then sets inctcpoptions.
    parts.key = modelconfigkey(parts.key);
    // A detection key never reaches the inline settings.
    if (readdetectionkey(parts, detection))
        return;
    // Without inline settings, every key other than a detection key is dropped.
    if (inlinesettings)
        readinlinekey(parts, *inlinesettings);
}

} // namespace qv
