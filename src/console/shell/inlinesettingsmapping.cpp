/*
 * Translates between the console settings and the inline settings that the configuration writer
 * and reader share. It has three parts: a number-to-checksum-mode lookup, a field-by-field copy
 * out, and a copy back of the two values the reader may change.
 */
#include "console/shell/inlinesettingsmapping.h"

namespace qv {

std::optional<TChecksumMode> checksumModeOf(qint32 Checksummode)
{
    switch (Checksummode) {
    case 1:
        return TChecksumMode::all;
    case 2:
        return TChecksumMode::noip;
    case 3:
        return TChecksumMode::notcp;
    case 4:
        return TChecksumMode::noudp;
    case 5:
        return TChecksumMode::noicmp;
    case 6:
        return TChecksumMode::none;
    // Any number outside 1..6, 0 included, has no mode, and the caller chooses the fallback.
    default:
        return std::nullopt;
    }
}

TInlineSettings inlineSettingsOf(const TConsoleSettings &settings)
{
    TInlineSettings result;
    result.logginginlinecheck = settings.Inlineconfig;
    result.snortlogfolder = settings.logfolder;
    result.loggingcheck = settings.DisableLogging;
    result.filtersetcheck = settings.Filterset;
    result.filteredit = settings.Filterfile;
    result.ipedit = settings.Homenetedit;
    result.interfaceedit = settings.Interface;
    result.testingordercheck = settings.Ruletestingorder;
    result.incarpcheck = settings.ARP;
    result.incpayloadcheck = settings.Payloaddata;
    result.incapplayercheck = settings.Applayer;
    result.inc2ndlayercheck = settings.Secondlayer;
    result.hideipcheck = settings.ObfuscateIP;
    result.incpacketrawcheck = settings.Rawpackets;
    result.incinterfacecheck = settings.Interfacename;
    result.incchecksumcheckbox = settings.Checksumcheck;
    // An unknown stored mode falls back to all: a stored 0 or 7 gives TChecksumMode::all.
    result.checksummode = checksumModeOf(settings.Checksummode).value_or(TChecksumMode::all);
    result.incutcstampcheck = settings.UTC;
    result.incyearcheck = settings.Year;
    result.incstreamcheck = settings.Stream4option;
    result.snaplenedit = settings.Snaplenedit;
    return result;
}

// Only the home network and the interface come back. Every other field of read is ignored, and
// settings keeps its own values for them.
void takeReadInlineSettings(const TInlineSettings &read, TConsoleSettings &settings)
{
    settings.Homenetedit = read.ipedit;
    settings.Interface = read.interfaceedit;
}

} // namespace qv
