#pragma once

#include <QDateTime>

namespace qv {

// The stored date-time form: days since 30 December 1899 with the time of day as the fraction,
// in local time. 0 means "not set".
double todaycount(const QDateTime &moment);
// An invalid QDateTime for 0.
QDateTime fromdaycount(double days);

} // namespace qv
