/*
 * Renders a SimAlert as Snort alert-file text, either one fast line or a full block ending in an
 * empty line. Both formats share the timestamp, the header with the sid, and the fixed
 * classification text.
 */
#include "alertformat.h"

namespace qv {

namespace {

QString timestamp(const SimAlert &alert)
{
    const QString format = alert.yearInTimestamp ? QStringLiteral("MM/dd/yy-HH:mm:ss")
                                                 : QStringLiteral("MM/dd-HH:mm:ss");
    // Milliseconds times 1000 padded to six digits, so the last three digits are always zero. For
    // example, 45 ms gives ".045000". Setting yearInTimestamp adds the two-digit year.
    return alert.time.toString(format) +
           QStringLiteral(".%1").arg(alert.time.time().msec() * 1000, 6, 10, QLatin1Char('0'));
}

QString header(const SimAlert &alert)
{
    return QStringLiteral("[**] [1:%1:1] %2 [**]").arg(alert.sid).arg(alert.message);
}

const QString Classification = QStringLiteral("[Classification: Misc activity] [Priority: 3]");

} // namespace

QString formatFastAlert(const SimAlert &alert)
{
    return QStringLiteral("%1  %2 %3 {%4} %5 -> %6\n")
        .arg(timestamp(alert), header(alert), Classification, alert.protocol, alert.source,
             alert.destination);
}

QString formatFullAlert(const SimAlert &alert)
{
    QString block =
        header(alert) + QLatin1Char('\n') + Classification + QLatin1Char('\n') +
        QStringLiteral("%1 %2 -> %3\n").arg(timestamp(alert), alert.source, alert.destination);
    // The comparison is case-sensitive. Any protocol other than exactly "ICMP" or "UDP" gets the
    // TCP lines, and the packet detail lines are fixed text.
    if (alert.protocol == QLatin1String("ICMP")) {
        block += QStringLiteral("ICMP TTL:64 TOS:0x0 ID:4660 IpLen:20 DgmLen:84\n"
                                "Type:8  Code:0  ID:512   Seq:1  ECHO\n");
    } else if (alert.protocol == QLatin1String("UDP")) {
        block += QStringLiteral("UDP TTL:64 TOS:0x0 ID:4660 IpLen:20 DgmLen:48\n"
                                "Len: 20\n");
    } else {
        block += QStringLiteral("TCP TTL:64 TOS:0x0 ID:4660 IpLen:20 DgmLen:60 DF\n"
                                "******S* Seq: 0x1  Ack: 0x0  Win: 0x16D0  TcpLen: 40\n");
    }
    return block + QLatin1Char('\n');
}

} // namespace qv
