/*
 * instance() hands out a test's clock when one is set, otherwise one real clock created on first
 * use, whose elapsed() counts from that moment.
 */
#include "serviceclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace qv {

namespace {

class RealServiceClock final : public ServiceClock
{
public:
    RealServiceClock() { m_timer.start(); }

    qint64 elapsed() const override { return m_timer.elapsed(); }
    // Negative waits sleep for zero milliseconds.
    void sleep(int milliseconds) override { QThread::msleep(qMax(0, milliseconds)); }
    void processEvents() override { QCoreApplication::processEvents(); }

private:
    QElapsedTimer m_timer;
};

// The pointer is only stored, never deleted, so the caller keeps the clock alive until it sets
// nullptr.
ServiceClock *g_clockOverride = nullptr;

} // namespace

ServiceClock::~ServiceClock() = default;

ServiceClock &ServiceClock::instance()
{
    static RealServiceClock real;
    return g_clockOverride ? *g_clockOverride : real;
}

void ServiceClock::setInstance(ServiceClock *clock)
{
    g_clockOverride = clock;
}

} // namespace qv
