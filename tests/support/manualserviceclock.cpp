/*
 * Stands in for the service clock in tests: construction installs it as the ServiceClock instance
 * and destruction clears that again. Time moves only through sleep and advance, never by itself.
 */
#include "manualserviceclock.h"

namespace qv {

ManualServiceClock::ManualServiceClock()
{
    ServiceClock::setInstance(this);
}

ManualServiceClock::~ManualServiceClock()
{
    ServiceClock::setInstance(nullptr);
}

qint64 ManualServiceClock::elapsed() const
{
    return m_now;
}

void ManualServiceClock::sleep(int milliseconds)
{
    m_sleeps << milliseconds;
    // A sleep both logs its length and moves time, so code that polls elapsed sees its wait pass
    // at once.
    m_now += milliseconds;
}

void ManualServiceClock::processEvents()
{
    ++m_eventRounds;
    if (m_onEvents)
        m_onEvents();
}

void ManualServiceClock::advance(qint64 milliseconds)
{
    m_now += milliseconds;
}

QList<int> ManualServiceClock::sleeps() const
{
    return m_sleeps;
}

int ManualServiceClock::eventRounds() const
{
    return m_eventRounds;
}

void ManualServiceClock::setOnEvents(std::function<void()> onEvents)
{
    m_onEvents = std::move(onEvents);
}

} // namespace qv
