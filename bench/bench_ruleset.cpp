// Rule files of distributed size: open 50,000 rules into the table, sort by each column, save,
// and parse + build the options of every rule. The baseline is a plain line count of the same
// file in the same run.
#include "console/ruletools/rulefile.h"
#include "console/ruletools/ruleoptioncodec.h"
#include "console/ruletools/ruletablemodel.h"
#include "support/benchclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>

using namespace qv;

namespace {

// The number of rule lines written. It is also the modulus for the sids below. Because 31 and
// 50000 share no factor, (i * 31) % Rules takes every value from 0 to 49999 once as i runs over
// the file.
constexpr int Rules = 50000;

// Rules in the shapes of the distributed sets, each with its own sid and words.
QByteArray rulefile()
{
    // Picked in turn by i % 5, so a fifth of the lines (the third shape) start with "#". Only the
    // last shape uses %3.
    static const std::array<const char *, 5> shapes{
        "alert tcp $EXTERNAL_NET any -> $HTTP_SERVERS $HTTP_PORTS (msg:\"WEB-ATTACKS %1 command "
        "attempt\"; flow:to_server,established; uricontent:\"/bin/%1\"; nocase; "
        "classtype:web-application-attack; sid:%2; rev:5;)",
        "alert tcp $EXTERNAL_NET any -> $HOME_NET 139 (msg:\"NETBIOS SMB %1\"; "
        "flow:established,to_server; content:\"|FF|SMB%1\"; depth:9; byte_test:1,&,128,6,relative; "
        "byte_jump:2,3,little,relative; reference:cve,2003-%2; classtype:attempted-admin; "
        "sid:%2; rev:7;)",
        "# alert icmp $EXTERNAL_NET any -> $HOME_NET any (msg:\"ICMP %1\"; itype:8; icode:0; "
        "reference:arachnids,%2; classtype:misc-activity; sid:%2; rev:3;)",
        "alert tcp $EXTERNAL_NET $HTTP_PORTS -> $HOME_NET any (msg:\"WEB-CLIENT %1 file\"; "
        "flow:from_server,established; flowbits:isset,http.%1; content:\"%1\"; nocase; "
        "pcre:\"/%1\\s+x/smi\"; metadata:service http; sid:%2; rev:9;)",
        "alert udp $EXTERNAL_NET any -> $HOME_NET %3 (msg:\"DNS %1 overflow\"; "
        "content:\"|00 01|\"; offset:4; depth:2; threshold:type limit, track by_src, count 1, "
        "seconds 60; sid:%2; rev:2;)"};
    // Two lines come before the rules, so the file has Rules + 2 newline characters. That is the
    // count the baseline reports.
    QString text = QStringLiteral("# rules\n\n");
    for (int i = 0; i < Rules; ++i) {
        // Example: i = 3 takes shape 3 (the WEB-CLIENT rule), and i = 5 starts over at shape 0.
        QString line = QString::fromLatin1(shapes.at(std::size_t(i) % shapes.size()));
        // %1 is replaced first. Its replacement holds no "%", so it cannot form a marker that a
        // later replace would catch. Example: i = 2 gives (2 * 7919) % 100003 = 15838, so every %1
        // on that line becomes "w15838".
        line.replace(QStringLiteral("%1"), QStringLiteral("w%1").arg((i * 7919) % 100003));
        // Example: i = 3 gives sid 1000000 + 93 = 1000093. The NETBIOS shape also puts this number
        // into its reference.
        line.replace(QStringLiteral("%2"), QString::number(1000000 + (i * 31) % Rules));
        // Gives a port from 1 to 65535. Example: i = 4 gives 1 + 52 = 53.
        line.replace(QStringLiteral("%3"), QString::number(1 + (i * 13) % 65535));
        text += line;
        text += u'\n';
    }
    // Every shape is ASCII, so the UTF-8 bytes match the characters one for one.
    return text.toUtf8();
}

// Wall and processor time of one step. On a machine busy with other work the wall time grows
// while the processor time stays what the step costs; the save's flush to disk is wall time only.
struct Took
{
    double wall = 0;
    double cpu = 0;
};

// The quickest of three runs of step, each preceded by prepare (not timed).
Took bestOfThree(const std::function<void()> &prepare, const std::function<void()> &step)
{
    // Both fields start far above any real time, so the first run always sets them. Wall and
    // processor time are kept as separate minimums and may come from different runs.
    Took best{1e300, 1e300};
    for (int run = 0; run < 3; ++run) {
        // prepare runs before the clocks are read, so what it costs is never counted.
        prepare();
        // Each run replaces compose, so the figure printed is the last run's, not the quickest. It
        // is timed from before the QSaveFile is made until writerulefile returns, so it leaves out
        // the open, the write and the commit.
        QElapsedTimer clock;
        const double cpu = bench::processCpuMs();
        clock.start();
        step();
        best.wall = std::min(best.wall, double(clock.nsecsElapsed()) / 1e6);
        // processCpuMs counts every thread of this process, not only the one running step.
        best.cpu = std::min(best.cpu, bench::processCpuMs() - cpu);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.rules"));
    {
        QFile file(path);
        const QByteArray bytes = rulefile();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }

    // Written by every baseline run; the value printed is the last run's count.
    qsizetype lines = 0;
    const Took baseline = bestOfThree([] {},
                                      [&] {
                                          QFile file(path);
                                          if (!file.open(QIODevice::ReadOnly))
                                              return;
                                          const QByteArray bytes = file.readAll();
                                          lines = std::count(bytes.cbegin(), bytes.cend(), '\n');
                                      });

    // Held in an optional so that prepare can destroy the previous table untimed, while the timed
    // step includes constructing a fresh one with emplace.
    std::optional<RuleTableModel> model;
    QString lineending;
    bool latin1 = false;
    const Took open = bestOfThree([&] { model.reset(); },
                                  [&] {
                                      model.emplace();
                                      QFile file(path);
                                      if (!file.open(QIODevice::ReadOnly))
                                          return;
                                      // The line ending and the latin1 flag are kept so that the
                                      // save below passes them back to writerulefile.
                                      TRuleFileText read = readrulefile(file.readAll());
                                      lineending = read.lineending;
                                      latin1 = read.latin1;
                                      model->setfile(std::move(read));
                                  });

    // Starts at zero, so any column whose sort takes processor time replaces it. It is compared on
    // processor time, the same measure the targets are judged on.
    Took slowestsort;
    int slowestcolumn = 0;
    for (int column = 0; column < RuleTableModel::ColumnCount; ++column) {
        // prepare sorts by column 0 with the flag opposite to the step's. For column 0 this means
        // the timed sort never starts from the order it produces.
        const Took took = bestOfThree([&] { model->sortby(0, column % 2 != 0); },
                                      [&] { model->sortby(column, column % 2 == 0); });
        if (took.cpu > slowestsort.cpu) {
            slowestsort = took;
            slowestcolumn = column;
        }
    }

    Took compose;
    bool saved = true;
    const Took save =
        bestOfThree([] {},
                    [&] {
                        QElapsedTimer clock;
                        const double cpu = bench::processCpuMs();
                        clock.start();
                        QSaveFile file(path);
                        const QByteArray bytes =
                            writerulefile(model->rows(), model->trailer(), lineending, latin1);
                        compose = {double(clock.nsecsElapsed()) / 1e6, bench::processCpuMs() - cpu};
                        // Once one run fails, saved stays false and the && stops later runs from
                        // writing at all. QSaveFile only replaces the file when commit succeeds.
                        saved = saved && file.open(QIODevice::WriteOnly) &&
                                file.write(bytes) == bytes.size() && file.commit();
                    });
    if (!saved)
        return 1;

    qsizetype built = 0;
    // built is reset before each run, so after the last run it holds one pass's total of built
    // characters.
    const Took codec = bestOfThree([&] { built = 0; },
                                   [&] {
                                       for (const TRuleRow &row : model->rows()) {
                                           // A fresh TRuleOptions for each row, so no options
                                           // carry over from the row before.
                                           TRuleOptions options;
                                           parseoptions(row.entry.options, options);
                                           built += buildoptions(options).size();
                                       }
                                   });

    const auto line = [](const char *step, const Took &took, const char *note) {
        std::printf("%-26s %8.1f ms wall %8.1f ms cpu  %s\n", step, took.wall, took.cpu, note);
    };
    std::printf("rules %d, lines %lld; each step the quickest of three runs\n", model->rowCount(),
                static_cast<long long>(lines));
    line("baseline line count", baseline, "");
    line("open into the table", open,
         qPrintable(QStringLiteral("(target < 300 ms, %1 x the line count)")
                        .arg(baseline.wall > 0 ? open.wall / baseline.wall : 0.0, 0, 'f', 1)));
    line(qPrintable(QStringLiteral("sort, slowest column (%1)").arg(slowestcolumn)), slowestsort,
         "(target < 200 ms)");
    line("save", save, "(target < 100 ms)");
    line("  of which composing", compose,
         "(the rest is the write, its flush to disk and the rename)");
    line("parse + build options", codec,
         qPrintable(QStringLiteral("(target < 500 ms, %1 characters)").arg(built)));
    // Judged on processor time, which a machine busy with other work does not inflate.
    const bool met = open.cpu < 300 && slowestsort.cpu < 200 && save.cpu < 100 && codec.cpu < 500;
    std::printf("%s\n", met ? "all targets met (processor time)" : "TARGET MISSED");
    // Exit code 2 for a missed target, apart from the 1 returned when a set-up step fails.
    return met ? 0 : 2;
}
