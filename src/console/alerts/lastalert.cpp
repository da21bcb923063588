#include "console/alerts/lastalert.h"

#include <QFile>
#include <QFileInfo>
#include <string_view>
#include <vector>

namespace qv {

namespace {

using std::string_view;

// Far more than one full alert block, even with a long payload dump.
constexpr qint64 TailBytes = 64 * 1024;
constexpr string_view AlertMark = "[**]";
constexpr string_view Arrow = " -> ";

string_view trimmed(string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

QString toText(string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A fast line carries its time stamp before the mark; a full block starts with the mark. A
// portscan status line reports on a scan already alerted and is no alert of its own.
bool isAlertStart(string_view line)
{
    const std::size_t mark = line.find(AlertMark);
    if (mark == string_view::npos || mark >= 40 ||
        line.find(AlertMark, mark + AlertMark.size()) == string_view::npos)
        return false;
    return line.find("spp_portscan:") == string_view::npos ||
           line.find("PORTSCAN DETECTED") != string_view::npos;
}

// The text between the two marks, without the "[gid:sid:rev]" that precedes Snort's message.
string_view messageOf(string_view line)
{
    const std::size_t first = line.find(AlertMark);
    const std::size_t second = line.find(AlertMark, first + AlertMark.size());
    string_view message = trimmed(line.substr(first + 4, second - first - 4));
    if (message.starts_with('[')) {
        const std::size_t close = message.find(']');
        if (close != string_view::npos)
            message = trimmed(message.substr(close + 1));
    }
    return message;
}

// The word before the arrow of the first address line: the fast line itself, or the block's
// lines after it. A link-layer line (hardware addresses, "type:0x800") is passed over.
string_view sourceOf(const std::vector<string_view> &block)
{
    for (string_view line : block) {
        const std::size_t arrow = line.find(Arrow);
        if (arrow == string_view::npos || line.find(" type:0x") != string_view::npos)
            continue;
        string_view before = trimmed(line.substr(0, arrow));
        const std::size_t blank = before.rfind(' ');
        return blank == string_view::npos ? before : before.substr(blank + 1);
    }
    // A portscan line names only its source, after "from".
    const std::size_t from = block.front().find(" from ");
    if (from == string_view::npos)
        return {};
    string_view rest = block.front().substr(from + 6);
    return rest.substr(0, rest.find_first_of(" ,("));
}

} // namespace

std::optional<AlertSummary> lastalertin(const QByteArray &text)
{
    std::vector<string_view> lines;
    const string_view all(text.constData(), std::size_t(text.size()));
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == string_view::npos)
            end = all.size();
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (!isAlertStart(lines[i]))
            continue;
        const std::vector<string_view> block(lines.begin() + qsizetype(i), lines.end());
        return AlertSummary{toText(messageOf(lines[i])), toText(sourceOf(block))};
    }
    return std::nullopt;
}

std::optional<AlertSummary> lastalert(const QString &alertLog)
{
    if (!QFileInfo(alertLog).isFile())
        return std::nullopt;
    QFile file(alertLog);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 start = std::max<qint64>(0, file.size() - TailBytes);
    if (!file.seek(start))
        return std::nullopt;
    QByteArray tail = file.read(TailBytes);
    // A read that starts inside a line drops that line's end.
    if (start > 0) {
        const qsizetype newline = tail.indexOf('\n');
        tail = newline < 0 ? QByteArray() : tail.mid(newline + 1);
    }
    return lastalertin(tail);
}

} // namespace qv
