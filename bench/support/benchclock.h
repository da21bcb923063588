#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace qv::bench {

double median(QList<double> values);

// The median wall time in milliseconds of runs calls of job, after one call that is not
// counted (it warms caches and lazy initialisation).
double medianMs(int runs, const std::function<void()> &job);

// Prints one result line: the figure, the baseline measured in the same run, their ratio and
// the target when there is one (target <= 0: none).
void report(const QString &figure, double ms, const QString &baseline, double baselineMs,
            double targetMs = 0);

} // namespace qv::bench
