/*
 * Holds the fixed list of report queries. It converts a template index into its directive line
 * "[db:" + SQL + "]", and a directive line back into its SQL. The list is built on the first call
 * and then shared by reference. The directive form is the one expanddirectives looks for in a
 * template's lines.
 */
#include "console/alerts/querytemplates.h"

#include <optional>

namespace qv {

using namespace Qt::Literals::StringLiterals;

const QList<TQueryTemplate> &querytemplates()
{
    // A function-local static, built once on first use; each query joins event with sensor,
    // signature and a header table on the event's ids and keeps at most 15 rows.
    static const QList<TQueryTemplate> templates = {
        {u"Overview (last 15)"_s,
         u"SELECT timestamp, hostname,sig_name, ip_src, ip_dst, ip_proto FROM "
         "sensor,event,signature,iphdr WHERE event.sid=sensor.sid AND "
         "event.signature=signature.sig_id AND event.cid=iphdr.cid GROUP BY event.timestamp "
         "DESC LIMIT 15;"_s},
        {u"IP attacks (last 15)"_s,
         u"SELECT timestamp, "
         "hostname,sig_name,ip_src,ip_dst,ip_ver,ip_hlen,ip_tos,ip_len,ip_id,ip_flags,ip_off,ip_"
         "ttl,ip_proto,ip_csum FROM sensor,event,signature,iphdr WHERE event.sid=sensor.sid AND "
         "event.signature=signature.sig_id AND event.cid=iphdr.cid GROUP BY event.timestamp "
         "DESC LIMIT 15;"_s},
        {u"TCP attacks (last 15)"_s,
         u"SELECT timestamp, "
         "hostname,sig_name,ip_src,ip_dst,ip_flags,ip_ttl,ip_csum,tcp_sport,tcp_dport,tcp_seq,"
         "tcp_ack,tcp_off,tcp_res,tcp_flags,tcp_win,tcp_csum,tcp_urp FROM "
         "sensor,event,signature,iphdr,tcphdr WHERE event.sid=sensor.sid AND "
         "event.signature=signature.sig_id AND event.cid=iphdr.cid AND iphdr.cid=tcphdr.cid AND "
         "event.sid=tcphdr.sid GROUP BY event.timestamp DESC LIMIT 15;"_s},
        {u"UDP attacks (last 15)"_s,
         u"SELECT timestamp, "
         "hostname,sig_name,ip_src,ip_dst,ip_flags,ip_ttl,udp_sport,udp_dport,udp_len,udp_csum "
         "FROM sensor,event,signature,iphdr,udphdr WHERE event.sid=sensor.sid AND "
         "event.signature=signature.sig_id AND event.cid=iphdr.cid AND event.cid=udphdr.cid AND "
         "event.sid=udphdr.sid GROUP BY event.timestamp DESC LIMIT 15;"_s},
        {u"ICMP attacks (last 15)"_s,
         u"SELECT timestamp, "
         "hostname,sig_name,ip_src,ip_dst,ip_flags,ip_ttl,icmp_type,icmp_code,icmp_csum,icmp_id,"
         "icmp_seq FROM sensor,event,signature,iphdr,icmphdr WHERE event.sid=sensor.sid AND "
         "event.signature=signature.sig_id AND event.cid=iphdr.cid AND event.cid=icmphdr.cid AND "
         "event.sid=icmphdr.sid GROUP BY event.timestamp DESC LIMIT 15;"_s},
    };
    return templates;
}

QString directiveline(int index)
{
    const QList<TQueryTemplate> &templates = querytemplates();
    // A negative or too large index gives an empty query, so the line is "[db:]", which
    // directivequery reads back as an empty query string.
    const QString query =
        index >= 0 && index < templates.size() ? templates.at(index).query : QString();
    return u"[db:"_s + query + u"]"_s;
}

std::optional<QString> directivequery(const QString &line)
{
    // Case-sensitive: "[DB:" or leading blanks make the line an ordinary one.
    if (!line.startsWith(QLatin1String("[db:")))
        return std::nullopt;
    const qsizetype close = line.indexOf(QLatin1Char(']'));
    // The first "]" must be the last character: "[db:SELECT 1]" gives "SELECT 1", while "[db:a]b]"
    // or any text after the bracket, a trailing blank included, makes it an ordinary line; a query
    // containing "]" cannot be written as a directive.
    if (close != line.size() - 1)
        return std::nullopt;
    // 4 is the length of "[db:"; the bracket is left out of the query.
    return line.mid(4, close - 4);
}

} // namespace qv
