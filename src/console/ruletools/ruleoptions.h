#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// One row of the wizard's content table: a content, uricontent or content-list option with the
// modifiers that bind to it.
struct TContentMatch
{
    enum class Kind
    {
        Content,
        URI,
        File
    };

    QString pattern; // without the enclosing quotes, escapes as written
    QString offset;
    QString depth;
    bool nocase = false;
    bool regex = false;
    bool rawbytes = false;
    bool negated = false;
    Kind kind = Kind::Content;
    // Options written after this match in the rule that the columns above do not hold (http_uri,
    // fast_pattern, pcre, a distance of an earlier match ...). They bind to this match or follow
    // it in the detection order, so they are written back right after it.
    QStringList modifiers;

    bool operator==(const TContentMatch &) const = default;
};

// The sign of the flags and fragbits options.
enum class TFlagLogic
{
    None,
    All, // "+"
    Any, // "*"
    Not  // "!"
};

enum class TIpOption
{
    strict,   // ssrr
    loose,    // lsrr
    tstamp,   // ts
    streamid, // satid
    ipsec,    // sec
    record,   // rr
    nop,      // nop
    eof       // eol
};

enum class TFlowDirection
{
    none,
    to_client,
    to_server,
    from_client,
    from_server
};

enum class TByteOperator
{
    lt,      // "<"
    gt,      // ">"
    eq,      // "="
    notequal // "!"
};

enum class TDataFormat
{
    none,
    hex,
    dec,
    oct
};

// The option list of one rule as the rule wizard shows it; field names are those of its controls.
struct TRuleOptions
{
    // Main options
    QString sidedit;
    QString revedit;
    QString classificationcombo;
    QString priorityedit;
    QString logtoedit;
    QStringList referencelist;
    QList<TContentMatch> contentlist;
    QString distance;
    QString within;

    // Byte tests
    bool Byte_Jump = false;
    QString bytejumpcount;
    QString bytejumpoffset;
    bool bytejumprelative = false;
    bool bytejumplittle = false; // big endian otherwise
    bool bytejumpstringformat = false;
    TDataFormat bytejumpstringdata = TDataFormat::none;
    bool bytejumpround = false;
    bool Byte_Test = false;
    QString bytetestcount;
    QString bytetestvalue;
    QString bytetestoffset;
    TByteOperator bytetestoperator = TByteOperator::eq;
    bool bytetestrelative = false;
    bool bytetestlittle = false;
    bool byteteststringformat = false;
    TDataFormat byteteststringdata = TDataFormat::none;

    // IP and TCP
    QString iptosedit;
    QString ipttledit;
    QString ipfragidedit;
    QString ipprotoedit;
    bool ipprotonotbox = false;
    QString payloadedit;
    QString ipfragoffsetedit;
    bool sameipbox = false;
    bool ipopcheck = false;
    TIpOption ipoption = TIpOption::strict;
    TFlagLogic fragbitlogicbox = TFlagLogic::None;
    bool mfbox = false;
    bool dfbox = false;
    bool reservedbitbox = false;
    QString seqedit;
    QString ackedit;
    TFlagLogic logicaltcpbox = TFlagLogic::None;
    bool finbox = false;
    bool synbox = false;
    bool rstbox = false;
    bool pshbox = false;
    bool ackbox = false;
    bool urgbox = false;
    bool reserved1box = false;
    bool reserved2box = false;
    bool noflagsbox = false;
    QString flagmaskedit;
    TFlowDirection flowcombo = TFlowDirection::none;
    bool statebox = false;
    bool stateregardless = false; // established otherwise
    bool streambox = false;
    bool streamonly = false; // no_stream otherwise
    bool statelessbox = false;
    QString itypeedit;
    QString icodeedit;
    QString icmpidedit;
    QString icmpseqedit;

    // Others
    QString rpcappedit;
    QString rpcprocedureedit;
    QString rpcversionedit;
    bool sessionbox = false;
    bool sessionprintradio = false; // all otherwise
    bool tagbox = false;
    bool taghostradio = false;    // session otherwise
    bool tagsecondsradio = false; // packets otherwise
    QString tagcountedit;
    bool flexrstsenderbox = false;
    bool flexrstreceivebox = false;
    bool flexicmpnetbox = false;
    bool flexicmphostbox = false;
    bool flexicmpportbox = false;
    bool reactbox = false;
    bool reactmsgbox = false;

    // Options the fields above do not hold, kept as written so that a rebuilt rule detects what
    // the read one did. Detection options met before the first content (pcre, byte_extract ...)
    // keep their place in front of the content rows; the rest follow the known options.
    QStringList payloadoptions;
    QStringList otheroptions;

    bool operator==(const TRuleOptions &) const = default;
};

} // namespace qv
