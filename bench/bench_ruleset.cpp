// Rule files of distributed size: open 50,000 rules into the table, sort by each column, save,
// and parse + build the options of every rule. The baseline is a plain line count of the same
// file in the same run.
#include "console/ruletools/rulefile.h"
#include "console/ruletools/ruleoptioncodec.h"
#include "console/ruletools/ruletablemodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>

using namespace qv;

namespace {

constexpr int Rules = 50000;

// Rules in the shapes of the distributed sets, each with its own sid and words.
QByteArray rulefile()
{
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
    QString text = QStringLiteral("# rules\n\n");
    for (int i = 0; i < Rules; ++i) {
        QString line = QString::fromLatin1(shapes.at(std::size_t(i) % shapes.size()));
        line.replace(QStringLiteral("%1"), QStringLiteral("w%1").arg((i * 7919) % 100003));
        line.replace(QStringLiteral("%2"), QString::number(1000000 + (i * 31) % Rules));
        line.replace(QStringLiteral("%3"), QString::number(1 + (i * 13) % 65535));
        text += line;
        text += u'\n';
    }
    return text.toUtf8();
}

double ms(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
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

    QElapsedTimer clock;
    clock.start();
    qsizetype lines = 0;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = file.readAll();
        lines = std::count(bytes.cbegin(), bytes.cend(), '\n');
    }
    const double baseline = ms(clock);

    clock.restart();
    RuleTableModel model;
    TRuleFileText read;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        read = readrulefile(file.readAll());
    }
    const QString lineending = read.lineending;
    const bool latin1 = read.latin1;
    model.setfile(std::move(read));
    const double open = ms(clock);

    double slowestsort = 0;
    int slowestcolumn = 0;
    for (int column = 0; column < RuleTableModel::ColumnCount; ++column) {
        clock.restart();
        model.sortby(column, column % 2 == 0);
        const double took = ms(clock);
        if (took > slowestsort) {
            slowestsort = took;
            slowestcolumn = column;
        }
    }

    clock.restart();
    double compose = 0;
    {
        QSaveFile file(path);
        const QByteArray bytes = writerulefile(model.rows(), model.trailer(), lineending, latin1);
        compose = ms(clock);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return 1;
    }
    const double save = ms(clock);

    clock.restart();
    qsizetype built = 0;
    for (const TRuleRow &row : model.rows()) {
        TRuleOptions options;
        parseoptions(row.entry.options, options);
        built += buildoptions(options).size();
    }
    const double codec = ms(clock);

    std::printf("rules %d, lines %lld\n", model.rowCount(), static_cast<long long>(lines));
    std::printf("baseline line count      %8.1f ms\n", baseline);
    std::printf("open into the table      %8.1f ms  (target < 300 ms, %.1f x the line count)\n",
                open, baseline > 0 ? open / baseline : 0.0);
    std::printf("sort, slowest column (%d) %8.1f ms  (target < 200 ms)\n", slowestcolumn,
                slowestsort);
    std::printf("save                     %8.1f ms  (target < 100 ms; composing the text %.1f ms, "
                "the rest is the write, its flush to disk and the rename)\n",
                save, compose);
    std::printf("parse + build options    %8.1f ms  (target < 500 ms, %lld characters)\n", codec,
                static_cast<long long>(built));
    const bool met = open < 300 && slowestsort < 200 && save < 100 && codec < 500;
    std::printf("%s\n", met ? "all targets met" : "TARGET MISSED");
    return met ? 0 : 2;
}
