/*
 * Turns a reference "system,id" into a look-up address by matching the system without regard to
 * case and placing the trimmed id into that system's address. referenceHostsOf builds the
 * addresses from the settings.
 */
#include "console/ruletools/referencetourl.h"

namespace qv {

namespace {

// Places the id into the address; QString::arg would also read "%1" inside the id.
QString fill(const QString &address, const QString &id)
{
    QString result = address;
    return result.replace(QStringLiteral("%1"), id);
}

} // namespace

QString referencetourl(const QString &reference, const TReferenceHosts &hosts)
{
    const qsizetype comma = reference.indexOf(u',');
    if (comma < 0)
        return reference;
    const QString id = reference.mid(comma + 1).trimmed();
    const QString upper = reference.toUpper();
    // Systems are tried in this order by searching the upper-cased text: "cve,123" gives the CVE
    // page with id 123.
    if (upper.contains(u"BUGTRAQ,"))
        return fill(hosts.bugtraq, id);
    if (upper.contains(u"CVE,"))
        return fill(hosts.cve, id);
    if (upper.contains(u"ARACHNIDS,"))
        return fill(hosts.arachnids, id);
    if (upper.contains(u"MCAFEE,"))
        return fill(hosts.mcafee, id);
    if (upper.contains(u"NESSUS,"))
        return fill(hosts.nessus, id);
    return id;
}

TReferenceHosts referenceHostsOf(const TConsoleSettings &settings)
{
    TReferenceHosts hosts;
    // A setting of only blanks keeps the built-in address; any other is stored trimmed.
    const auto take = [](QString &address, const QString &setting) {
        if (!setting.trimmed().isEmpty())
            address = setting.trimmed();
    };
    take(hosts.bugtraq, settings.Lookupbugtraq);
    take(hosts.cve, settings.Lookupcve);
    take(hosts.arachnids, settings.Lookuparachnids);
    take(hosts.mcafee, settings.Lookupmcafee);
    take(hosts.nessus, settings.Lookupnessus);
    return hosts;
}

} // namespace qv
