/*
 * Formats the cells of alert tables as HTML. A table of column captions and small static
 * converters feed logemailquerytohtmlFormatCell, which rewrites a cell's CellData by its
 * FieldName. Row 1 holds the column names. The formatter keeps the value of the last encoding
 * cell, so a payload is decoded by the encoding of its own row only when the encoding column comes
 * before it.
 */
#include "console/alerts/alertcellformatter.h"

#include "console/alerts/addresshelpers.h"

#include <QHash>
#include <QUrl>
#include <utility>

namespace qv {

using namespace Qt::Literals::StringLiterals;

namespace {

const QHash<QString, QString> &displaynames()
{
    // Built on first use and shared by every formatter.
    static const QHash<QString, QString> names = {
        {u"sid"_s, u"SID"_s},
        {u"cid"_s, u"CID"_s},
        {u"signature"_s, u"ID"_s},
        {u"timestamp"_s, u"Timestamp"_s},
        {u"sig_name"_s, u"Signature"_s},
        {u"hostname"_s, u"Sensor"_s},
        {u"interface"_s, u"Interface"_s},
        {u"filter"_s, u"Filter"_s},
        {u"detail"_s, u"Detail type"_s},
        {u"encoding"_s, u"Encoding type"_s},
        {u"last_cid"_s, u"Last CID"_s},
        {u"ip_src"_s, u"Source IP"_s},
        {u"ip_dst"_s, u"Destination IP"_s},
        {u"ip_ver"_s, u"IP version"_s},
        {u"ip_hlen"_s, u"IP header length"_s},
        {u"ip_tos"_s, u"Type of service"_s},
        {u"ip_len"_s, u"IP packet length"_s},
        {u"ip_id"_s, u"IP #ID"_s},
        {u"ip_flags"_s, u"IP flags"_s},
        {u"ip_off"_s, u"IP Offset"_s},
        {u"ip_ttl"_s, u"Time to live"_s},
        {u"ip_proto"_s, u"Protocol"_s},
        {u"ip_csum"_s, u"IP checksum"_s},
        {u"tcp_sport"_s, u"TCP source port"_s},
        {u"tcp_dport"_s, u"TCP destination port"_s},
        {u"tcp_seq"_s, u"#Sequence"_s},
        {u"tcp_ack"_s, u"#Acknowledge"_s},
        {u"tcp_off"_s, u"TCP data offset"_s},
        {u"tcp_res"_s, u"TCP reserved"_s},
        {u"tcp_flags"_s, u"TCP flags"_s},
        {u"tcp_win"_s, u"#Window"_s},
        {u"tcp_csum"_s, u"TCP checksum"_s},
        {u"tcp_urp"_s, u"TCP urgent pointer"_s},
        {u"udp_sport"_s, u"UDP source port"_s},
        {u"udp_dport"_s, u"UDP destination port"_s},
        {u"udp_len"_s, u"UDP packet length"_s},
        {u"udp_csum"_s, u"UDP checksum"_s},
        {u"icmp_type"_s, u"ICMP type"_s},
        {u"icmp_code"_s, u"ICMP code"_s},
        {u"icmp_csum"_s, u"ICMP checksum"_s},
        {u"icmp_id"_s, u"ICMP #ID"_s},
        {u"icmp_seq"_s, u"ICMP #Sequence"_s},
        {u"opt_proto"_s, u"IP options protocol"_s},
        {u"opt_code"_s, u"IP options code"_s},
        {u"opt_len"_s, u"IP options length"_s},
        {u"opt_data"_s, u"IP options data"_s},
        {u"data_payload"_s, u"Payload"_s},
        {u"encoding_type"_s, u"Encoding type"_s},
        {u"encoding_text"_s, u"Encoding"_s},
        {u"detail_type"_s, u"Detail type"_s},
        {u"detail_text"_s, u"Detail"_s},
    };
    return names;
}

// Private networks are shown as text: a whois search says nothing about them.
bool islocaladdress(const QString &dotted)
{
    // Only these three prefixes are matched; every other dotted address gets a whois link.
    return dotted.startsWith(QLatin1String("192.168.")) ||
           dotted.startsWith(QLatin1String("169.254.35.")) ||
           dotted.startsWith(QLatin1String("10.0.0."));
}

QString encoded(const QString &text)
{
    // toPercentEncoding leaves only unreserved ASCII characters as they are, so fromLatin1 loses
    // nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The variable parts of the address are percent-encoded, so it holds no quote or markup.
QString link(const QString &address, const QString &shown)
{
    return QStringLiteral("<a href=\"") + address + QStringLiteral("\">") + shown +
           QStringLiteral("</a>");
}

const QString graveaccent = QStringLiteral("`");

} // namespace

TAlertCellFormatter::TAlertCellFormatter(TCellLinks links) : m_links(std::move(links)) {}

QString TAlertCellFormatter::displayname(const QString &fieldname)
{
    return displaynames().value(fieldname, fieldname);
}

QString TAlertCellFormatter::cvekeyword(const QString &signature)
{
    // Example: "spp_portscan: Open Port" gives ": Open Port"; the keyword keeps the colon, because
    // mid starts at it.
    if (signature.startsWith(QLatin1String("spp_")) && signature.contains(QLatin1Char(':')))
        return signature.mid(signature.indexOf(QLatin1Char(':'))).trimmed();
    // Example: "(spp_stream) Reset" gives "Reset"; a name without a blank gives an empty keyword.
    if (signature.startsWith(QLatin1String("(spp_"))) {
        const qsizetype blank = signature.indexOf(QLatin1Char(' '));
        return blank < 0 ? QString() : signature.mid(blank).trimmed();
    }
    return signature;
}

QString TAlertCellFormatter::tcpflags(int flags)
{
    static const std::pair<int, char> letters[] = {{0x20, 'U'}, {0x10, 'A'}, {0x08, 'P'},
                                                   {0x04, 'R'}, {0x02, 'S'}, {0x01, 'F'}};
    QString text;
    // Letters come out in table order, highest bit first: flags 0x12 gives "AS".
    for (const auto &[bit, letter] : letters)
        if (flags & bit)
            text += QLatin1Char(letter);
    return text.isEmpty() ? QStringLiteral("none") : text;
}

QString TAlertCellFormatter::protocolname(int number)
{
    static const QHash<int, QString> names = {{1, u"ICMP"_s},  {2, u"IGMP"_s},  {6, u"TCP"_s},
                                              {9, u"IGRP"_s},  {17, u"UDP"_s},  {47, u"GRE"_s},
                                              {51, u"AH"_s},   {57, u"SKIP"_s}, {88, u"EIGRP"_s},
                                              {89, u"OSPF"_s}, {115, u"L2TP"_s}};
    // A number that is not listed is shown as digits: 3 gives "3".
    return names.value(number, QString::number(number));
}

void TAlertCellFormatter::logemailquerytohtmlFormatCell(THTMLCell &cell)
{
    const QString &field = cell.FieldName;
    // In the header row the value is a field name, which becomes its escaped caption.
    if (cell.CellRow == 1) {
        cell.CellData = displayname(cell.value).toHtmlEscaped();
        return;
    }
    // A data cell whose value equals its field name keeps its CellData.
    if (cell.value == field)
        return;
    if (field == QLatin1String("ip_src") || field == QLatin1String("ip_dst")) {
        const std::optional<QString> dotted = numbertoip(cell.value);
        if (!dotted)
            return;
        if (islocaladdress(*dotted))
            cell.CellData = *dotted;
        else
            cell.CellData = link(
                m_links.whois + QStringLiteral("form_type=simple&full_query_string=&searchtext=") +
                    encoded(*dotted) + QStringLiteral("&do_search=Search"),
                *dotted);
    } else if (field == QLatin1String("sig_name")) {
        // The link shows the cell's existing CellData; only the keyword is percent-encoded into
        // the address.
        cell.CellData = link(m_links.cve + encoded(cvekeyword(cell.value)), cell.CellData);
    } else if (field == QLatin1String("encoding")) {
        // Only remembered, and the encoding cell keeps its CellData; a value that is not a number
        // counts as 0, the hex case.
        m_lastencoding = cell.value.trimmed().toInt();
    } else if (field == QLatin1String("ip_proto")) {
        bool ok = false;
        const int number = cell.value.trimmed().toInt(&ok);
        // A protocol that is not a number keeps its CellData, now centred.
        const QString name = ok ? protocolname(number) : cell.CellData;
        cell.CellData = QStringLiteral("<div align=\"center\">") + name + QStringLiteral("</div>");
    } else if (field == QLatin1String("tcp_flags")) {
        bool ok = false;
        const int flags = cell.value.trimmed().toInt(&ok);
        if (ok)
            cell.CellData = tcpflags(flags);
    } else if (field == QLatin1String("data_payload")) {
        // Encoding 0 shows the hex text followed by its characters: "41420A" shows "41420A
        // ASCII=AB" and a red grave accent for the byte 0A.
        if (m_lastencoding == 0)
            cell.CellData = cell.value.toHtmlEscaped() + QStringLiteral(" ASCII=") +
                            hextotext(cell.value, true, graveaccent);
        else if (m_lastencoding == 1) {
            // Base64 that fails to decode leaves the ASCII part empty; any encoding other than 0
            // or 1 leaves the cell unchanged.
            const auto decoded = QByteArray::fromBase64Encoding(
                cell.value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            cell.CellData = cell.value.toHtmlEscaped() + QStringLiteral(" ASCII=") +
                            (decoded ? bytestotext(*decoded, true, graveaccent) : QString());
        }
    }
}

} // namespace qv
