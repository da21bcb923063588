/*
 * Drives the alert checks from a one-second QTimer that setEnabled starts or stops. Each timeout
 * runs tick, which asks the checksnortalive step and only then runs the checkalerts step.
 */
#include "console/alerts/attackchecktimer.h"

namespace qv {

AttackCheckTimer::AttackCheckTimer(QObject *parent) : QObject(parent)
{
    m_attackchecktimer.setObjectName(QStringLiteral("attackchecktimer"));
    m_attackchecktimer.setInterval(IntervalMs);
    connect(&m_attackchecktimer, &QTimer::timeout, this, &AttackCheckTimer::tick);
}

AttackCheckTimer::Steps &AttackCheckTimer::steps()
{
    return m_steps;
}

void AttackCheckTimer::setEnabled(bool enabled)
{
    if (enabled)
        m_attackchecktimer.start();
    else
        m_attackchecktimer.stop();
}

bool AttackCheckTimer::isEnabled() const
{
    return m_attackchecktimer.isActive();
}

void AttackCheckTimer::tick()
{
    // A false answer skips this tick's alert checks. A step that was never set counts as alive.
    if (m_steps.checksnortalive && !m_steps.checksnortalive())
        return;
    if (m_steps.checkalerts)
        m_steps.checkalerts();
}

} // namespace qv
