/*
 * Converts the option text of a rule (the part inside its parentheses, as split by splitoptions)
 * into TRuleOptions fields, and writes those fields back as option text. parseoptions puts an
 * option into a field only when fieldsholdoption shows that buildoptions would write it back with
 * the same meaning, compared through meaningof. Every other option keeps its written text in
 * otheroptions, in payloadoptions or among the modifiers of a content row. buildoptions writes the
 * fields in one fixed order and puts each kept text where it keeps its place among the payload
 * options, so the detection order survives a read followed by a write. The name sets and
 * predicates at the top decide, for each option, which of these paths it takes.
 */
#include "console/ruletools/ruleoptioncodec.h"

#include "console/ruletools/optionsplit.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace qv {

// Comparisons against QString literals check the length first; plain u"" texts would be measured
// with a string-length scan on every comparison.
using namespace Qt::StringLiterals;

namespace {

// Options that do not take part in the order of payload detection: they may stand anywhere in a
// rule. Every other option the codec does not know is taken to depend on its place.
const QSet<QString> &placefreeoptions()
{
    // An option listed here is not place bound, so when it is kept as written it goes to
    // otheroptions, which buildoptions writes last. msg is listed, so isplacebound is false for
    // it.
    static const QSet<QString> names{QStringLiteral("flowbits"),
                                     QStringLiteral("flowint"),
                                     QStringLiteral("threshold"),
                                     QStringLiteral("detection_filter"),
                                     QStringLiteral("metadata"),
                                     QStringLiteral("gid"),
                                     QStringLiteral("urilen"),
                                     QStringLiteral("stream_size"),
                                     QStringLiteral("stream_reassemble"),
                                     QStringLiteral("dce_iface"),
                                     QStringLiteral("dce_opnum"),
                                     QStringLiteral("ssl_state"),
                                     QStringLiteral("ssl_version"),
                                     QStringLiteral("window"),
                                     QStringLiteral("activates"),
                                     QStringLiteral("activated_by"),
                                     QStringLiteral("count"),
                                     QStringLiteral("ftpbounce"),
                                     QStringLiteral("sd_pattern"),
                                     QStringLiteral("file_type"),
                                     QStringLiteral("appid"),
                                     QStringLiteral("service"),
                                     QStringLiteral("rem"),
                                     QStringLiteral("sip_method"),
                                     QStringLiteral("sip_stat_code"),
                                     QStringLiteral("modbus_func"),
                                     QStringLiteral("modbus_unit"),
                                     QStringLiteral("dnp3_func"),
                                     QStringLiteral("dnp3_ind"),
                                     QStringLiteral("dnp3_obj"),
                                     QStringLiteral("gtp_type"),
                                     QStringLiteral("gtp_info"),
                                     QStringLiteral("gtp_version"),
                                     QStringLiteral("cvs"),
                                     QStringLiteral("msg")};
    return names;
}

// content-list counts as content as well: it starts a row of kind File and ends the reach of the
// modifiers written before it.
bool iscontent(const QString &name)
{
    return name == u"content"_s || name == u"uricontent"_s || name == u"content-list"_s;
}

// These refine the content row they follow. parseoptions stores the first of each in that row and
// keeps any repeat among the row's modifiers.
bool isrowmodifier(const QString &name)
{
    return name == u"offset"_s || name == u"depth"_s || name == u"nocase"_s || name == u"regex"_s ||
           name == u"rawbytes"_s;
}

// Both are place bound and evaluating, but the fields hold at most one of each; bytechecksinfields
// picks which one.
bool isbytecheck(const QString &name)
{
    return name == u"byte_test"_s || name == u"byte_jump"_s;
}

// Options the codec holds in fields of its own (content rows and their modifiers aside).
const QSet<QString> &fieldoptions()
{
    static const QSet<QString> names{
        QStringLiteral("logto"),      QStringLiteral("ttl"),      QStringLiteral("tos"),
        QStringLiteral("id"),         QStringLiteral("ipopts"),   QStringLiteral("fragbits"),
        QStringLiteral("dsize"),      QStringLiteral("flags"),    QStringLiteral("seq"),
        QStringLiteral("ack"),        QStringLiteral("itype"),    QStringLiteral("icode"),
        QStringLiteral("icmp_id"),    QStringLiteral("icmp_seq"), QStringLiteral("session"),
        QStringLiteral("rpc"),        QStringLiteral("resp"),     QStringLiteral("react"),
        QStringLiteral("reference"),  QStringLiteral("sid"),      QStringLiteral("rev"),
        QStringLiteral("classtype"),  QStringLiteral("priority"), QStringLiteral("tag"),
        QStringLiteral("ip_proto"),   QStringLiteral("sameip"),   QStringLiteral("stateless"),
        QStringLiteral("fragoffset"), QStringLiteral("flow")};
    return names;
}

// Does the option take part in the order of payload detection?
bool isplacebound(const QString &name)
{
    // A name in neither set counts as place bound, so an option the codec does not know is kept at
    // its place among the payload options instead of being moved to the end.
    return iscontent(name) || isrowmodifier(name) || isbytecheck(name) || name == u"distance"_s ||
           name == u"within"_s ||
           (!fieldoptions().contains(name) && !placefreeoptions().contains(name));
}

// Evaluates payload on its own (as opposed to a modifier of the match before it).
bool isevaluating(const QString &name)
{
    // True for content options, byte checks and unknown place-bound options. The five row
    // modifiers, distance and within only refine a match, so they are excluded, and
    // bytechecksinfields does not stop its backward scan at them.
    return isplacebound(name) && !isrowmodifier(name) && name != u"distance"_s &&
           name != u"within"_s;
}

// Strips one pair of enclosing quotes: "64" in quotes gives 64. A single quote character, or text
// not both starting and ending with a quote, comes back unchanged.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

// The first sign found wins in the order +, *, !, wherever it stands in the text: "SA+" gives All,
// and a text holding both * and ! gives Any.
TFlagLogic signof(const QString &value)
{
    if (value.contains(u'+'))
        return TFlagLogic::All;
    if (value.contains(u'*'))
        return TFlagLogic::Any;
    if (value.contains(u'!'))
        return TFlagLogic::Not;
    return TFlagLogic::None;
}

// None writes no sign, so flag text without a sign is written back bare.
QString signtext(TFlagLogic logic)
{
    switch (logic) {
    case TFlagLogic::All:
        return QStringLiteral("+");
    case TFlagLogic::Any:
        return QStringLiteral("*");
    case TFlagLogic::Not:
        return QStringLiteral("!");
    case TFlagLogic::None:
        break;
    }
    return QString();
}

// The whole rest of the option is searched for hex, dec and oct in that order. When none is found
// the result is hex, so "string" on its own reads as hex.
TDataFormat dataformatof(const QString &lower)
{
    for (const auto &[word, format] :
         {std::pair{u"hex", TDataFormat::hex}, std::pair{u"dec", TDataFormat::dec},
          std::pair{u"oct", TDataFormat::oct}}) {
        if (lower.contains(QStringView(word)))
            return format;
    }
    return TDataFormat::hex;
}

// Only the three named formats have text; buildoptions writes one of them after "string, ".
QString dataformattext(TDataFormat format)
{
    switch (format) {
    case TDataFormat::hex:
        return QStringLiteral("hex");
    case TDataFormat::dec:
        return QStringLiteral("dec");
    case TDataFormat::oct:
        return QStringLiteral("oct");
    case TDataFormat::none:
        break;
    }
    return QString();
}

// Fields are taken by comma position: count, operator, value, offset, then the free words. Each
// step returns when the list is too short and leaves later fields untouched, so a single part sets
// only Byte_Test, without a count. "4, >, 1, 0, relative, little" gives count 4, gt, value 1,
// offset 0, relative and little.
void parsebytetest(const QString &lower, TRuleOptions &o)
{
    o.Byte_Test = true;
    const QStringList parts = lower.split(u',');
    if (parts.size() < 2)
        return;
    o.bytetestcount = parts.at(0).trimmed();
    if (parts.size() < 3)
        return;
    // Any other operator leaves bytetestoperator unchanged. buildoptions can only write one of
    // these four, so fieldsholdoption then sees a different value and the option stays as written.
    const QString op = parts.at(1).trimmed();
    if (op == u"<"_s)
        o.bytetestoperator = TByteOperator::lt;
    else if (op == u">"_s)
        o.bytetestoperator = TByteOperator::gt;
    else if (op == u"="_s)
        o.bytetestoperator = TByteOperator::eq;
    else if (op == u"!"_s)
        o.bytetestoperator = TByteOperator::notequal;
    if (parts.size() < 4)
        return;
    o.bytetestvalue = parts.at(2).trimmed();
    o.bytetestoffset = parts.at(3).trimmed();
    if (parts.size() < 5)
        return;
    // The words after the offset are joined again and searched as one text, so their order and
    // spacing do not matter.
    const QString rest = parts.mid(4).join(u',');
    o.bytetestrelative = rest.contains(u"relative");
    o.bytetestlittle = rest.contains(u"little");
    if (rest.contains(u"string")) {
        o.byteteststringformat = true;
        o.byteteststringdata = dataformatof(rest);
    }
}

// Same layout as byte_test without the operator and value: count, offset, then free words. "align"
// among those words sets bytejumpround.
void parsebytejump(const QString &lower, TRuleOptions &o)
{
    o.Byte_Jump = true;
    const QStringList parts = lower.split(u',');
    if (parts.size() < 2)
        return;
    o.bytejumpcount = parts.at(0).trimmed();
    o.bytejumpoffset = parts.at(1).trimmed();
    if (parts.size() < 3)
        return;
    const QString rest = parts.mid(2).join(u',');
    o.bytejumprelative = rest.contains(u"relative");
    o.bytejumplittle = rest.contains(u"little");
    if (rest.contains(u"string")) {
        o.bytejumpstringformat = true;
        o.bytejumpstringdata = dataformatof(rest);
    }
    o.bytejumpround = rest.contains(u"align");
}

// "a,b,c" with the first comma at the second character or later and text between the commas.
bool twocommas(const QString &value, qsizetype &first, qsizetype &second)
{
    // A missing comma (-1) and a leading comma (0) both fail. The second comma must leave at least
    // one character in between: "100,*,3" gives 3 and 5, while "a,,b" fails.
    first = value.indexOf(u',');
    if (first < 1)
        return false;
    second = value.indexOf(u',', first + 1);
    return second > first + 1;
}

void parseflags(const QString &raw, TRuleOptions &o)
{
    // The sign is taken from the whole raw text. The flag letters come only from the lowercased
    // part before the first comma, and the mask from after it, with case kept and signs removed.
    // "SA,12+" gives syn, ack, mask 12 and All.
    o.logicaltcpbox = signof(raw);
    const QString lower = raw.toLower();
    const qsizetype comma = lower.indexOf(u',');
    const QString flagpart = comma < 0 ? lower : lower.left(comma);
    if (comma >= 0) {
        QString mask = raw.mid(comma + 1);
        mask.remove(u'+').remove(u'*').remove(u'!');
        o.flagmaskedit = mask.trimmed();
    }
    // Each box is ORed with its current value, so boxes that are already set stay set.
    o.finbox = o.finbox || flagpart.contains(u'f');
    o.synbox = o.synbox || flagpart.contains(u's');
    o.rstbox = o.rstbox || flagpart.contains(u'r');
    o.pshbox = o.pshbox || flagpart.contains(u'p');
    o.ackbox = o.ackbox || flagpart.contains(u'a');
    o.urgbox = o.urgbox || flagpart.contains(u'u');
    o.reserved2box = o.reserved2box || flagpart.contains(u'2');
    o.reserved1box = o.reserved1box || flagpart.contains(u'1');
    o.noflagsbox = o.noflagsbox || flagpart.contains(u'0');
}

// Applies one option that the codec holds in fields (not a content row or its modifiers).
void applyfieldoption(const QString &name, const QString &raw, TRuleOptions &o)
{
    // Most values are stored as written. Case-free checks use lower, but flow and react search
    // raw, so their words are found only in lower case.
    const QString lower = raw.toLower();
    if (name == u"logto"_s) {
        o.logtoedit = unquoted(raw);
    } else if (name == u"ttl"_s) {
        // Written back bare, where blanks inside the quotes would fall away.
        o.ipttledit = unquoted(raw).trimmed();
    } else if (name == u"tos"_s) {
        o.iptosedit = unquoted(raw).trimmed();
    } else if (name == u"id"_s) {
        o.ipfragidedit = unquoted(raw).trimmed();
    } else if (name == u"ipopts"_s) {
        o.ipopcheck = true;
        // The code must equal the whole lowercased value. A value matching none of them still sets
        // ipopcheck and leaves ipoption unchanged; the code written back then differs, so
        // fieldsholdoption keeps the option as written.
        static const std::pair<const char16_t *, TIpOption> codes[] = {
            {u"rr", TIpOption::record},   {u"eol", TIpOption::eof},
            {u"nop", TIpOption::nop},     {u"ts", TIpOption::tstamp},
            {u"sec", TIpOption::ipsec},   {u"lsrr", TIpOption::loose},
            {u"ssrr", TIpOption::strict}, {u"satid", TIpOption::streamid}};
        for (const auto &[code, option] : codes) {
            if (lower == QStringView(code))
                o.ipoption = option;
        }
    } else if (name == u"fragbits"_s) {
        o.fragbitlogicbox = signof(raw);
        o.mfbox = lower.contains(u'm');
        o.dfbox = lower.contains(u'd');
        o.reservedbitbox = lower.contains(u'r');
    } else if (name == u"dsize"_s) {
        o.payloadedit = raw;
    } else if (name == u"flags"_s) {
        parseflags(raw, o);
    } else if (name == u"seq"_s) {
        o.seqedit = raw;
    } else if (name == u"ack"_s) {
        o.ackedit = raw;
    } else if (name == u"itype"_s) {
        o.itypeedit = raw;
    } else if (name == u"icode"_s) {
        o.icodeedit = raw;
    } else if (name == u"icmp_id"_s) {
        o.icmpidedit = raw;
    } else if (name == u"icmp_seq"_s) {
        o.icmpseqedit = raw;
    } else if (name == u"session"_s) {
        // Only "printable" and "all" pick a mode. Any other value sets sessionbox alone, and
        // because buildoptions always writes one of the two words, such an option fails
        // fieldsholdoption.
        o.sessionbox = true;
        if (lower == u"printable"_s)
            o.sessionprintradio = true;
        else if (lower == u"all"_s)
            o.sessionprintradio = false;
    } else if (name == u"rpc"_s) {
        qsizetype first = 0;
        qsizetype second = 0;
        // The parts are taken only when twocommas accepts the value; otherwise no rpc field is set
        // here.
        if (twocommas(raw, first, second)) {
            o.rpcappedit = raw.left(first).trimmed();
            o.rpcprocedureedit = raw.mid(first + 1, second - first - 1).trimmed();
            o.rpcversionedit = raw.mid(second + 1).trimmed();
        }
    } else if (name == u"resp"_s) {
        // rst_all sets both reset boxes and icmp_all sets all three icmp boxes. buildoptions folds
        // them back, so "rst_snd, rst_rcv" is written as "rst_all". That meaning text differs, so
        // this option stays as written.
        const bool all = lower.contains(u"rst_all");
        o.flexrstsenderbox = all || lower.contains(u"rst_snd");
        o.flexrstreceivebox = all || lower.contains(u"rst_rcv");
        const bool icmpall = lower.contains(u"icmp_all");
        o.flexicmpnetbox = icmpall || lower.contains(u"icmp_net");
        o.flexicmphostbox = icmpall || lower.contains(u"icmp_host");
        o.flexicmpportbox = icmpall || lower.contains(u"icmp_port");
    } else if (name == u"react"_s) {
        o.reactbox = true;
        o.reactmsgbox = raw.contains(u"msg");
    } else if (name == u"reference"_s) {
        // reference is the only field option that parseoptions lets repeat; each value is appended
        // as written.
        o.referencelist.append(raw);
    } else if (name == u"sid"_s) {
        o.sidedit = raw;
    } else if (name == u"rev"_s) {
        o.revedit = raw;
    } else if (name == u"classtype"_s) {
        o.classificationcombo = raw;
    } else if (name == u"priority"_s) {
        o.priorityedit = raw;
    } else if (name == u"tag"_s) {
        // host is tested before session and packets before seconds. The count is the text between
        // the first two commas: "host, 10, seconds" gives 10.
        o.tagbox = true;
        if (lower.contains(u"host"))
            o.taghostradio = true;
        else if (lower.contains(u"session"))
            o.taghostradio = false;
        if (lower.contains(u"packets"))
            o.tagsecondsradio = false;
        else if (lower.contains(u"seconds"))
            o.tagsecondsradio = true;
        qsizetype first = 0;
        qsizetype second = 0;
        if (twocommas(raw, first, second))
            o.tagcountedit = raw.mid(first + 1, second - first - 1).trimmed();
    } else if (name == u"ip_proto"_s) {
        // A leading "!" becomes ipprotonotbox and is written back in front of the value.
        o.ipprotonotbox = raw.startsWith(u'!');
        o.ipprotoedit = o.ipprotonotbox ? raw.mid(1) : raw;
    } else if (name == u"sameip"_s) {
        o.sameipbox = true;
    } else if (name == u"stateless"_s) {
        o.statelessbox = true;
    } else if (name == u"fragoffset"_s) {
        o.ipfragoffsetedit = raw;
    } else if (name == u"flow"_s) {
        // The first direction found wins in this order, "established" wins over "stateless", and
        // "no_stream" wins over "only_stream". A value with no direction word leaves flowcombo
        // unchanged; buildoptions writes flow only when the direction is not none.
        if (raw.contains(u"to_client"))
            o.flowcombo = TFlowDirection::to_client;
        else if (raw.contains(u"to_server"))
            o.flowcombo = TFlowDirection::to_server;
        else if (raw.contains(u"from_client"))
            o.flowcombo = TFlowDirection::from_client;
        else if (raw.contains(u"from_server"))
            o.flowcombo = TFlowDirection::from_server;
        if (raw.contains(u"established")) {
            o.statebox = true;
            o.stateregardless = false;
        } else if (raw.contains(u"stateless")) {
            o.statebox = true;
            o.stateregardless = true;
        }
        if (raw.contains(u"no_stream")) {
            o.streambox = true;
            o.streamonly = false;
        } else if (raw.contains(u"only_stream")) {
            o.streambox = true;
            o.streamonly = true;
        }
    } else if (name == u"distance"_s) {
        // parseoptions calls this for distance and within only when placement picked them, meaning
        // the last non-empty value after the last content.
        o.distance = raw;
    } else if (name == u"within"_s) {
        o.within = raw;
    } else if (name == u"byte_test"_s) {
        parsebytetest(lower, o);
    } else if (name == u"byte_jump"_s) {
        parsebytejump(lower, o);
    }
}

// The value of an option reduced to what decides its meaning, so that a value read and the
// value the builder writes for it can be compared.
QString meaningof(const QString &name, const QString &value)
{
    // Blanks and tabs are dropped everywhere. For flags and fragbits the characters are sorted
    // before lowercasing, so fragbits "MD+" read and "+MD" written both give "+dm".
    QString v = value;
    if (name == u"logto"_s || name == u"ttl"_s || name == u"tos"_s || name == u"id"_s)
        v = unquoted(v);
    v.remove(u' ').remove(u'\t');
    if (name == u"flags"_s || name == u"fragbits"_s) {
        std::sort(v.begin(), v.end());
        return v.toLower();
    }
    // Word order inside flow does not count: "established,to_server" matches the built
    // "to_server,established".
    if (name == u"flow"_s) {
        QStringList words = v.split(u',');
        words.sort();
        return words.join(u',');
    }
    // buildoptions writes "big" whenever string is not set, so it is removed here. The read
    // "4,>,1,0" and the built "4, >, 1, 0, big" both reduce to "4,>,1,0".
    if (isbytecheck(name)) {
        QStringList words = v.toLower().split(u',');
        if (!words.contains(u"string"))
            words.removeAll(QStringLiteral("big"));
        return words.join(u',');
    }
    return v;
}

// Whether the fields hold the option exactly: the builder writes it back with the same meaning.
bool fieldsholdoption(const TOptionText &option)
{
    // A fresh TRuleOptions receives this option alone, so the rebuilt text holds only what this
    // one value produced. ttl with the value 64 in quotes is stored as 64 and written "ttl: 64",
    // and meaningof unquotes both, so it fits. Anything other than exactly one option with the
    // same name and meaning fails.
    TRuleOptions alone;
    applyfieldoption(option.name, option.value, alone);
    const QList<TOptionText> built = splitoptions(buildoptions(alone));
    return built.size() == 1 && built.first().name == option.name &&
           meaningof(option.name, built.first().value) == meaningof(option.name, option.value);
}

// Which byte_test and byte_jump options go into the fields: those after the last evaluating
// option, at most one of each, and only in the order the builder writes them (byte_jump first),
// so that moving them behind the content rows does not change the detection order.
QSet<qsizetype> bytechecksinfields(const QList<TOptionText> &items)
{
    QSet<qsizetype> taken;
    bool jump = false;
    bool test = false;
    // The scan runs backward from the end and passes over options that are not evaluating.
    // "content; byte_test; byte_jump" takes only byte_jump: the byte_test comes after a jump was
    // taken, so the scan breaks and that byte_test stays in its place, which is still before the
    // fields' byte_jump.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const QString &name = items.at(i).name;
        if (!isbytecheck(name)) {
            if (isevaluating(name))
                break;
            continue;
        }
        const bool fits = fieldsholdoption(items.at(i));
        // byte_test is taken only before any jump is seen, so in file order it must follow the
        // byte_jump, as the builder writes them. A byte check that fails ends the scan and keeps
        // every earlier one in place.
        if (name == u"byte_test"_s && !test && !jump && fits) {
            test = true;
        } else if (name == u"byte_jump"_s && !jump && fits) {
            jump = true;
        } else {
            break;
        }
        taken.insert(i);
    }
    return taken;
}

QString contentname(TContentMatch::Kind kind)
{
    switch (kind) {
    case TContentMatch::Kind::URI:
        return QStringLiteral("uricontent");
    case TContentMatch::Kind::File:
        return QStringLiteral("content-list");
    case TContentMatch::Kind::Content:
        break;
    }
    return QStringLiteral("content");
}

// Whether a quote at the end of the text closes a string (is not escaped by a backslash).
bool closingquote(const QString &value)
{
    // Counts the backslashes right before the final quote. ab\\" has two, an even count, so the
    // quote closes; ab\" has one, so the quote belongs to the pattern.
    if (!value.endsWith(u'"'))
        return false;
    qsizetype backslashes = 0;
    for (qsizetype i = value.size() - 2; i >= 0 && value.at(i) == u'\\'; --i)
        ++backslashes;
    return backslashes % 2 == 0;
}

// content-list takes no negation. For the other two, a leading "!" sets negated and the blanks
// after it are dropped. One opening and one closing quote are cut off; an unquoted value becomes
// the pattern as it stands, and rowholdscontent then rejects it because the rebuilt value gains
// quotes.
TContentMatch contentof(const QString &name, const QString &raw)
{
    TContentMatch row;
    QString value = raw;
    if (name == u"content-list"_s) {
        row.kind = TContentMatch::Kind::File;
    } else {
        row.kind =
            name == u"uricontent"_s ? TContentMatch::Kind::URI : TContentMatch::Kind::Content;
        if (value.startsWith(u'!')) {
            row.negated = true;
            value = value.mid(1).trimmed();
        }
    }
    if (value.startsWith(u'"'))
        value.remove(0, 1);
    if (closingquote(value))
        value.chop(1);
    row.pattern = value;
    return row;
}

// Whether a content row writes the option back as it was read: one quoted string, nothing after.
bool rowholdscontent(const TOptionText &item, const TContentMatch &row)
{
    // The option is rebuilt alone and split again. Values are compared with blanks removed, so
    // spacing after the colon or after "!" does not count.
    const QList<TOptionText> built =
        splitoptions(contentname(row.kind) + u':' +
                     (row.negated ? QStringLiteral("!") : QString()) + u'"' + row.pattern + u'"');
    if (built.size() != 1 ||
        QString(built.first().value).remove(u' ') != QString(item.value).remove(u' '))
        return false;
    // A quote inside the pattern that is not escaped would end the string early.
    bool escaped = false;
    // A pattern such as ab" is rejected. ab\" passes, while a pattern ending in a single backslash
    // fails, because that backslash would escape the closing quote.
    for (const QChar c : row.pattern) {
        if (c == u'"' && !escaped)
            return false;
        escaped = !escaped && c == u'\\';
    }
    return !escaped;
}

// Each segment is written as a blank, the text and a semicolon. buildoptions trims the leading
// blank, which gives, for example, "ttl: 64; sid: 1;".
void append(QString &text, const QString &segment)
{
    text += u' ';
    text += segment;
    text += u';';
}

} // namespace

void parseoptions(const QString &text, TRuleOptions &o)
{
    // Results are added to o: lists are appended to and fields are set, but nothing is cleared
    // first.
    const QList<TOptionText> items = splitoptions(text);
    qsizetype lastcontent = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (iscontent(items.at(i).name))
            lastcontent = i;
    }
    // The fields hold the last distance and within after the last content: the others stay as
    // written and are written before the fields' values, so the same ones are taken again when
    // the written list is read back.
    QHash<QString, qsizetype> placement;
    // Only non-empty values with closed quotes count. insert replaces the earlier entry, so the
    // last one wins. In content "a"; distance:1; content "b"; distance:2; within:3, the fields
    // take 2 and 3, and distance:1 stays among row a's modifiers.
    for (qsizetype i = lastcontent + 1; i < items.size(); ++i) {
        const TOptionText &item = items.at(i);
        if ((item.name == u"distance"_s || item.name == u"within"_s) && !item.value.isEmpty() &&
            !item.unclosedquote)
            placement.insert(item.name, i);
    }
    const QSet<qsizetype> bytechecks = bytechecksinfields(items);
    // Holds the names of field options already taken. A name is added only when its option was
    // taken, so if the first occurrence does not fit, a later one still can.
    QSet<QString> seen;
    // Set right after each append to contentlist. It points at the row that later modifiers and
    // place-bound kept options attach to.
    TContentMatch *row = nullptr;
    // After a content the rows cannot hold, its modifiers stay with it as written.
    bool rawcontent = false;

    // An option the fields cannot hold stays as written, where it keeps its meaning.
    const auto keep = [&](const TOptionText &item) {
        // Place-free and field options go to otheroptions, written after every field. Place-bound
        // ones go with the current row, or to payloadoptions, written before the first row. A raw
        // content that follows a row therefore lands among that row's modifiers and keeps its
        // place after it.
        if (!isplacebound(item.name))
            o.otheroptions.append(item.text);
        else if (row)
            row->modifiers.append(item.text);
        else
            o.payloadoptions.append(item.text);
    };

    for (qsizetype i = 0; i < items.size(); ++i) {
        const TOptionText &item = items.at(i);
        const QString &name = item.name;
        const QString &raw = item.value;
        // msg is stored in no field or list here, so buildoptions never writes it.
        if (name == u"msg"_s)
            continue;
        // A quote that is never closed runs to the end of the list: the option stays as written
        // and last, or it would swallow the options written after it.
        if (item.unclosedquote) {
            o.otheroptions.append(item.text);
            continue;
        }
        if (iscontent(name)) {
            const TContentMatch match = contentof(name, raw);
            // The flag holds from this content until the next one, so every modifier in between
            // stays with the raw text.
            rawcontent = !rowholdscontent(item, match);
            if (rawcontent) {
                keep(item);
            } else {
                o.contentlist.append(match);
                row = &o.contentlist.last();
            }
        } else if (isrowmodifier(name) && rawcontent) {
            keep(item);
        } else if (isrowmodifier(name)) {
            QString *textfield = nullptr;
            bool *flag = nullptr;
            if (row) {
                if (name == u"offset"_s)
                    textfield = &row->offset;
                else if (name == u"depth"_s)
                    textfield = &row->depth;
                else if (name == u"nocase"_s)
                    flag = &row->nocase;
                else if (name == u"regex"_s)
                    flag = &row->regex;
                else
                    flag = &row->rawbytes;
            }
            // Before any content a modifier means nothing and is dropped.
            if (!row)
                continue;
            // The first non-empty offset or depth fills its field, and a valueless flag modifier
            // sets its flag once. A repeat, a flag with a value or an empty offset stays as
            // written with the row.
            if (textfield && textfield->isEmpty() && !raw.isEmpty())
                *textfield = raw;
            else if (flag && !*flag && raw.isEmpty())
                *flag = true;
            else
                keep(item);
        } else if (name == u"distance"_s || name == u"within"_s) {
            // The default of -1 never equals an index, so distance and within not chosen by
            // placement always stay as written.
            if (placement.value(name, -1) == i) {
                applyfieldoption(name, raw, o);
            } else {
                keep(item);
            }
        } else if (isbytecheck(name)) {
            if (bytechecks.contains(i))
                applyfieldoption(name, raw, o);
            else
                keep(item);
        } else if (fieldoptions().contains(name)) {
            const bool repeatable = name == u"reference"_s;
            // A field option that is a repeat or fails the round trip goes straight to
            // otheroptions, written after all fields.
            if ((repeatable || !seen.contains(name)) && fieldsholdoption(item)) {
                seen.insert(name);
                applyfieldoption(name, raw, o);
            } else {
                o.otheroptions.append(item.text);
            }
        } else {
            keep(item);
        }
    }
}

QString buildoptions(const TRuleOptions &o)
{
    // Options are written in a fixed order: IP header values and dsize, payloadoptions, each
    // content row followed by its modifiers, distance, within, byte_jump, byte_test, then TCP,
    // ICMP, response, identity, tag, protocol, flow and fragoffset values, and finally
    // otheroptions. Empty text fields and cleared boxes write nothing.
    QString text;
    if (!o.logtoedit.isEmpty())
        append(text, QStringLiteral("logto: \"") + o.logtoedit + u'"');
    // Snort reads these three as bare numbers; quotes would make the rule unreadable to it.
    if (!o.ipttledit.isEmpty())
        append(text, QStringLiteral("ttl: ") + o.ipttledit);
    if (!o.iptosedit.isEmpty())
        append(text, QStringLiteral("tos: ") + o.iptosedit);
    if (!o.ipfragidedit.isEmpty())
        append(text, QStringLiteral("id: ") + o.ipfragidedit);
    if (o.ipopcheck) {
        // The index is the TIpOption value, so this order has to follow that enum's order.
        static const char16_t *const codes[] = {u"ssrr", u"lsrr", u"ts",  u"satid",
                                                u"sec",  u"rr",   u"nop", u"eol"};
        append(text, QStringLiteral("ipopts: ") +
                         QString::fromUtf16(codes[static_cast<int>(o.ipoption)]));
    }
    if (o.mfbox || o.dfbox || o.reservedbitbox) {
        // The sign goes before the letters, so M, D and All give "+MD".
        QString bits = signtext(o.fragbitlogicbox);
        if (o.mfbox)
            bits += u'M';
        if (o.dfbox)
            bits += u'D';
        if (o.reservedbitbox)
            bits += u'R';
        append(text, QStringLiteral("fragbits: ") + bits);
    }
    if (!o.payloadedit.isEmpty())
        append(text, QStringLiteral("dsize: ") + o.payloadedit);
    for (const QString &kept : o.payloadoptions)
        append(text, kept);
    for (const TContentMatch &row : o.contentlist) {
        append(text, contentname(row.kind) + QStringLiteral(": ") +
                         (row.negated ? QStringLiteral("!") : QString()) + u'"' + row.pattern +
                         u'"');
        if (!row.offset.isEmpty())
            append(text, QStringLiteral("offset: ") + row.offset);
        if (!row.depth.isEmpty())
            append(text, QStringLiteral("depth: ") + row.depth);
        if (row.nocase)
            append(text, QStringLiteral("nocase"));
        if (row.regex)
            append(text, QStringLiteral("regex"));
        if (row.rawbytes)
            append(text, QStringLiteral("rawbytes"));
        for (const QString &kept : row.modifiers)
            append(text, kept);
    }
    // Written after every row, so they follow the last content, which is where parseoptions took
    // them from.
    if (!o.distance.isEmpty())
        append(text, QStringLiteral("distance: ") + o.distance);
    if (!o.within.isEmpty())
        append(text, QStringLiteral("within: ") + o.within);
    if (o.Byte_Jump) {
        // Count 4, offset 0, relative and little give "byte_jump: 4, 0, relative, little".
        QString jump = QStringLiteral("byte_jump: ") + o.bytejumpcount + QStringLiteral(", ") +
                       o.bytejumpoffset;
        if (o.bytejumprelative)
            jump += QStringLiteral(", relative");
        // A number written as text has no byte order, so none is written beside "string".
        if (!o.bytejumpstringformat)
            jump += o.bytejumplittle ? QStringLiteral(", little") : QStringLiteral(", big");
        if (o.bytejumpstringformat)
            jump += QStringLiteral(", string, ") + dataformattext(o.bytejumpstringdata);
        if (o.bytejumpround)
            jump += QStringLiteral(", align");
        append(text, jump);
    }
    if (o.Byte_Test) {
        // Indexed by the TByteOperator value, so the order has to follow that enum.
        static const char16_t *const operators[] = {u"<", u">", u"=", u"!"};
        QString test = QStringLiteral("byte_test: ") + o.bytetestcount + QStringLiteral(", ") +
                       QString::fromUtf16(operators[static_cast<int>(o.bytetestoperator)]) +
                       QStringLiteral(", ") + o.bytetestvalue + QStringLiteral(", ") +
                       o.bytetestoffset;
        if (o.bytetestrelative)
            test += QStringLiteral(", relative");
        if (!o.byteteststringformat)
            test += o.bytetestlittle ? QStringLiteral(", little") : QStringLiteral(", big");
        if (o.byteteststringformat)
            test += QStringLiteral(", string, ") + dataformattext(o.byteteststringdata);
        append(text, test);
    }
    QString flags;
    // "0" stands for no flags and replaces every letter.
    if (o.noflagsbox) {
        flags = QStringLiteral("0");
    } else {
        // The letters come out in this fixed order; syn, ack, mask 12 and All give "flags:
        // SA,12+", because the mask comes first and the sign last.
        const std::pair<bool, QChar> letters[] = {
            {o.finbox, u'F'}, {o.synbox, u'S'}, {o.rstbox, u'R'},       {o.pshbox, u'P'},
            {o.ackbox, u'A'}, {o.urgbox, u'U'}, {o.reserved1box, u'1'}, {o.reserved2box, u'2'}};
        for (const auto &[on, letter] : letters) {
            if (on)
                flags += letter;
        }
    }
    // The mask goes with any flag text: dropping it would widen what the rule matches.
    if (!flags.isEmpty() && !o.flagmaskedit.isEmpty())
        flags += u',' + o.flagmaskedit;
    if (!flags.isEmpty())
        flags += signtext(o.logicaltcpbox);
    if (!flags.isEmpty())
        append(text, QStringLiteral("flags: ") + flags);
    const std::pair<const char16_t *, const QString *> numbers[] = {
        {u"seq: ", &o.seqedit},     {u"ack: ", &o.ackedit},        {u"itype: ", &o.itypeedit},
        {u"icode: ", &o.icodeedit}, {u"icmp_id: ", &o.icmpidedit}, {u"icmp_seq: ", &o.icmpseqedit}};
    for (const auto &[label, value] : numbers) {
        if (!value->isEmpty())
            append(text, QString::fromUtf16(label) + *value);
    }
    if (o.sessionbox)
        append(text, o.sessionprintradio ? QStringLiteral("session: printable")
                                         : QStringLiteral("session: all"));
    // rpc is written only with an application number, and an empty procedure or version is written
    // as "*".
    if (!o.rpcappedit.isEmpty()) {
        const auto part = [](const QString &value) {
            return value.isEmpty() ? QStringLiteral("*") : value;
        };
        append(text, QStringLiteral("rpc: ") + o.rpcappedit + QStringLiteral(", ") +
                         part(o.rpcprocedureedit) + QStringLiteral(", ") + part(o.rpcversionedit));
    }
    if (o.flexrstsenderbox || o.flexrstreceivebox || o.flexicmpnetbox || o.flexicmphostbox ||
        o.flexicmpportbox) {
        QStringList parts;
        // Folds the boxes back the same way applyfieldoption spreads them: both reset boxes give
        // rst_all, and all three icmp boxes give icmp_all.
        if (o.flexrstsenderbox && o.flexrstreceivebox) {
            parts << QStringLiteral("rst_all");
        } else {
            if (o.flexrstsenderbox)
                parts << QStringLiteral("rst_snd");
            if (o.flexrstreceivebox)
                parts << QStringLiteral("rst_rcv");
        }
        if (o.flexicmpnetbox && o.flexicmphostbox && o.flexicmpportbox) {
            parts << QStringLiteral("icmp_all");
        } else {
            if (o.flexicmpnetbox)
                parts << QStringLiteral("icmp_net");
            if (o.flexicmphostbox)
                parts << QStringLiteral("icmp_host");
            if (o.flexicmpportbox)
                parts << QStringLiteral("icmp_port");
        }
        append(text, QStringLiteral("resp: ") + parts.join(QStringLiteral(", ")));
    }
    if (o.reactbox)
        append(text, o.reactmsgbox ? QStringLiteral("react: block, msg")
                                   : QStringLiteral("react: block"));
    for (const QString &reference : o.referencelist)
        append(text, QStringLiteral("reference: ") + reference);
    const std::pair<const char16_t *, const QString *> mains[] = {
        {u"sid: ", &o.sidedit},
        {u"rev: ", &o.revedit},
        {u"classtype: ", &o.classificationcombo},
        {u"priority: ", &o.priorityedit}};
    for (const auto &[label, value] : mains) {
        if (!value->isEmpty())
            append(text, QString::fromUtf16(label) + *value);
    }
    if (o.tagbox)
        append(text,
               QStringLiteral("tag: ") +
                   (o.taghostradio ? QStringLiteral("host") : QStringLiteral("session")) +
                   QStringLiteral(", ") + o.tagcountedit +
                   (o.tagsecondsradio ? QStringLiteral(", seconds") : QStringLiteral(", packets")));
    if (!o.ipprotoedit.isEmpty())
        append(text, QStringLiteral("ip_proto: ") +
                         (o.ipprotonotbox ? QStringLiteral("!") : QString()) + o.ipprotoedit);
    if (o.sameipbox)
        append(text, QStringLiteral("sameip"));
    if (o.statelessbox)
        append(text, QStringLiteral("stateless"));
    if (o.flowcombo != TFlowDirection::none) {
        // Indexed by the TFlowDirection value, with none at index 0, so the order has to follow
        // that enum.
        static const char16_t *const directions[] = {u"none", u"to_client", u"to_server",
                                                     u"from_client", u"from_server"};
        QString flow = QStringLiteral("flow: ") +
                       QString::fromUtf16(directions[static_cast<int>(o.flowcombo)]);
        // The state and stream words are joined with commas and no blanks.
        if (o.statebox)
            flow +=
                o.stateregardless ? QStringLiteral(",stateless") : QStringLiteral(",established");
        if (o.streambox)
            flow += o.streamonly ? QStringLiteral(",only_stream") : QStringLiteral(",no_stream");
        append(text, flow);
    }
    if (!o.ipfragoffsetedit.isEmpty())
        append(text, QStringLiteral("fragoffset: ") + o.ipfragoffsetedit);
    for (const QString &kept : o.otheroptions)
        append(text, kept);
    // The trim drops the blank that append put first. When nothing is set the result is empty.
    return text.trimmed();
}

} // namespace qv
