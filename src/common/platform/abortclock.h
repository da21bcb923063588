#pragma once

#include <QtGlobal>

namespace qv {

class ServiceClock;

// The bound of one service start: it ticks once the interval has passed on the service clock
// and stays ticked. Each start has its own, so a start nested in the events served by another
// cannot end the other's wait.
class AbortClock
{
public:
    static constexpr int Interval = 10000;

    explicit AbortClock(ServiceClock &clock, int interval = Interval);

    bool ticked() const;

private:
    ServiceClock &m_clock;
    qint64 m_deadline;
};

} // namespace qv
