// The table writer with AlertMail's cell formatter: 10,000 rows of 15 columns into HTML lines,
// against copying the same cell texts into a list of lines, the least any writer must do.

#include "console/alerts/alertcellformatter.h"
#include "console/alerts/datasettohtml.h"
#include "support/benchclock.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

constexpr int Rows = 10000;

// The 15 values of each row follow the field names in order. For row 100, the minute is 40, the
// signature ends in "attempt 3" (100 % 97), ip_src is 16843109, ip_len is 160, ip_id is 100 and
// tcp_flags is 36 (100 % 64). The signature text contains angle brackets, which HTML treats as
// markup.
qv::TQueryResult sample()
{
    qv::TQueryResult result;
    result.fieldnames = {
        QStringLiteral("timestamp"), QStringLiteral("hostname"), QStringLiteral("sig_name"),
        QStringLiteral("ip_src"),    QStringLiteral("ip_dst"),   QStringLiteral("ip_ver"),
        QStringLiteral("ip_hlen"),   QStringLiteral("ip_tos"),   QStringLiteral("ip_len"),
        QStringLiteral("ip_id"),     QStringLiteral("ip_flags"), QStringLiteral("ip_off"),
        QStringLiteral("ip_ttl"),    QStringLiteral("ip_proto"), QStringLiteral("tcp_flags")};
    for (int row = 0; row < Rows; ++row)
        result.rows.append(
            {QStringLiteral("2026-12-16 10:%1:00").arg(row % 60, 2, 10, QLatin1Char('0')),
             QStringLiteral("sensor-1"),
             QStringLiteral("WEB-ATTACKS /bin/sh <command> attempt %1").arg(row % 97),
             QString::number(16843009u + quint32(row)), QStringLiteral("3232235777"),
             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("0"),
             QString::number(60 + row % 1400), QString::number(row % 65536), QStringLiteral("2"),
             QStringLiteral("0"), QStringLiteral("64"), QStringLiteral("6"),
             QString::number(row % 64)});
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qv::TQueryResult result = sample();
    qsizetype written = 0;
    // The formatter and writer are built inside each timed call, so their setup is counted.
    // DataSet points at `result`, which outlives every call.
    const double writerMs = qv::bench::medianMs(7, [&] {
        qv::TAlertCellFormatter formatter;
        qv::TDatasetToHTML writer;
        writer.DataSet = &result;
        // The formatter is captured by reference. It stays valid because it and the writer are
        // locals of the same call.
        writer.OnFormatCell = [&formatter](qv::THTMLCell &cell) {
            formatter.logemailquerytohtmlFormatCell(cell);
        };
        QStringList lines;
        writer.writetable(false, lines);
        // Only the last call's line count survives for the report.
        written = lines.size();
    });
    // The baseline copies all 15 values of each of the 10,000 rows, 150,000 strings, with no
    // formatting or markup.
    const double copyMs = qv::bench::medianMs(7, [&] {
        QStringList lines;
        for (const QStringList &row : result.rows)
            for (const QString &value : row)
                lines.append(value);
    });
    qv::bench::report(QStringLiteral("bench_datasettohtml: %1 x 15 cells into %2 HTML lines")
                          .arg(Rows)
                          .arg(written),
                      writerMs, QStringLiteral("the cell texts copied into a list"), copyMs, 200);
    return 0;
}
