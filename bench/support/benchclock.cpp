/*
 * Timing helpers for the benchmarks: processor clocks read through clock_gettime and getrusage, a
 * median of wall-clock runs, and one formatted result line per figure. medianMs makes one untimed
 * call, times each further call with QElapsedTimer and passes the list to median. report prints a
 * figure beside its baseline, the ratio of the two and a target verdict.
 */
#include "benchclock.h"

#include <QElapsedTimer>
#include <QList>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <sys/resource.h>

namespace qv::bench {

// values is taken by value, so sorting leaves the caller's list as it was.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // For an even count this is the upper middle value. Example: {4, 1, 3, 2} sorts to {1, 2, 3,
    // 4} and returns 3.
    return values.at(values.size() / 2);
}

namespace {

double clockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    // Example: 2 s and 500,000 ns give 2000.5 ms.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

double processCpuMs()
{
    return clockMs(CLOCK_PROCESS_CPUTIME_ID);
}

double threadCpuMs()
{
    return clockMs(CLOCK_THREAD_CPUTIME_ID);
}

double childrenCpuMs()
{
    rusage usage{};
    // Counts only children that have been waited for.
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    // User and system time are added together. Example: 1.2 s user and 300,000 µs system give 1500
    // ms.
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double medianMs(int runs, const std::function<void()> &job)
{
    // The first call is not timed, so the cost of first use stays out of the median.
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
    // The ratio is left out when the baseline is zero, which avoids a division by zero.
    if (baselineMs > 0)
        out << QStringLiteral("   ratio %1").arg(ms / baselineMs, 0, 'f', 1);
    if (targetMs > 0)
        out << QStringLiteral("   target < %1 ms%2")
                   .arg(targetMs)
                   .arg(ms < targetMs ? QStringLiteral(" (met)") : QStringLiteral(" (MISSED)"));
    out << Qt::endl;
}

} // namespace qv::bench
