// One AlertMail body with the five standard directives over an alert database of 100,000
// events, with address resolution on (loopback addresses, answered by the hosts file): the time
// outside the queries (table writing, formatting, look-ups) against the queries themselves,
// measured in the same run.

#include "console/alerts/alertmailbody.h"
#include "console/alerts/databasequery.h"
#include "console/alerts/querytemplates.h"
#include "support/benchclock.h"
#include "support/mariadbfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// This count is used when no argument is given on the command line.
constexpr int DefaultEvents = 100000;
// The loop below makes Runs + 1 passes and discards the first, leaving five samples for each
// median.
constexpr int Runs = 5;

// Events of the last hours, one a second, a third each of TCP, UDP and ICMP, all between
// loopback addresses.
QString eventsSql(int events)
{
    // QString::arg replaces every %1, so the event count sets both the sensor's last_cid and the
    // bound of each seq_1_to_N sequence table. Row seq is stamped events - seq seconds before now,
    // gets signature 1 + seq % 2, and gets a protocol from ELT by seq % 3. For example, seq 4 has
    // 4 % 3 = 1, so it gets protocol 17, signature 1, and a udphdr row, because the header inserts
    // filter on the same remainders.
    return QStringLiteral(
               "INSERT INTO sensor (sid, hostname, interface, encoding, last_cid) VALUES "
               "(1, 'sensor-1', 'eth0', 0, %1);"
               "INSERT INTO signature (sig_id, sig_name, sig_class_id) VALUES "
               "(1, 'WEB-ATTACKS /bin/sh command attempt', 1), "
               "(2, '(spp_stream4) STEALTH ACTIVITY', 1);"
               "INSERT INTO event SELECT 1, seq, 1 + MOD(seq, 2), "
               "NOW() - INTERVAL (%1 - seq) SECOND FROM seq_1_to_%1;"
               "INSERT INTO iphdr (sid, cid, ip_src, ip_dst, ip_ver, ip_hlen, ip_len, ip_flags, "
               "ip_ttl, ip_proto) SELECT 1, seq, 2130706433, 2130706433, 4, 5, 60, 2, 64, "
               "ELT(1 + MOD(seq, 3), 6, 17, 1) FROM seq_1_to_%1;"
               "INSERT INTO tcphdr (sid, cid, tcp_sport, tcp_dport, tcp_flags) "
               "SELECT 1, seq, 1024, 80, 18 FROM seq_1_to_%1 WHERE MOD(seq, 3) = 0;"
               "INSERT INTO udphdr (sid, cid, udp_sport, udp_dport) "
               "SELECT 1, seq, 53, 53 FROM seq_1_to_%1 WHERE MOD(seq, 3) = 1;"
               "INSERT INTO icmphdr (sid, cid, icmp_type, icmp_code) "
               "SELECT 1, seq, 8, 0 FROM seq_1_to_%1 WHERE MOD(seq, 3) = 2;")
        .arg(events);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The number of events may be given, to see how the queries grow with the table.
    const int events = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : DefaultEvents;
    MariaDbFixture server;
    QString error;
    // The checks short-circuit: the first failing step leaves its message in `error` and skips the
    // rest.
    if (!server.start(&error) ||
        !server.createAlertDatabase(QStringLiteral("snort"), QStringLiteral("snort"),
                                    QStringLiteral("bench"), &error) ||
        !server.execute(eventsSql(events), QStringLiteral("snort"), &error)) {
        std::fprintf(stderr, "bench_alertmail: %s\n", qPrintable(error));
        return 1;
    }
    const qv::DatabaseConnection connection{server.host(), QString::number(server.port()),
                                            QStringLiteral("snort"), QStringLiteral("snort"),
                                            QStringLiteral("bench")};
    QTemporaryDir dir;
    // The message holds a heading line and one directive line per query template. buildalertmail
    // is later given this folder, with a trailing slash, as its first field.
    QFile message(dir.filePath(QStringLiteral("alertmail.ids")));
    if (!message.open(QIODevice::WriteOnly))
        return 1;
    message.write("New alerts on the sensor:\n");
    for (int index = 0; index < qv::querytemplates().size(); ++index)
        message.write(qv::directiveline(index).toUtf8() + "\n");
    message.close();

    qv::TConsoleSettings settings;
    // These switches make the body come from the database with address resolution on, as the
    // header describes.
    settings.AlertDBQuery = true;
    settings.Logistodb = true;
    settings.AlertDNS = true;
    // A single runner on the connection name "bench" serves every run. It is closed by that name
    // once the loop ends.
    const qv::QueryRunner database = qv::databasequeryrunner(QStringLiteral("bench"), connection);
    QList<double> rest;
    QList<double> queries;
    qsizetype lines = 0;
    bool failed = false;
    for (int run = 0; run <= Runs; ++run) {
        double queryMs = 0;
        // The wrapper adds each query's wall time to this run's queryMs and records any outcome
        // that is not ok. `failed` is never reset, so one failed query in any run, the warm-up
        // included, makes the exit code 1.
        const qv::QueryRunner timed = [&](const QString &sql) {
            QElapsedTimer clock;
            clock.start();
            qv::TQueryOutcome outcome = database(sql);
            queryMs += clock.nsecsElapsed() / 1e6;
            failed = failed || outcome.status != qv::TQueryOutcome::Status::ok;
            return outcome;
        };
        QElapsedTimer clock;
        clock.start();
        const qv::TAlertMailBody body =
            qv::buildalertmail(settings, {dir.path() + QLatin1Char('/'), timed, {}, {}});
        // totalMs includes the queries, so the time outside them is totalMs - queryMs. For
        // example, 120 ms in total with 90 ms in queries gives 30 ms.
        const double totalMs = clock.nsecsElapsed() / 1e6;
        // The line count is overwritten every run, so the report shows the last run's count.
        lines = body.lines.size();
        if (run == 0)
            continue; // warms the server's caches and the look-up
        rest.append(totalMs - queryMs);
        queries.append(queryMs);
    }
    // The connection is closed before the report is printed, so no query work overlaps the output.
    qv::closeQueryConnection(QStringLiteral("bench"));
    qv::bench::report(QStringLiteral("bench_alertmail: %1 events, 5 directives, %2 body lines, "
                                     "outside the queries")
                          .arg(events)
                          .arg(lines),
                      qv::bench::median(rest), QStringLiteral("the five queries"),
                      qv::bench::median(queries), 100);
    return failed ? 1 : 0;
}
