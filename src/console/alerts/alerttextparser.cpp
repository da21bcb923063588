#include "console/alerts/alerttextparser.h"

#include <QHostAddress>
#include <optional>
#include <unordered_set>

namespace qv {

namespace {

using std::string_view;

constexpr string_view AlertMark = "[**]";
constexpr string_view Arrow = "->";
constexpr string_view PortscanStatus = "spp_portscan:";
constexpr string_view PortscanDetected = "spp_portscan: PORTSCAN DETECTED";

bool contains(string_view text, string_view part)
{
    return text.find(part) != string_view::npos;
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
    const std::size_t mark = line.find(AlertMark);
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
    const std::size_t arrow = line.find(Arrow, start);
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
    const std::size_t code = detail.find("Code:");
    if (code != string_view::npos) {
        word += ' ';
        word += trimmed(detail.substr(code + 5, 3));
    }
    return word;
}

std::string wordFromBraces(string_view line)
{
    if (contains(line, "{TCP}"))
        return " TCP";
    if (contains(line, "{UDP}"))
        return " UDP";
    if (contains(line, "{ICMP}"))
        return " ICMP";
    return " IP";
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

// One alert block: its first line and the lines up to the next alert start. A line past the
// block is absent, so a short block never reads the next alert's lines.
class Block
{
public:
    Block(const AlertLines &lines, std::size_t first, std::size_t end)
        : m_lines(lines), m_first(first), m_end(end)
    {}

    std::optional<string_view> line(std::size_t offset) const
    {
        if (m_first + offset >= m_end)
            return std::nullopt;
        return m_lines[m_first + offset];
    }

private:
    const AlertLines &m_lines;
    std::size_t m_first;
    std::size_t m_end;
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
    const std::size_t lastMark = line.rfind(AlertMark);
    const std::size_t brace = line.find('}', lastMark == string_view::npos ? 0 : lastMark);
    if (brace == string_view::npos)
        return {};
    return {splitAtArrow(line, brace + 2, false), wordFromBraces(line)};
}

Alert readPortscan(string_view line)
{
    const std::size_t detected = line.find(PortscanDetected);
    const std::size_t from = line.find("from", detected);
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

struct TransparentHash
{
    using is_transparent = void;
    std::size_t operator()(string_view text) const { return std::hash<string_view>{}(text); }
};

// The entries seen so far, as lower-case bytes: a log repeats the same endpoints many times,
// and only a new one costs a text of its own.
class SeenEntries
{
public:
    bool isNew(const std::string &entry)
    {
        m_key.assign(entry);
        for (char &c : m_key)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        if (m_seen.find(string_view(m_key)) != m_seen.end())
            return false;
        m_seen.insert(m_key);
        return true;
    }

private:
    std::unordered_set<std::string, TransparentHash, std::equal_to<>> m_seen;
    std::string m_key;
};

void entryOf(string_view address, const std::string &word, std::string &entry)
{
    entry.clear();
    if (address.empty())
        return;
    entry.append(address);
    entry.append(word);
}

void addEntry(const std::string &entry, SeenEntries &seen, BlockList &blocklist)
{
    if (!entry.empty() && seen.isNew(entry))
        blocklist.add(QString::fromUtf8(entry.data(), qsizetype(entry.size())));
}

void collect(const Alert &alert, SeenEntries &seen, BlockList &blocklist)
{
    if (!alert.endpoints)
        return;
    thread_local std::string source;
    thread_local std::string destination;
    entryOf(alert.endpoints->source, alert.word, source);
    entryOf(alert.endpoints->destination, alert.word, destination);
    if (source == destination)
        return;
    addEntry(source, seen, blocklist);
    addEntry(destination, seen, blocklist);
}

} // namespace

void parsealertlog(const AlertLines &alertlines, BlockList &blocklist)
{
    blocklist.clear();
    SeenEntries seen;
    const std::size_t count = alertlines.size();
    std::size_t first = 0;
    while (first < count && !isAlertStart(alertlines[first]))
        ++first;
    while (first < count) {
        std::size_t next = first + 1;
        while (next < count && !isAlertStart(alertlines[next]))
            ++next;
        collect(readAlert(Block(alertlines, first, next)), seen, blocklist);
        first = next;
    }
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
