// The database check of one tick over an event table of 1,000,000 rows: the user-interface
// thread's share (the tick itself, in thread CPU time), against the count query run directly on
// the calling thread as a tick that waits for the database would.

#include "console/alerts/alertdetection.h"
#include "console/alerts/databasequery.h"
#include "support/benchclock.h"
#include "support/mariadbfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// This is both the number of rows inserted and the count the tick must report for the exit code to
// be 0.
constexpr int Events = 1000000;
// The average printed is totalMs / Ticks. The worst case is the largest single tick.
constexpr int Ticks = 20;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    MariaDbFixture server;
    QString error;
    // Each event row gets sensor 1, seq as its id, a third column cycling from 0 to 499, and the
    // current time.
    if (!server.start(&error) ||
        !server.createAlertDatabase(QStringLiteral("snort"), QStringLiteral("snort"),
                                    QStringLiteral("bench"), &error) ||
        !server.execute(QStringLiteral("INSERT INTO event SELECT 1, seq, seq % 500, NOW() "
                                       "FROM seq_1_to_%1;")
                            .arg(Events),
                        QStringLiteral("snort"), &error)) {
        std::fprintf(stderr, "bench_databasecheck: %s\n", qPrintable(error));
        return 1;
    }
    const qv::DatabaseConnection connection{server.host(), QString::number(server.port()),
                                            QStringLiteral("snort"), QStringLiteral("snort"),
                                            QStringLiteral("bench")};

    QElapsedTimer clock;
    clock.start();
    // The direct count runs on its own connection name and is timed on this thread's wall clock,
    // so it includes all the waiting a blocking tick would do. It is closed right after, so it
    // does not share a connection with the detection ticks.
    const qv::QueryAnswer direct = qv::runFirstValueQuery(
        QStringLiteral("bench-direct"), connection, qv::DatabaseCounter::CountQuery);
    const double directMs = clock.nsecsElapsed() / 1e6;
    qv::closeQueryConnection(QStringLiteral("bench-direct"));

    QTemporaryDir dir;
    qv::AlertDetection detection(dir.path() + QLatin1Char('/'), QString());
    qv::DetectionSettings settings;
    settings.Logistodb = true;
    settings.database = connection;
    // With Logistodb on and the connection set, the database check takes part in each checkalerts
    // tick.
    detection.apply(settings);
    double worstMs = 0;
    double totalMs = 0;
    for (int tick = 0; tick < Ticks; ++tick) {
        // Only this thread's CPU time is counted, so work done on other threads, or time spent
        // waiting for the server, does not enter the tick's figure.
        const double start = qv::bench::threadCpuMs();
        detection.checkalerts();
        const double spent = qv::bench::threadCpuMs() - start;
        worstMs = std::max(worstMs, spent);
        totalMs += spent;
        // If a count is still outstanding after the tick, the loop waits up to 60 seconds for
        // `answered`, so each tick starts with no count pending.
        QSignalSpy answered(&detection.counter(), &qv::DatabaseCounter::answered);
        if (detection.counter().busy())
            answered.wait(60000);
    }
    std::printf("bench_databasecheck: %d events (count %s): tick on the user-interface thread "
                "%.3f ms CPU on average, %.3f ms at worst (target 1 ms); the count run on the "
                "calling thread %.0f ms\n",
                Events, qPrintable(direct.value), totalMs / Ticks, worstMs, directMs);
    // Success needs the direct query to succeed and the detection's last count to equal the row
    // count as text, for example "1000000".
    return direct.ok && detection.lastcount() == QString::number(Events) ? 0 : 1;
}
