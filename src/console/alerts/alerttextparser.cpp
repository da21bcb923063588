#include "console/alerts/alerttextparser.h"

#include <QHostAddress>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_set>

namespace qv {

namespace {

using std::string_view;

constexpr string_view AlertMark = "[**]";
constexpr string_view Arrow = "->";
constexpr string_view PortscanStatus = "spp_portscan:";
constexpr string_view PortscanDetected = "spp_portscan: PORTSCAN DETECTED";

// The character of part that memchr looks for: one that alert text holds rarely ("*" of the
// alert mark, ">" of the arrow, "_" of "spp_"), else the last.
std::size_t anchorOf(string_view part)
{
    const std::size_t rare = part.find_first_of("*>_");
    return rare == string_view::npos ? part.size() - 1 : rare;
}

// The first place of part in text at or after from: memchr (many bytes at a time) for the
// anchor, the rest compared only there.
std::size_t findText(string_view text, string_view part, std::size_t from = 0)
{
    if (from > text.size() || text.size() - from < part.size())
        return string_view::npos;
    const std::size_t anchor = anchorOf(part);
    const char *const begin = text.data();
    const char *const last = begin + text.size() - part.size();
    for (const char *at = begin + from; at <= last;) {
        const auto *hit = static_cast<const char *>(
            std::memchr(at + anchor, part[anchor], std::size_t(last - at) + 1));
        if (!hit)
            break;
        const char *start = hit - anchor;
        if (std::memcmp(start, part.data(), part.size()) == 0)
            return std::size_t(start - begin);
        at = start + 1;
    }
    return string_view::npos;
}

bool contains(string_view text, string_view part)
{
    return findText(text, part) != string_view::npos;
}

std::size_t findLast(string_view text, string_view part)
{
    std::size_t last = string_view::npos;
    for (std::size_t at = findText(text, part); at != string_view::npos;
         at = findText(text, part, at + 1))
        last = at;
    return last;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

string_view trimmed(string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Snort's time stamp ("12/16-13:52:55.123456", with -y "12/16/26-13:52:55.123456") followed by
// blanks. Snort 2 writes two blanks and so puts the alert mark in columns 24-27; other writers
// put one blank or a longer stamp before it.
bool isTimeStampPrefix(string_view prefix)
{
    const std::size_t blank = prefix.find(' ');
    if (blank == string_view::npos || blank == 0)
        return false;
    const string_view stamp = prefix.substr(0, blank);
    if (stamp.front() < '0' || stamp.front() > '9' || !contains(stamp, "-") ||
        !contains(stamp, ":"))
        return false;
    for (char c : prefix.substr(blank))
        if (c != ' ')
            return false;
    for (char c : stamp)
        if (!((c >= '0' && c <= '9') || c == '/' || c == '-' || c == ':' || c == '.'))
            return false;
    return true;
}

bool isFastStart(string_view line)
{
    if (line.size() >= 27 && line.substr(23, 4) == AlertMark)
        return true;
    const std::size_t mark = findText(line.substr(0, 44), AlertMark);
    return mark != string_view::npos && mark > 0 && mark < 40 &&
           isTimeStampPrefix(line.substr(0, mark));
}

bool isAlertStart(string_view line)
{
    return line.starts_with(AlertMark) || isFastStart(line);
}

// A full block's address line holds hardware addresses instead of IP addresses when Snort logs
// the link layer; a colon in columns 23-25 tells them apart, unless the word there is an IPv6
// address (":: -> ff02::1").
bool holdsLinkLayer(string_view line)
{
    if (line.size() < 23)
        return false;
    const string_view columns = line.substr(22, 3);
    if (!contains(columns, ":"))
        return false;
    string_view word = line.substr(22);
    word = word.substr(0, word.find(' '));
    const QHostAddress address(QString::fromLatin1(word.data(), qsizetype(word.size())));
    return address.protocol() != QAbstractSocket::IPv6Protocol;
}

struct Endpoints
{
    string_view source;
    string_view destination;
};

// Source from start up to the arrow, destination after it: to the end of the line, or up to
// the next blank (within reach characters) when the line goes on after the address.
std::optional<Endpoints> splitAtArrow(string_view line, std::size_t start, bool toNextBlank,
                                      std::size_t reach = string_view::npos)
{
    if (start > line.size())
        return std::nullopt;
    const std::size_t arrow = findText(line, Arrow, start);
    if (arrow == string_view::npos)
        return std::nullopt;
    Endpoints endpoints{trimmed(line.substr(start, arrow - start)),
                        line.substr(arrow + Arrow.size())};
    if (toNextBlank) {
        string_view rest = endpoints.destination;
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        const std::size_t blank = rest.substr(0, reach).find(' ');
        endpoints.destination = blank == string_view::npos ? rest : rest.substr(0, blank);
    }
    endpoints.destination = trimmed(endpoints.destination);
    return endpoints;
}

std::size_t afterFirstBlank(string_view line)
{
    const std::size_t blank = line.find(' ');
    return blank == string_view::npos ? line.size() + 1 : blank + 1;
}

std::string icmpWord(string_view detail)
{
    const std::size_t colon = detail.find(':');
    const std::size_t blank = detail.find(' ');
    std::string word = " ICMP ";
    if (colon != string_view::npos && blank != string_view::npos && blank > colon)
        word += detail.substr(colon + 1, blank - colon - 1);
    else if (colon != string_view::npos && blank == string_view::npos)
        word += detail.substr(colon + 1);
    const std::size_t code = findText(detail, "Code:");
    if (code != string_view::npos) {
        word += ' ';
        word += trimmed(detail.substr(code + 5, 3));
    }
    return word;
}

// TCP before UDP before ICMP wherever each stands on the line: one pass over its braces.
string_view wordFromBraces(string_view line)
{
    bool udp = false;
    bool icmp = false;
    for (std::size_t brace = line.find('{'); brace != string_view::npos;
         brace = line.find('{', brace + 1)) {
        const string_view word = line.substr(brace + 1);
        if (word.starts_with("TCP}"))
            return " TCP";
        udp = udp || word.starts_with("UDP}");
        icmp = icmp || word.starts_with("ICMP}");
    }
    return udp ? " UDP" : icmp ? " ICMP" : " IP";
}

std::string wordFromContents(string_view line, bool withIcmp)
{
    if (contains(line, "TCP"))
        return " TCP";
    if (contains(line, "UDP"))
        return " UDP";
    if (withIcmp && contains(line, "ICMP"))
        return " ICMP";
    return " IP";
}

// The first lines of one alert block, up to the next alert start: all that an alert is read
// from. A line past the block is absent, so a short block never reads the next alert's lines.
// The lines are copied, since the reader's views last only one line; the copies keep their room
// from block to block.
class Block
{
public:
    static constexpr std::size_t Depth = 5;

    bool started() const { return m_count > 0; }

    void start(string_view line)
    {
        m_lines[0].assign(line);
        m_count = 1;
    }

    void append(string_view line)
    {
        if (m_count > 0 && m_count < Depth)
            m_lines[m_count++].assign(line);
    }

    std::optional<string_view> line(std::size_t offset) const
    {
        if (offset >= m_count)
            return std::nullopt;
        return string_view(m_lines[offset]);
    }

private:
    std::array<std::string, Depth> m_lines;
    std::size_t m_count = 0;
};

struct Alert
{
    std::optional<Endpoints> endpoints;
    std::string word;
};

Alert readFast(string_view line)
{
    // The message may hold braces itself: the protocol braces are the first after the second
    // alert mark.
    const std::size_t lastMark = findLast(line, AlertMark);
    const std::size_t brace = line.find('}', lastMark == string_view::npos ? 0 : lastMark);
    if (brace == string_view::npos)
        return {};
    return {splitAtArrow(line, brace + 2, false), std::string(wordFromBraces(line))};
}

Alert readPortscan(string_view line)
{
    const std::size_t detected = findText(line, PortscanDetected);
    const std::size_t from = findText(line, "from", detected);
    if (from == string_view::npos)
        return {};
    string_view source = line.substr(std::min(line.size(), from + 5));
    source = source.substr(0, source.find(' '));
    return {Endpoints{trimmed(source), {}}, " IP"};
}

Alert readFull(const Block &block, bool linkLayer)
{
    const auto addressLine = block.line(linkLayer ? 3 : 2);
    const auto protocolLine = block.line(3);
    if (!addressLine || !protocolLine)
        return {};
    Alert alert;
    alert.endpoints = linkLayer ? splitAtArrow(*addressLine, 0, true)
                                : splitAtArrow(*addressLine, afterFirstBlank(*addressLine), false);
    const bool icmp = protocolLine->starts_with("ICMP");
    if (icmp) {
        const auto detail = block.line(4);
        if (!detail)
            return {};
        alert.word = icmpWord(*detail);
    } else if (linkLayer) {
        alert.word = wordFromContents(*protocolLine, false);
    } else if (protocolLine->starts_with("TCP")) {
        alert.word = " TCP";
    } else if (protocolLine->starts_with("UDP")) {
        alert.word = " UDP";
    } else {
        alert.word = " IP";
    }
    return alert;
}

Alert readPreprocessor(const Block &block, bool linkLayer)
{
    const auto addressLine = block.line(linkLayer ? 2 : 1);
    const auto protocolLine = block.line(2);
    if (!addressLine || !protocolLine)
        return {};
    Alert alert;
    alert.endpoints = linkLayer ? splitAtArrow(*addressLine, 0, true, 22)
                                : splitAtArrow(*addressLine, afterFirstBlank(*addressLine), false);
    alert.word = wordFromContents(*protocolLine, true);
    return alert;
}

enum class Kind
{
    Skip,
    Fast,
    Portscan,
    Full,
    FullLinkLayer,
    Preprocessor,
    PreprocessorLinkLayer
};

Kind kindOf(const Block &block)
{
    const string_view line = *block.line(0);
    // Every preprocessor and portscan line names its "spp_".
    const bool preprocessor = contains(line, "spp_");
    Kind kind = Kind::Skip;
    if (line.starts_with(AlertMark)) {
        const auto second = block.line(1);
        const auto third = block.line(2);
        kind = third && holdsLinkLayer(*third) ? Kind::FullLinkLayer : Kind::Full;
        if (preprocessor)
            kind = second && holdsLinkLayer(*second) ? Kind::PreprocessorLinkLayer
                                                     : Kind::Preprocessor;
    } else if (isFastStart(line)) {
        kind = Kind::Fast;
    }
    if (kind == Kind::Skip || !preprocessor)
        return kind;
    if (contains(line, PortscanDetected))
        return Kind::Portscan;
    if (contains(line, PortscanStatus))
        return Kind::Skip;
    return kind;
}

Alert readAlert(const Block &block)
{
    switch (kindOf(block)) {
    case Kind::Fast:
        return readFast(*block.line(0));
    case Kind::Portscan:
        return readPortscan(*block.line(0));
    case Kind::Full:
        return readFull(block, false);
    case Kind::FullLinkLayer:
        return readFull(block, true);
    case Kind::Preprocessor:
        return readPreprocessor(block, false);
    case Kind::PreprocessorLinkLayer:
        return readPreprocessor(block, true);
    case Kind::Skip:
        break;
    }
    return {};
}

char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Eight bytes with their ASCII capitals made small, all at once: a byte below 0x80 whose value
// lies from 'A' to 'Z' gets the 0x20 bit.
std::uint64_t foldedWord(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t high = 0x8080808080808080ull;
    const std::uint64_t heptets = word & ~high;
    const std::uint64_t fromA = heptets + ones * (0x80 - 'A');
    const std::uint64_t pastZ = heptets + ones * (0x80 - 'Z' - 1);
    const std::uint64_t capitals = fromA & ~pastZ & ~word & high;
    return word | (capitals >> 2);
}

// Hash and equality that ignore the case of ASCII letters, so that an entry is looked up as it
// stands, without a lower-case copy.
struct FoldedHash
{
    using is_transparent = void;
    std::size_t operator()(string_view text) const
    {
        std::uint64_t hash = text.size() * 0x9E3779B97F4A7C15ull;
        for (std::size_t at = 0; at < text.size(); at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + at, std::min<std::size_t>(8, text.size() - at));
            hash = (hash ^ foldedWord(word)) * 0xBF58476D1CE4E5B9ull;
            hash ^= hash >> 31;
        }
        return std::size_t(hash);
    }
};

struct FoldedEqual
{
    using is_transparent = void;
    bool operator()(string_view a, string_view b) const
    {
        if (a.size() != b.size())
            return false;
        // A log writes an endpoint the same way every time.
        if (a == b)
            return true;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (folded(a[i]) != folded(b[i]))
                return false;
        return true;
    }
};

// Gathers the entries of a log: a log repeats the same endpoints many times, so an entry is
// first looked up as bytes and only a new one costs a text of its own. The block list still
// decides with its own case folding, which also knows letters beyond ASCII.
class Collector
{
public:
    explicit Collector(BlockList &blocklist) : m_blocklist(blocklist) {}

    void collect(const Alert &alert)
    {
        if (!alert.endpoints)
            return;
        entryOf(alert.endpoints->source, alert.word, m_source);
        entryOf(alert.endpoints->destination, alert.word, m_destination);
        if (m_source == m_destination)
            return;
        add(m_source);
        add(m_destination);
    }

private:
    static void entryOf(string_view address, string_view word, std::string &entry)
    {
        entry.clear();
        if (address.empty())
            return;
        entry.append(address);
        entry.append(word);
    }

    void add(const std::string &entry)
    {
        if (entry.empty() || m_seen.find(string_view(entry)) != m_seen.end())
            return;
        m_seen.insert(entry);
        m_blocklist.add(QString::fromUtf8(entry.data(), qsizetype(entry.size())));
    }

    BlockList &m_blocklist;
    std::unordered_set<std::string, FoldedHash, FoldedEqual> m_seen;
    std::string m_source;
    std::string m_destination;
};

} // namespace

bool parsealertlog(const AlertLines &alertlines, BlockList &blocklist)
{
    blocklist.clear();
    Collector collector(blocklist);
    Block block;
    const bool read = alertlines.forEach([&](string_view line) {
        if (isAlertStart(line)) {
            if (block.started())
                collector.collect(readAlert(block));
            block.start(line);
        } else {
            block.append(line);
        }
    });
    if (!read) {
        blocklist.clear();
        return false;
    }
    if (block.started())
        collector.collect(readAlert(block));
    return true;
}

QString extractaddress(QStringView entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    const QStringView word = entry.mid(blank + 1, 12).trimmed();
    if (word == QLatin1String("IP"))
        return entry.left(blank).toString();
    if (word == QLatin1String("TCP") || word == QLatin1String("UDP")) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        return colon < 0 ? QString() : entry.left(colon).toString();
    }
    return {};
}

bool isdottedquad(QStringView text)
{
    int dots = 0;
    int value = 0;
    bool digits = false;
    for (QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (!digits || ++dots > 3)
                return false;
            value = 0;
            digits = false;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            value = value * 10 + (c.unicode() - '0');
            if (value > 255)
                return false;
            digits = true;
        } else {
            return false;
        }
    }
    return dots == 3 && digits;
}

} // namespace qv
