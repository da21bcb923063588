#pragma once

#include "common/platform/serviceclock.h"

#include <QList>
#include <functional>

namespace qv {

// A service clock that tests move: sleeping advances it at once, serving events runs a hook.
// While it lives it is the clock of the service functions.
class ManualServiceClock : public ServiceClock
{
public:
    ManualServiceClock();
    ~ManualServiceClock() override;

    qint64 elapsed() const override;
    void sleep(int milliseconds) override;
    void processEvents() override;

    void advance(qint64 milliseconds);
    QList<int> sleeps() const;
    int eventRounds() const;
    // Run at every round of event serving (e.g. a timer of the console firing).
    void setOnEvents(std::function<void()> onEvents);

private:
    qint64 m_now = 0;
    QList<int> m_sleeps;
    int m_eventRounds = 0;
    std::function<void()> m_onEvents;
};

} // namespace qv
