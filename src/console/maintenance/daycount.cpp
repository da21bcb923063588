#include "console/maintenance/daycount.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

const QDate epoch(1899, 12, 30);
constexpr double msPerDay = 86400000.0;

} // namespace

double todaycount(const QDateTime &moment)
{
    if (!moment.isValid())
        return 0.0;
    const QTime time = moment.time();
    return double(epoch.daysTo(moment.date())) + double(time.msecsSinceStartOfDay()) / msPerDay;
}

QDateTime fromdaycount(double days)
{
    if (days == 0.0 || !std::isfinite(days))
        return QDateTime();
    const double whole = std::floor(days);
    // The fraction is wall-clock time, so it is not added as elapsed time (a day with a
    // daylight-saving change has 23 or 25 hours).
    const int ms = std::min(int(std::lround((days - whole) * msPerDay)), int(msPerDay) - 1);
    return QDateTime(epoch.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(ms));
}

} // namespace qv
