#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace qv::bench {

double median(QList<double> values);

// Processor time in milliseconds: of this process, of the calling thread, and of the waited-for
// child processes. On a busy machine these vary less than wall time.
double processCpuMs();
double threadCpuMs();
double childrenCpuMs();

// The median wall time in milliseconds of runs calls of job, after one call that is not
// counted (it warms caches and lazy initialisation).
double medianMs(int runs, const std::function<void()> &job);

// Prints one result line: the figure, the baseline measured in the same run, their ratio and
// the target when there is one (target <= 0: none).
void report(const QString &figure, double ms, const QString &baseline, double baselineMs,
            double targetMs = 0);

} // namespace qv::bench
