/*
 * Thin service functions over ServiceManager::instance(). Start and stop send the request, then
 * poll the status, sleeping for the service's wait hint between queries, until the wanted state is
 * reached or the wait is given up. Only servicestart serves events while waiting and bounds the
 * wait with an AbortClock.
 */
#include "cwinsrvc.h"

#include "abortclock.h"
#include "serviceclock.h"

#include <limits>

namespace qv {

namespace {

// A failed query leaves the last known status as it was.
bool query(ServiceManager &manager, const QString &machine, const QString &name,
           ServiceStatus &status)
{
    ServiceStatus answer;
    if (!manager.queryStatus(machine, name, answer))
        return false;
    status = answer;
    return true;
}

int waitHint(const ServiceStatus &status)
{
    // The hint is unsigned; a value above the largest int is clamped so that it does not turn
    // negative when converted.
    return int(qMin<quint32>(status.waitHint, quint32(std::numeric_limits<int>::max())));
}

} // namespace

int servicestatus(const QString &machine, const QString &name)
{
    ServiceStatus status;
    return query(ServiceManager::instance(), machine, name, status) ? status.state : ServiceUnknown;
}

bool servicerunning(const QString &machine, const QString &name)
{
    return servicestatus(machine, name) == ServiceRunning;
}

bool servicestart(const QString &machine, const QString &name)
{
    ServiceManager &manager = ServiceManager::instance();
    ServiceStatus status;
    if (!manager.requestStart(machine, name) || !query(manager, machine, name, status))
        return false;
    ServiceClock &clock = ServiceClock::instance();
    // Created after the request is sent, so the bound counts from this point.
    const AbortClock abortClock(clock);
    while (status.state != ServiceRunning) {
        const quint32 checkPoint = status.checkPoint;
        clock.sleep(waitHint(status));
        clock.processEvents();
        if (!query(manager, machine, name, status))
            break;
        // A check point lower than before means the start is no longer progressing, so waiting is
        // abandoned. A failed query also stops the loop, which then judges the last known state.
        if (status.checkPoint < checkPoint || abortClock.ticked())
            break;
    }
    return status.state == ServiceRunning;
}

bool servicestop(const QString &machine, const QString &name)
{
    ServiceManager &manager = ServiceManager::instance();
    ServiceStatus status;
    if (!manager.requestStop(machine, name) || !query(manager, machine, name, status))
        return false;
    ServiceClock &clock = ServiceClock::instance();
    // Unlike servicestart, this loop has no time bound and serves no events. It ends only when the
    // service stops, a query fails, or the check point falls.
    while (status.state != ServiceStopped) {
        const quint32 checkPoint = status.checkPoint;
        clock.sleep(waitHint(status));
        if (!query(manager, machine, name, status))
            break;
        if (status.checkPoint < checkPoint)
            break;
    }
    return status.state == ServiceStopped;
}

bool serviceautostart(const QString &machine, const QString &name)
{
    return ServiceManager::instance().setAutoStart(machine, name);
}

ServiceCommandResult serviceinstall(const QString &machine, const ServiceDefinition &definition)
{
    return ServiceManager::instance().install(machine, definition);
}

ServiceCommandResult serviceuninstall(const QString &machine, const QString &name)
{
    return ServiceManager::instance().uninstall(machine, name);
}

} // namespace qv
