#pragma once

#include <QString>

namespace qv {

// The priority classes a started program can get, from the setting `Priority`.
enum class ProcessPriority
{
    Normal,
    High,
    Realtime
};

// 0 or less Normal, 1 High, 2 or more Realtime.
ProcessPriority processPriorityFor(int setting);

// The nice value that stands for a class: Normal 0, High -10, Realtime -20.
int niceValueOf(ProcessPriority priority);

struct PriorityChange
{
    // The class the process ended up with.
    ProcessPriority applied = ProcessPriority::Normal;
    // Empty when the requested class was given; otherwise why the system refused it.
    QString refusal;
};

// Gives a running process the nice value of a class. A raise that the system refuses (an
// unprivileged user cannot lower the nice value) is lowered as far as needed, Realtime to High
// and then to Normal, and the refusal is told; the process keeps running either way.
PriorityChange setProcessPriority(qint64 pid, ProcessPriority priority);

} // namespace qv
