/*
 * Maps the numeric Priority setting to a class and the class to a nice value, then applies it with
 * setpriority, stepping down one class for each refusal; the step down relies on the enum order
 * Normal, High, Realtime.
 */
#include "processpriority.h"

#include <cerrno>
#include <cstring>
#include <sys/resource.h>

namespace qv {

namespace {

QString priorityName(ProcessPriority priority)
{
    switch (priority) {
    case ProcessPriority::Normal:
        return QStringLiteral("normal");
    case ProcessPriority::High:
        return QStringLiteral("high");
    case ProcessPriority::Realtime:
        return QStringLiteral("realtime");
    }
    return QString();
}

} // namespace

ProcessPriority processPriorityFor(int setting)
{
    if (setting <= 0)
        return ProcessPriority::Normal;
    // Exactly 1 is High; 2, 3 and anything larger give Realtime.
    return setting == 1 ? ProcessPriority::High : ProcessPriority::Realtime;
}

int niceValueOf(ProcessPriority priority)
{
    switch (priority) {
    case ProcessPriority::Normal:
        return 0;
    case ProcessPriority::High:
        return -10;
    case ProcessPriority::Realtime:
        return -20;
    }
    return 0;
}

PriorityChange setProcessPriority(qint64 pid, ProcessPriority priority)
{
    PriorityChange change;
    // A normal process keeps the priority it was started with.
    for (ProcessPriority tried = priority; tried != ProcessPriority::Normal;
         tried = ProcessPriority(int(tried) - 1)) {
        // Normal is never tried. A Normal request asks nothing, and when every raise is refused,
        // applied stays Normal.
        if (setpriority(PRIO_PROCESS, id_t(pid), niceValueOf(tried)) == 0) {
            change.applied = tried;
            return change;
        }
        // Only the first refusal is kept. Realtime refused and High accepted gives applied High
        // and a message about realtime.
        if (change.refusal.isEmpty())
            change.refusal =
                QStringLiteral("The system refused %1 priority (%2)")
                    .arg(priorityName(priority), QString::fromLocal8Bit(std::strerror(errno)));
    }
    return change;
}

} // namespace qv
