#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace qv {

// The preprocessors the wizard knows, in the order the writer emits their blocks.
enum class TPreprocessor
{
    frag2,
    stream4,
    stream4_reassemble,
    http_decode,
    rpc_decode,
    bo,
    telnet_decode,
    portscan,
    arpspoof,
    asn1_decode,
    fnord,
    conversation,
    portscan2,
};

inline constexpr int preprocessorcount = 13;

inline constexpr std::array<TPreprocessor, preprocessorcount> allpreprocessors = {
    TPreprocessor::frag2,         TPreprocessor::stream4,    TPreprocessor::stream4_reassemble,
    TPreprocessor::http_decode,   TPreprocessor::rpc_decode, TPreprocessor::bo,
    TPreprocessor::telnet_decode, TPreprocessor::portscan,   TPreprocessor::arpspoof,
    TPreprocessor::asn1_decode,   TPreprocessor::fnord,      TPreprocessor::conversation,
    TPreprocessor::portscan2,
};

// The name of the enable switch, e.g. "predefragcheck" for frag2.
QString preprocessorswitchname(TPreprocessor preprocessor);

// Option records. Text fields hold the text as typed; switches start off. The enable switches
// live in TSnortConfig, which keeps the availability and dependency rules.

struct TFrag2Options
{
    QString frag2timeoutedit;  // "Timeout (s, 60):"
    QString frag2memcapedit;   // "Memory usage (Bytes):"
    QString frag2minttledit;   // "Minimum TTL of packets (0):"
    QString frag2ttllimitedit; // "TTL limit (+/- min_ttl, 5):"
    bool frag2statecheck = false;
};

// The statistics format radio pair of stream4.
enum class TKeepStatsFormat
{
    s4machine, // "Machine/Flat log format" (default)
    s4binary,  // "Binary/Unified log format"
};

struct TStream4Options
{
    bool s4detectcheck = false; // "Detect scans (recommended)"
    bool s4statecheck = false;  // "Detect state problems (noisy)"
    bool s4keepcheck = false;   // "Keep session statistics"
    TKeepStatsFormat s4format = TKeepStatsFormat::s4machine;
    bool s4nostatefullcheck = false; // "Disable stateful inspection (not recommended)"
    bool s4noevasioncheck = false;   // "Disable evasion alerts"
    QString s4timeoutedit;           // "Timeout (s, 30):"
    QString s4memcapedit;            // "Memory usage (Bytes):"
    QString s4minttledit;            // "Minimum TTL of packets (1):"
    QString s4ttllimitedit;          // "TTL limit (+/- min_ttl, 5):"
    bool s4flush = false;            // "Log flushed streams"
};

struct TStream4ReassembleOptions
{
    bool s4clientcheck = false;   // "Client side"
    bool s4servercheck = false;   // "Server side"
    bool s4noalertscheck = false; // "No alerts from Stream4 (not recommended)"
    QString s4portedit;           // "Ports (space separated):"
};

struct THttpDecodeOptions
{
    QString httpportedit;         // "Ports (80):"
    bool httpunicheck = false;    // "Normalize unicode"
    bool httpiisucheck = false;   // "IIS %u encoding"
    bool httpdoublecheck = false; // "Double encoding alert"
    bool httpslashcheck = false;  // "Normalize slashes (\\ as /)"
    bool httpwhitecheck = false;  // "\\t tab/whitespace (Apache)"
};

struct TRpcDecodeOptions
{
    QString rpcportedit;          // "Ports (111):"
    bool rpcalertfrag = false;    // "Alert on fragmented packet"
    bool rpcnomultiple = false;   // "Multiple RPC requests/packet"
    bool rpcnofragsize = false;   // "Fragmented size exceeds current packet size"
    bool rpcnosinglesize = false; // "Single segment exceeds current packet size"
};

struct TBoOptions
{
    QString bokeyedit;              // "Default key # (default: 31337):"
    bool bobruteforcecheck = false; // "Disable Brute-Force (recommended)"
};

struct TPortscanOptions
{
    QString pscanhostlist;        // the text of "Monitored hosts/networks:"
    QStringList pscanhostchoices; // its choices, "$" + variable name, kept sorted
    QString pscancountedit;       // "# of ports:" (at most 5 characters)
    QString pscantimeoutedit;     // "Timeout:" (at most 5 characters)
    QString pscanlogfileedit;     // "Portscan log file:"
    QString pscanignoreedit;      // "Ignored hosts (space separated):"
};

struct TArpspoofOptions
{
    bool arpunicheck = false; // "Unicast ARP request detection"
    QStringList arphostlist;  // "IP MAC" entries, kept sorted, equal entries allowed
    QString arpipedit;        // "Add host (IP MAC):" (at most 33 characters)
};

struct TConversationOptions
{
    QString preconvallowededit;     // "Allowed protocols (all | list):"
    QString preconvtimeoutedit;     // "Conversation timeout:"
    QString preconvmaxconvedit;     // "# of supported conversations at once:"
    bool preconvalertcheck = false; // "Alert on protocols not listed in allowed protocol list"
};

struct TPortscan2Options
{
    QString preport2scanedit;        // "# supported scanners at once:"
    QString preport2targetmaxedit;   // "Target max:"
    QString preport2targetlimitedit; // "Target limit:"
    QString preport2portlimitedit;   // "Port limit:"
    QString preport2timeoutedit;     // "Timeout:"
    QString preport2folderedit;      // "Log folder:"
    QString preport2ignoreedit;      // "Ignored hosts (space separated):"
};

// The option records of all preprocessors (telnet_decode, asn1_decode and fnord have none).
struct TPreprocessorOptions
{
    TFrag2Options frag2;
    TStream4Options stream4;
    TStream4ReassembleOptions stream4_reassemble;
    THttpDecodeOptions http_decode;
    TRpcDecodeOptions rpc_decode;
    TBoOptions bo;
    TPortscanOptions portscan;
    TArpspoofOptions arpspoof;
    TConversationOptions conversation;
    TPortscan2Options portscan2;
};

} // namespace qv
