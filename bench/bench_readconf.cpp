// readconf of a configuration of 20,000 lines (the test fixture, then variables, rule files and
// comments), or of the file given as the first argument.
// Baselines: reading the same file line by line, and `wc -l` of it.

#include "console/snortconf/configreader.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/snortconfig.h"
#include "support/benchclock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace qv;

namespace {

QByteArray twentyThousandLines()
{
    QFile fixture(QStringLiteral(QV_BENCH_DATA_DIR "/snortconf/snort2x.conf"));
    if (!fixture.open(QIODevice::ReadOnly))
        qFatal("cannot read the fixture configuration");
    QByteArray text = fixture.readAll();
    int lines = int(text.count('\n'));
    for (int i = 0; lines < 20000; ++i, ++lines) {
        switch (i % 4) {
        case 0:
            text += "var NET_" + QByteArray::number(i) + " [10." + QByteArray::number(i % 250) +
                    ".0.0/16,192.168.1.0/24]\n";
            break;
        case 1:
            text += "include $RULE_PATH/local-" + QByteArray::number(i) + ".rules\n";
            break;
        case 2:
            text += "#include $RULE_PATH/disabled-" + QByteArray::number(i) + ".rules\n";
            break;
        default:
            text += "# A remark line as long as the remarks of the shipped configuration are\n";
        }
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    QString confPath = folder.filePath(QStringLiteral("snort.conf"));
    if (argc > 1) {
        confPath = QString::fromLocal8Bit(argv[1]);
    } else {
        QSaveFile file(confPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(twentyThousandLines()) < 0 ||
            !file.commit())
            qFatal("cannot write the configuration");
    }

    TSnortConfig config;
    TInlineSettings inlinesettings;
    const ReadContext context{folder.path() + QLatin1Char('/'), &inlinesettings};
    const double read = bench::medianMs(11, [&] {
        QString error;
        if (readconf(confPath, config, context, &error) != ReadConfResult::read)
            qFatal("readconf failed: %s", qPrintable(error));
    });

    qsizetype lines = 0;
    const double plain = bench::medianMs(11, [&] {
        QFile file(confPath);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the configuration");
        lines = 0;
        while (!file.readLine().isEmpty())
            ++lines;
    });
    const double wc = bench::medianMs(11, [&] {
        QProcess process;
        process.start(QStringLiteral("wc"), {QStringLiteral("-l"), confPath});
        if (!process.waitForFinished() || process.exitCode() != 0)
            qFatal("wc -l failed");
    });

    const QString figure = QStringLiteral("readconf, %1 lines").arg(lines);
    bench::report(figure, read, QStringLiteral("plain line-by-line read"), plain, 50);
    bench::report(figure, read, QStringLiteral("wc -l, process included"), wc, 50);
    return 0;
}
