/*
 * Converts the address forms the alert tables hold (host names, 32-bit numbers, hex and raw
 * payload bytes) into display text, and resolves host names for a ResolveList. resolveall copies
 * the list's addresses into a shared ResolveWork and starts detached workers that take indexes
 * from it one at a time under its mutex. It then waits on the condition variable until every
 * answer is in or the time limit passes. Finally it marks the work expired and copies the names
 * back, so answers that arrive later land only in the shared copy.
 */
#include "console/alerts/addresshelpers.h"

#include <algorithm>
#include <arpa/inet.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <thread>

namespace qv {

QString hosttoip(const QString &host)
{
    addrinfo hints{};
    // Only IPv4 is asked for, so a result's address is a sockaddr_in and the cast below holds.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    // An empty name is refused before getaddrinfo; on failure found stays null, so nothing is
    // freed.
    if (host.isEmpty() || getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return {};
    QString address;
    if (found && found->ai_addr) {
        const auto *in = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            address = QString::fromLatin1(text);
    }
    freeaddrinfo(found);
    return address;
}

std::optional<QString> numbertoip(const QString &text)
{
    bool ok = false;
    // toLongLong accepts a sign, so "-1" parses and is refused by the range check, while "" or
    // "abc" fails to parse and gives 0.0.0.0.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return QStringLiteral("0.0.0.0");
    if (n < 0 || n > 4294967295LL)
        return std::nullopt;
    return QStringLiteral("%1.%2.%3.%4")
        .arg(n >> 24)
        .arg((n >> 16) & 255)
        .arg((n >> 8) & 255)
        .arg(n & 255);
}

quint64 hextoint(const QString &text)
{
    quint64 value = 0;
    for (const QChar c : text) {
        const char16_t u = c.toUpper().unicode();
        // Any other character, a sign or a blank included, makes the whole text 0; an empty text
        // is 0 as well.
        int digit = 0;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            return 0;
        value = value * 16 + quint64(digit);
    }
    return value;
}

bool isprintable(int code)
{
    return code >= 32 && code <= 126;
}

QString bytestotext(const QByteArray &bytes, bool html, const QString &replacement)
{
    const QString shown = html ? QStringLiteral("<font color=\"#FF0000\">") +
                                     replacement.toHtmlEscaped() + QStringLiteral("</font>")
                               : replacement;
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Going through unsigned char keeps bytes 128 to 255 positive, so they fall outside the
        // printable range and get the replacement.
        const int code = static_cast<unsigned char>(byte);
        if (!isprintable(code))
            text += shown;
        else if (html && (code == '<' || code == '>' || code == '&' || code == '"'))
            text += QString(QChar(code)).toHtmlEscaped();
        else
            text += QChar(code);
    }
    return text;
}

QString hextotext(const QString &hex, bool html, const QString &replacement)
{
    if (hex.isEmpty() || hex.size() % 2 != 0)
        return {};
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2)
        bytes.append(char(hextoint(hex.mid(i, 2)) & 0xFF));
    return bytestotext(bytes, html, replacement);
}

void ResolveList::addresolve(const QString &address)
{
    if (address.isEmpty() || m_index.contains(address))
        return;
    // The index maps an address to its position in m_entries, so findhostname needs no scan and
    // the entries keep their order of first appearance.
    m_index.insert(address, m_entries.size());
    m_entries.append({address, QString()});
}

QString ResolveList::findhostname(const QString &address) const
{
    const auto found = m_index.constFind(address);
    return found == m_index.constEnd() ? QString() : m_entries.at(*found).hostname;
}

QString reverselookup(const QString &address)
{
    sockaddr_in in{};
    in.sin_family = AF_INET;
    if (inet_pton(AF_INET, address.toLatin1().constData(), &in.sin_addr) != 1)
        return {};
    char name[NI_MAXHOST] = {};
    // NI_NAMEREQD makes getnameinfo fail instead of returning the numeric address, so an address
    // without a name gives empty text.
    if (getnameinfo(reinterpret_cast<const sockaddr *>(&in), sizeof in, name, sizeof name, nullptr,
                    0, NI_NAMEREQD) != 0)
        return {};
    return QString::fromUtf8(name);
}

namespace {

// What the workers share with the caller. Workers that outlive the caller's wait keep it alive,
// so their late answers land here and never in the caller's list.
struct ResolveWork
{
    std::mutex mutex;
    std::condition_variable answered;
    QStringList addresses;
    QStringList names;
    // next is the next address to hand out; done counts stored answers, and the caller's wait ends
    // when done reaches the number of addresses.
    qsizetype next = 0;
    qsizetype done = 0;
    bool expired = false;
    // A copy held here, so workers go on calling it after resolveall has returned.
    ReverseLookup lookup;
};

void resolveworker(const std::shared_ptr<ResolveWork> &work)
{
    for (;;) {
        qsizetype index = 0;
        QString address;
        {
            std::lock_guard lock(work->mutex);
            // Checked under the lock before an index is taken: once resolveall's wait has ended no
            // new look-up starts, though one already running finishes.
            if (work->expired || work->next >= work->addresses.size())
                return;
            index = work->next++;
            address = work->addresses.at(index);
        }
        // The look-up runs without the lock, so the workers resolve in parallel.
        const QString name = work->lookup(address);
        std::lock_guard lock(work->mutex);
        work->names[index] = name;
        ++work->done;
        work->answered.notify_all();
    }
}

} // namespace

void resolveall(ResolveList &list, const ResolvePool &pool)
{
    if (list.count() == 0)
        return;
    auto work = std::make_shared<ResolveWork>();
    for (const Resolvestruct &entry : list.entries())
        work->addresses.append(entry.ipaddress);
    work->names.resize(work->addresses.size());
    work->lookup = pool.lookup ? pool.lookup : ReverseLookup(reverselookup);
    // At least one worker and never more than addresses: a pool with 0 workers still resolves, and
    // 3 addresses with 8 workers start 3 threads.
    const qsizetype workers = std::clamp<qsizetype>(pool.workers, 1, work->addresses.size());
    for (qsizetype i = 0; i < workers; ++i)
        std::thread(resolveworker, work).detach();

    std::unique_lock lock(work->mutex);
    work->answered.wait_for(lock, pool.timeLimit,
                            [&work] { return work->done >= work->addresses.size(); });
    // Set while the lock is still held, so each worker sees it at its next check; names not
    // answered by now stay empty.
    work->expired = true;
    for (qsizetype i = 0; i < list.count(); ++i)
        list.entries()[i].hostname = work->names.at(i);
}

} // namespace qv
