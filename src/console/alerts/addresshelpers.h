#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace qv {

// The first IPv4 address of a host name as dotted text; empty when the name does not resolve.
QString hosttoip(const QString &host);

// Dotted text of an address that Snort's database stores as an unsigned 32-bit number (first
// byte of the address in the high byte). A text that is not a number gives "0.0.0.0"; a number
// outside 0 .. 4294967295 gives nothing.
std::optional<QString> numbertoip(const QString &text);

// The text read as a hexadecimal number; any character that is not a hex digit gives 0.
quint64 hextoint(const QString &text);

bool isprintable(int code);

// The bytes as characters, each byte outside 32 .. 126 written as the replacement. With html the
// replacement is shown in red and the printable characters are escaped, so that bytes an
// attacker sent never become markup.
QString bytestotext(const QByteArray &bytes, bool html, const QString &replacement);
// Hex text decoded pair by pair as bytestotext does; an odd length or none gives "".
QString hextotext(const QString &hex, bool html, const QString &replacement);

// One address of a resolution list and the name its reverse look-up found (empty until then,
// and when none was found).
struct Resolvestruct
{
    QString ipaddress;
    QString hostname;
};

// The distinct addresses of a table in order of first appearance.
class ResolveList
{
public:
    // Adds the address unless it is empty or in the list already.
    void addresolve(const QString &address);
    // The host name found for the address, empty when none was.
    QString findhostname(const QString &address) const;
    qsizetype count() const { return m_entries.size(); }
    QList<Resolvestruct> &entries() { return m_entries; }
    const QList<Resolvestruct> &entries() const { return m_entries; }

private:
    QList<Resolvestruct> m_entries;
    QHash<QString, qsizetype> m_index;
};

// A reverse look-up: the host name of a dotted address, empty when it has none.
using ReverseLookup = std::function<QString(const QString &address)>;
QString reverselookup(const QString &address);

// How the names of a list are looked up: a few workers share the list, and the whole resolution
// ends at the time limit, so that a dead resolver cannot hold a mail or a report for minutes.
struct ResolvePool
{
    int workers = 8;
    std::chrono::milliseconds timeLimit{4000};
    ReverseLookup lookup = reverselookup;
};

// Looks up every entry of the list once, in parallel, and returns when all are done or the time
// limit has passed; entries not answered by then keep an empty host name. Look-ups still running
// then finish on their own without touching the list.
void resolveall(ResolveList &list, const ResolvePool &pool);

} // namespace qv
