#pragma once

#include <QtGlobal>

namespace qv {

// The passing of time in the service waits: sleeping for a wait hint, serving the pending
// events of the user-interface thread, and reading a monotonic clock. Tests hand in a clock
// they move, so a ten-second wait takes no real time.
class ServiceClock
{
public:
    virtual ~ServiceClock();

    // Milliseconds since a fixed point.
    virtual qint64 elapsed() const = 0;
    virtual void sleep(int milliseconds) = 0;
    virtual void processEvents() = 0;

    // The clock the service functions use: real time unless a test handed in its own (nullptr
    // gives real time back).
    static ServiceClock &instance();
    static void setInstance(ServiceClock *clock);
};

} // namespace qv
