// The AutoBlock run's parse of a whole alert log: 1,000,000 fast alerts with 50,000 distinct
// endpoints, against `wc -l` over the same file in the same run.

#include "console/alerts/alerttextparser.h"
#include "console/alerts/cleanblocklist.h"
#include "support/benchclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int Alerts = 1000000;
constexpr int Hosts = 25000; // each alert names one attacker and one target: 50,000 endpoints

bool writeLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // std::string grows geometrically when appended to; the log is written a megabyte at a time.
    std::string chunk;
    chunk.reserve(2 << 20);
    for (int alert = 0; alert < Alerts; ++alert) {
        // 64-bit: alert * 7919 passes the range of int long before the last alert.
        const int host = int((qint64(alert) * 7919) % Hosts);
        const std::string a = std::to_string(host / 250);
        const std::string b = std::to_string(host % 250);
        chunk += "12/16-13:52:55.";
        chunk += std::to_string(100000 + alert % 900000);
        chunk += "  [**] [1:1394:5] SHELLCODE x86 NOOP [**] [Classification: Executable Code was "
                 "Detected] [Priority: 1] {TCP} 10.";
        chunk += a + '.' + b + ".1:4444 -> 192.168." + a + '.' + b + ":80\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk.data(), qint64(chunk.size()));
            chunk.clear();
        }
    }
    file.write(chunk.data(), qint64(chunk.size()));
    return file.error() == QFileDevice::NoError;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alert.ids"));
    if (!writeLog(path)) {
        std::fprintf(stderr, "bench_alertparse: cannot write %s\n", qPrintable(path));
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    QProcess wc;
    wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), path});
    wc.waitForFinished(-1);
    const double wcMs = clock.nsecsElapsed() / 1e6;
    const double wcCpuMs = qv::bench::childrenCpuMs();

    clock.restart();
    const double cpuStart = qv::bench::processCpuMs();
    qv::BlockList blocklist;
    const auto lines = qv::AlertLines::fromFile(path);
    if (!lines || !qv::parsealertlog(*lines, blocklist)) {
        std::fprintf(stderr, "bench_alertparse: cannot read %s\n", qPrintable(path));
        return 1;
    }
    qv::cleanblocklist(blocklist);
    const double parseMs = clock.nsecsElapsed() / 1e6;
    const double parseCpuMs = qv::bench::processCpuMs() - cpuStart;

    // Wall time suffers on a busy machine; CPU time is the steadier figure.
    std::printf("bench_alertparse: %d fast alerts, %lld entries: read and parse %.0f ms wall, "
                "%.0f ms CPU (target 1500 ms); wc -l %.0f ms wall, %.0f ms CPU; ratio %.1fx "
                "wall, %.1fx CPU (aim 10x)\n",
                Alerts, static_cast<long long>(blocklist.size()), parseMs, parseCpuMs, wcMs,
                wcCpuMs, parseMs / wcMs, parseCpuMs / std::max(wcCpuMs, 1.0));
    return blocklist.size() == 2 * Hosts ? 0 : 1;
}
