#include "benchclock.h"

#include <QElapsedTimer>
#include <QList>
#include <QTextStream>
#include <algorithm>

namespace qv::bench {

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double medianMs(int runs, const std::function<void()> &job)
{
    job();
    QList<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        job();
        times.append(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

void report(const QString &figure, double ms, const QString &baseline, double baselineMs,
            double targetMs)
{
    QTextStream out(stdout);
    out << figure << QStringLiteral(": %1 ms").arg(ms, 0, 'f', 2);
    out << QStringLiteral("   baseline (%1): %2 ms").arg(baseline).arg(baselineMs, 0, 'f', 2);
    if (baselineMs > 0)
        out << QStringLiteral("   ratio %1").arg(ms / baselineMs, 0, 'f', 1);
    if (targetMs > 0)
        out << QStringLiteral("   target < %1 ms%2")
                   .arg(targetMs)
                   .arg(ms < targetMs ? QStringLiteral(" (met)") : QStringLiteral(" (MISSED)"));
    out << Qt::endl;
}

} // namespace qv::bench
