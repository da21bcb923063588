// addactivity on a log of 10,000 rows: one row appended and the whole file rewritten.
// Baseline: writing a file of the same size whole and atomically.

#include "console/shell/activitylog.h"
#include "console/shell/activitylogfile.h"
#include "support/benchclock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace qv;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    // QTemporaryDir removes the folder and the log when `folder` is destroyed at the end of main,
    // so every run starts from a fresh file.
    const QString path = folder.filePath(QStringLiteral("idsactivity.log"));

    QList<ActivityLogEntry> rows;
    // Minutes cycle through 00 to 59 by i % 60, padded to two digits. For example, row 125 gets
    // "16/12/2026 09:05:00" and the text "Snort IDS started, row 125".
    for (int i = 0; i < 10000; ++i)
        rows.append({QStringLiteral("16/12/2026 09:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                     QStringLiteral("Snort"), QStringLiteral("Snort IDS started, row %1").arg(i)});
    if (!ActivityLogFile::write(path, rows))
        qFatal("cannot write the activity log");

    ActivityLog log(path);
    // The row count is checked before timing because a short load would mean the appends are timed
    // against a smaller log than the 10,000 rows the report names.
    if (!log.load(path) || log.rowCount() != 10000)
        qFatal("cannot load the activity log");
    const double add = bench::medianMs(21, [&log] {
        // Each call appends a row and rewrites the file, so the log grows by one row per call.
        if (!log.addactivity(QStringLiteral("Snort"), QStringLiteral("Snort IDS stopped")))
            qFatal("addactivity failed");
    });

    // The baseline buffer is sized from the log after the timed appends, so the plain write
    // matches the log's final size. Only its size matters, so it is filled with 'x'.
    const QByteArray bytes(QFile(path).size(), 'x');
    const QString plainPath = folder.filePath(QStringLiteral("plain.bin"));
    const double plain = bench::medianMs(21, [&] {
        // QSaveFile writes to a temporary file and replaces the target only on commit, which is
        // the atomic whole-file write this baseline measures. A failed open, a short write or a
        // failed commit aborts the run.
        QSaveFile file(plainPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            qFatal("plain write failed");
    });

    bench::report(QStringLiteral("addactivity, 10,000 rows"), add,
                  QStringLiteral("atomic write of the same size"), plain, 20);
    return 0;
}
