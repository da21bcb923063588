#pragma once

#include <QDateTime>
#include <QString>

namespace qv {

struct SimAlert
{
    QDateTime time;
    QString message;
    QString protocol; // TCP, UDP or ICMP
    QString source;   // address, with ":port" for TCP and UDP
    QString destination;
    int sid = 1000001;
    bool yearInTimestamp = false;
};

// One alert as Snort writes it to its alert file, line breaks included: one line in the fast
// format, a block ending in an empty line in the full format.
QString formatFastAlert(const SimAlert &alert);
QString formatFullAlert(const SimAlert &alert);

} // namespace qv
