// One detection tick with 100 monitored files, in CPU time, against 100 bare stat calls.

#include "console/alerts/monitoredfiles.h"
#include "support/benchclock.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Each file is stat-ed once per tick in the baseline, so the baseline prints as "100 bare stat
// calls".
constexpr int Files = 100;
// With 2,000 ticks, a total of 400 ms CPU reports as 0.2 ms per tick.
constexpr int Ticks = 2000;

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList files;
    for (int index = 0; index < Files; ++index) {
        files << dir.filePath(QStringLiteral("alert%1.ids").arg(index));
        QFile file(files.last());
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        // Every file gets one alert line, so the baseline's summed sizes are above zero when stat
        // succeeds.
        file.write("12/16-13:52:55.123456  [**] [1:1:1] x [**] {TCP} 10.0.0.1:1 -> 10.0.0.2:2\n");
    }
    qv::MonitoredFiles monitored;
    monitored.setFiles(files);
    // The snapshot is taken after all the writes and before timing, so no file changes between it
    // and the ticks, and every check should report none.
    monitored.snapshotlogfiles();

    double start = qv::bench::processCpuMs();
    qsizetype changed = 0;
    for (int tick = 0; tick < Ticks; ++tick)
        changed += monitored.checklogfiles().size();
    const double tickMs = (qv::bench::processCpuMs() - start) / Ticks;

    QList<QByteArray> native;
    // Paths are encoded once, outside the timed loop, so the loop measures little beyond the stat
    // calls.
    for (const QString &file : files)
        native << QFile::encodeName(file);
    start = qv::bench::processCpuMs();
    long long sizes = 0;
    for (int tick = 0; tick < Ticks; ++tick)
        for (const QByteArray &file : native) {
            // The structure is value-initialised to zeros before each call.
            struct stat status
            {
            };
            if (::stat(file.constData(), &status) == 0)
                sizes += status.st_size;
        }
    const double statMs = (qv::bench::processCpuMs() - start) / Ticks;

    std::printf("bench_detectiontick: %d files: %.3f ms CPU per tick (target 1 ms); "
                "100 bare stat calls %.3f ms\n",
                Files, tickMs, statMs);
    // The exit code is 0 only if no tick reported a changed file and stat found bytes in the
    // files.
    return changed == 0 && sizes > 0 ? 0 : 1;
}
