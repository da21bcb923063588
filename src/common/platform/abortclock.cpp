/*
 * Compares the service clock's elapsed time against a deadline fixed when the object is
 * constructed.
 */
#include "abortclock.h"

#include "serviceclock.h"

namespace qv {

AbortClock::AbortClock(ServiceClock &clock, int interval)
    : m_clock(clock), m_deadline(clock.elapsed() + interval)
{}

bool AbortClock::ticked() const
{
    return m_clock.elapsed() >= m_deadline;
}

} // namespace qv
