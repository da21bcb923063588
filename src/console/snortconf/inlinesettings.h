#pragma once

#include <QString>

namespace qv {

// The checksum verification mode radio group; "All packets" is selected by default.
enum class TChecksumMode
{
    all,    // incchecksumallradio
    noip,   // incchecksumipradio
    notcp,  // incchecksumtcpradio
    noudp,  // incchecksumudpradio
    noicmp, // incchecksumicmpradio
    none,   // incchecksumnoneradio
};

// The word written after "config checksum_mode: ".
QString checksummodetext(TChecksumMode mode);

// The console settings of the parameters page that the configuration file carries in inline
// configuration mode. The writer reads them; the reader fills them (inline mode only).
struct TInlineSettings
{
    bool logginginlinecheck = false; // "Activate Snort inline configuration mode"
    QString snortlogfolder;          // folder part of directorylogedit, with a trailing separator
    bool loggingcheck = false;
    bool filtersetcheck = false;
    QString filteredit;
    QString ipedit; // home network
    QString interfaceedit;
    bool testingordercheck = false;
    bool incarpcheck = false;
    bool incpayloadcheck = false;
    bool incapplayercheck = false;
    bool inc2ndlayercheck = false;
    bool hideipcheck = false;
    bool incpacketrawcheck = false;
    bool incinterfacecheck = false;
    bool incchecksumcheckbox = false;
    TChecksumMode checksummode = TChecksumMode::all;
    bool incutcstampcheck = false;
    bool incyearcheck = false;
    bool incstreamcheck = false;
    QString snaplenedit;
};

} // namespace qv
