/*
 * Checks the setup window's answers before anything is written. checksetup runs fixed checks in
 * order and returns the message of the first one that fails. Each helper tests the form of one
 * answer with an anchored regular expression and, where a number is involved, a range test on the
 * matched digits. isaddressorcidr also checks each element of a bracketed home-network list.
 */
#include "setup/setupchecks.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace qv {

namespace {

bool isportnumber(const QString &text)
{
    // The pattern allows at most five digits, so toInt cannot overflow. "0" and "65536" match the
    // pattern but fail the range, while "08080" passes as 8080.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return false;
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}

bool isinterfacenumber(const QString &text, int adapterCount)
{
    // The pattern refuses anything but digits, and ok refuses digit runs too long for an int. With
    // two adapters, "2" passes while "3" and "0" fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    const int number = text.toInt(&ok);
    return digits.match(text).hasMatch() && ok && number >= 1 && number <= adapterCount;
}

// A host name (labels of letters, digits and "-") or a dotted address: what ServerName and the
// console's ACID address can carry.
bool ishostname(const QString &text)
{
    // The first label starts with a letter or digit and has up to 63 characters. Each later label
    // needs 1 to 63, so "a..b" fails. One trailing dot is allowed.
    static const QRegularExpression host(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,62})(?:\\.[A-Za-z0-9-]{1,63})*\\.?$"));
    return text.size() <= 253 && host.match(text).hasMatch();
}

// One word without blanks, quotes or control characters, of a sensible length.
bool isplainword(const QString &text, int maxLength, QStringView alsoRefused = {})
{
    if (text.size() > maxLength)
        return false;
    for (const QChar c : text) {
        if (c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') ||
            c.category() == QChar::Other_Control || alsoRefused.contains(c))
            return false;
    }
    return true;
}

// What Snort takes as a home network: "any", one address or network, or a bracketed list.
bool ishomenetwork(const QString &text)
{
    if (text == QLatin1String("any"))
        return true;
    if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
        const QStringList parts = text.mid(1, text.size() - 2).split(QLatin1Char(','));
        return std::all_of(parts.begin(), parts.end(), isaddressorcidr);
    }
    return isaddressorcidr(text);
}

} // namespace

bool isaddressorcidr(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})(?:/([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i) {
        if (match.captured(i).toInt() > 255)
            return false;
    }
    return !match.hasCaptured(5) || match.captured(5).toInt() <= 32;
}

std::optional<QString> checksetup(const SetupRecord &r, int adapterCount)
{
    const QString required[] = {r.webname, r.username,      r.password,   r.adminmail,
                                r.port,    r.snorthomeedit, r.primarydns, r.secondarydns};
    // Each listed answer must be filled. nic is left out because the interface number is optional.
    for (const QString &answer : required) {
        if (answer.isEmpty())
            return QString::fromLatin1(SetupIncompleteMessage);
    }
    if (!isportnumber(r.port))
        return QString::fromLatin1(PortRangeMessage);
    if (!r.nic.isEmpty() && !isinterfacenumber(r.nic, adapterCount))
        return QString::fromLatin1(InterfaceNumberMessage);

    if (!ishostname(r.webname))
        return QStringLiteral("DNS/IP must be a host name or an IP address");
    if (!isplainword(r.adminmail, 254))
        return QStringLiteral(
            "Administrator E-Mail address must not contain blanks, quotes or line breaks");
    if (!isplainword(r.username, 255, u":"))
        return QStringLiteral("Username must not contain blanks, quotes, \":\" or line breaks");
    if (!ishomenetwork(r.snorthomeedit))
        return QStringLiteral("Home network must be a network such as 192.168.1.0/24");
    if (!isaddressorcidr(r.primarydns))
        return QStringLiteral("Primary DNS Server must be an address such as 192.168.1.1/32");
    if (!isaddressorcidr(r.secondarydns))
        return QStringLiteral("Secondary DNS Server must be an address such as 192.168.1.2/32");
    return std::nullopt;
}

} // namespace qv
