// Reads a configuration file of 20,000 lines in the shape of Snort's shipped 2.x files
// (variables, config keys, continued preprocessor statements, output plugins, rule includes and
// many comments) and prints the reader's time beside a plain read of the same file.
#include "console/snortconf/configreader.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/snortconfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int targetlines = 20000;
constexpr int runs = 15;

QByteArray shippedshapedfile()
{
    QByteArray text;
    int lines = 0;
    const auto add = [&](const QByteArray &line) {
        text += line + "\r\n";
        ++lines;
    };
    for (int block = 0; lines < targetlines; ++block) {
        const QByteArray n = QByteArray::number(block);
        add("###################################################");
        add("# Block " + n + ": network variables, preprocessors and rules");
        add("###################################################");
        add("ipvar HOME_NET_" + n + " [10." + QByteArray::number(block % 250) + ".0.0/16]");
        add("portvar HTTP_PORTS_" + n + " [80,81,8080,8180]");
        add("var RULE_PATH_" + n + " ../rules");
        add("config event_queue: max_queue 8 log 5 order_events content_length");
        add("dynamicpreprocessor directory /usr/local/lib/snort_dynamicpreprocessor/");
        add("preprocessor stream5_global: track_tcp yes, \\");
        add("   track_udp yes, \\");
        add("   max_tcp 262144");
        add("preprocessor http_inspect_server: server default \\");
        add("    profile all ports { 80 8080 8180 } oversize_dir_length 500");
        add("preprocessor rpc_decode: 111 32771");
        add("");
        add("# output alert_fast: alert.ids");
        add("output alert_syslog: LOG_AUTH LOG_ALERT");
        add("include $RULE_PATH_" + n + "/web-" + n + ".rules");
        add("# include $RULE_PATH_" + n + "/virus-" + n + ".rules");
        add("");
    }
    return text;
}

// The best of several runs, as wall-clock time and as processor time of this process (the
// latter tells a busy machine from a slow reader).
struct Timing
{
    double wall = 1e9;
    double processor = 1e9;
};

template <typename Work> Timing besttiming(Work work)
{
    Timing best;
    for (int run = 0; run < runs; ++run) {
        const std::clock_t started = std::clock();
        QElapsedTimer timer;
        timer.start();
        work();
        best.wall = std::min(best.wall, timer.nsecsElapsed() / 1e6);
        best.processor =
            std::min(best.processor, double(std::clock() - started) * 1000.0 / CLOCKS_PER_SEC);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString path = folder.filePath(QStringLiteral("snort.conf"));
    const QByteArray text = shippedshapedfile();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return 1;
    file.close();
    const qsizetype linecount = text.count('\n');

    // Baseline: reading the file and splitting it into lines.
    qsizetype seen = 0;
    const Timing plain = besttiming([&] {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return;
        seen = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n')).size();
    });

    qv::TSnortConfig config;
    qv::TInlineSettings settings;
    const qv::ReadContext context{folder.path(), &settings};
    bool ok = true;
    const Timing reader = besttiming(
        [&] { ok = ok && qv::readconf(path, config, context) == qv::ReadConfResult::read; });
    if (!ok || seen == 0 || config.netvarlist.isEmpty())
        return 1;

    std::printf("readconf: %lld lines in %.2f ms, %.2f ms processor time (baseline, a plain "
                "read and split: %.2f ms, %.2f ms processor time; target 50 ms)\n",
                static_cast<long long>(linecount), reader.wall, reader.processor, plain.wall,
                plain.processor);
    return 0;
}
