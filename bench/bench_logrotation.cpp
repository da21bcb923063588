// Rotates a log folder of 2,000 files (1 GB, or the megabytes given as the first argument or in
// QV_BENCH_ROTATION_MB) with the console's archiver and, as the baseline, with "zip -9 -r" on an
// identical folder in the same run; prints both wall times and peak memories. Then times the
// rotation timer's tick (the not-yet-due check and the page's schedule refresh) beside a bare
// clock read and beside computing the schedule afresh.
#include "console/maintenance/daycount.h"
#include "console/maintenance/logarchiver.h"
#include "console/maintenance/logrotator.h"
#include "console/maintenance/rotationproposal.h"
#include "console/maintenance/rotationschedule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qv;

namespace {

constexpr int files = 2000;

// Snort-like text: alert lines with varying numbers and addresses.
bool writefolder(const QString &folder, qint64 bytes)
{
    QDir().mkpath(folder);
    QRandomGenerator random(42);
    const qint64 perfile = bytes / files;
    for (int i = 0; i < files; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("d%1/snort.log.%2").arg(i % 20).arg(i)));
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QByteArray text;
        while (text.size() < perfile)
            text += "12/16-10:" + QByteArray::number(random.bounded(60)) + ":" +
                    QByteArray::number(random.bounded(60)) +
                    ".123456 [**] [1:" + QByteArray::number(random.bounded(3000000)) +
                    ":3] WEB-MISC probe [**] " + "[Priority: 2] {TCP} 10." +
                    QByteArray::number(random.bounded(255)) + "." +
                    QByteArray::number(random.bounded(255)) +
                    ".7:" + QByteArray::number(random.bounded(65535)) + " -> 192.168.0.1:80\n";
        text.truncate(perfile);
        if (file.write(text) != text.size())
            return false;
    }
    return true;
}

struct Run
{
    double seconds = 0;
    double cpuseconds = 0; // user and system time: what the work costs on a busy machine
    long peakkb = 0;
    bool ok = false;
};

// Runs work in a child process and reports its wall time and peak memory.
template <typename F> Run inchild(F work)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return {clock.nsecsElapsed() / 1e9, seconds(usage.ru_utime) + seconds(usage.ru_stime),
            usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bool given = false;
    qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong(&given)
                                : qEnvironmentVariableIntValue("QV_BENCH_ROTATION_MB", &given);
    if (!given || megabytes <= 0)
        megabytes = 1024;
    const qint64 bytes = megabytes << 20;
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours"));
    const QString theirs = dir.filePath(QStringLiteral("zip"));
    if (!writefolder(ours, bytes) || !writefolder(theirs, bytes)) {
        std::printf("bench_logrotation: cannot write the log folders\n");
        return 1;
    }
    const Run baseline = inchild([&] {
        ::chdir(QFile::encodeName(theirs).constData());
        ::execlp("zip", "zip", "-9", "-r", "-q", "../baseline.zip", ".", nullptr);
        return false;
    });
    const Run rotation = inchild([&] {
        return LogArchiver::archive(ours, dir.filePath(QStringLiteral("rotation.ZIP")), {})
            .archived;
    });
    if (!baseline.ok || !rotation.ok) {
        std::printf("bench_logrotation: an archive failed (zip %d, rotation %d)\n", baseline.ok,
                    rotation.ok);
        return 1;
    }
    std::printf("log rotation, %lld MB in %d files: %.2f s (cpu %.2f s), peak %ld MB; baseline "
                "zip -9 -r: %.2f s (cpu %.2f s), peak %ld MB; ratio %.2f (target <= 1.20), cpu "
                "ratio %.2f; archive %lld MB vs %lld MB\n",
                bytes >> 20, files, rotation.seconds, rotation.cpuseconds, rotation.peakkb / 1024,
                baseline.seconds, baseline.cpuseconds, baseline.peakkb / 1024,
                rotation.seconds / baseline.seconds, rotation.cpuseconds / baseline.cpuseconds,
                QFileInfo(dir.filePath(QStringLiteral("rotation.ZIP"))).size() >> 20,
                QFileInfo(dir.filePath(QStringLiteral("baseline.zip"))).size() >> 20);

    // The 5-second tick when nothing is due, and the page's 500 ms schedule refresh.
    TConsoleSettings settings;
    settings.Nextrotate = todaycount(QDateTime::currentDateTime().addDays(1));
    LogRotator rotator(&settings);
    TRotationFields fields;
    fields.type = TRotationFields::monthly;
    fields.hour = 4;
    TRotationProposal schedule;
    schedule.setfields(fields);
    constexpr int ticks = 100000;
    QElapsedTimer clock;
    clock.start();
    volatile qint64 sink = 0;
    for (int i = 0; i < ticks; ++i) {
        rotator.rotationcheck();
        sink = sink + schedule.at(QDateTime::currentMSecsSinceEpoch()).isValid();
    }
    const double tick = clock.nsecsElapsed() / 1e3 / ticks;
    clock.restart();
    for (int i = 0; i < ticks; ++i)
        sink = sink + QDateTime::currentMSecsSinceEpoch();
    const double empty = clock.nsecsElapsed() / 1e3 / ticks;
    constexpr int fresh = 2000;
    clock.restart();
    QDateTime proposal;
    for (int i = 0; i < fresh; ++i)
        proposal = proposerotation(fields, QDateTime::currentDateTime(), proposal);
    const double computed = clock.nsecsElapsed() / 1e3 / fresh;
    std::printf("rotation tick with schedule: %.3f us (target < 100 us); baseline clock read: "
                "%.3f us; schedule computed afresh: %.2f us\n",
                tick, empty, computed);
    return 0;
}
