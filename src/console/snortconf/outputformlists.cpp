/*
 * Supplies the fixed choice lists that the output plugin forms offer, and one helper that grows
 * the CSV options text by one field. Each call builds a new QStringList, and no state is shared
 * between calls. The order of each list is the order the forms show.
 */
#include "console/snortconf/outputformlists.h"

namespace qv {

QStringList syslogfacilities()
{
    // The three named facilities come first, then the eight local ones, then LOG_USER, giving
    // twelve entries in all.
    QStringList names{QStringLiteral("LOG_AUTH"), QStringLiteral("LOG_AUTHPRIV"),
                      QStringLiteral("LOG_DAEMON")};
    // The loop runs 0 to 7 inclusive, producing LOG_LOCAL0 through LOG_LOCAL7 in rising order.
    for (int local = 0; local <= 7; ++local)
        names.append(QStringLiteral("LOG_LOCAL%1").arg(local));
    names.append(QStringLiteral("LOG_USER"));
    return names;
}

QStringList syslogpriorities()
{
    // There are eight priorities, listed from most to least severe as the syslog levels run.
    return {QStringLiteral("LOG_EMERG"),   QStringLiteral("LOG_ALERT"),
            QStringLiteral("LOG_CRIT"),    QStringLiteral("LOG_ERR"),
            QStringLiteral("LOG_WARNING"), QStringLiteral("LOG_NOTICE"),
            QStringLiteral("LOG_INFO"),    QStringLiteral("LOG_DEBUG")};
}

QStringList syslogoptionnames()
{
    return {QStringLiteral("LOG_CONS"), QStringLiteral("LOG_NDELAY"), QStringLiteral("LOG_PERROR"),
            QStringLiteral("LOG_PID")};
}

QStringList databasetypes()
{
    return {QStringLiteral("Mysql"), QStringLiteral("Postgresql"), QStringLiteral("Oracle"),
            QStringLiteral("Mssql"), QStringLiteral("UnixODBC")};
}

QStringList databaseencodings()
{
    return {QStringLiteral("hex"), QStringLiteral("base64"), QStringLiteral("ascii")};
}

QStringList databasedetails()
{
    return {QStringLiteral("Full"), QStringLiteral("Fast")};
}

QStringList xmldetails()
{
    return {QStringLiteral("full"), QStringLiteral("fast")};
}

QStringList snmpauthprotocols()
{
    return {QStringLiteral("MD5"), QStringLiteral("SHA")};
}

QStringList snmpprivciphers()
{
    return {QStringLiteral("DES")};
}

QStringList csvfieldnames()
{
    // There are twenty-four field names, offered in this order and added to the options one at a
    // time through appendcsvfield.
    return {QStringLiteral("timestamp"), QStringLiteral("msg"),      QStringLiteral("proto"),
            QStringLiteral("src"),       QStringLiteral("srcport"),  QStringLiteral("dst"),
            QStringLiteral("dsport"),    QStringLiteral("ethsrc"),   QStringLiteral("ethdst"),
            QStringLiteral("ethlen"),    QStringLiteral("tcpflags"), QStringLiteral("tcpseq"),
            QStringLiteral("tcpack"),    QStringLiteral("tcplen"),   QStringLiteral("tcpwindow"),
            QStringLiteral("ttl"),       QStringLiteral("tos"),      QStringLiteral("id"),
            QStringLiteral("dgmlen"),    QStringLiteral("iplen"),    QStringLiteral("icmptype"),
            QStringLiteral("icmpcode"),  QStringLiteral("icmpid"),   QStringLiteral("icmpseq")};
}

QString appendcsvfield(const QString &options, const QString &field)
{
    QString result = options;
    // The comma goes only between fields, so an empty options text plus "msg" gives "msg" rather
    // than ",msg".
    if (!result.isEmpty())
        result += QLatin1Char(',');
    return result + field;
}

} // namespace qv
