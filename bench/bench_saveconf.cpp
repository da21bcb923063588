// saveconf of a configuration with 1,000 variables, every preprocessor and 500 rule files: the
// text built and written whole and atomically (the reload that follows is the caller's).
// Baseline: writing the same bytes whole and atomically.

#include "console/snortconf/configwriter.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/preprocessors.h"
#include "console/snortconf/snortconfig.h"
#include "support/benchclock.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace qv;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    // qFatal aborts the benchmark, so no figure is printed without a folder.
    if (!folder.isValid())
        qFatal("no temporary folder");
    const QString confPath = folder.filePath(QStringLiteral("snort.conf"));

    TSnortConfig config;
    for (int i = 0; i < 1000; ++i)
        config.netvarlist.append({QStringLiteral("NET_%1").arg(i),
                                  QStringLiteral("[10.%1.0.0/16,192.168.1.0/24]").arg(i % 250)});
    for (TPreprocessor preprocessor : allpreprocessors)
        config.setenabled(preprocessor, true);
    for (int i = 0; i < 500; ++i)
        config.idsrulefilelist.append(
            {QStringLiteral("$RULE_PATH/local-%1.rules").arg(i), i % 3 != 0});
    const TInlineSettings settings;

    // Median of 21 timed calls after one untimed call. The empty lambda is the callback that
    // saveconf takes.
    const double save = bench::medianMs(21, [&] {
        QString error;
        if (!saveconf(
                config, settings, confPath, [] {}, &error))
            qFatal("saveconf failed: %s", qPrintable(error));
    });

    // The bytes are built once, outside the timing, so the baseline times only the atomic write.
    const QByteArray bytes = buildconf(config, settings);
    const QString plainPath = folder.filePath(QStringLiteral("plain.conf"));
    const double plain = bench::medianMs(21, [&] {
        QSaveFile file(plainPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            qFatal("plain write failed");
    });

    bench::report(QStringLiteral("saveconf, 1,000 variables, every preprocessor, 500 rule files"),
                  save, QStringLiteral("atomic write of the same bytes"), plain, 20);
    return 0;
}
