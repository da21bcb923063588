/*
 * Builds the month folder and the daily archive names for log rotation, probing candidate names
 * through a caller-given exists function rather than the file system directly.
 */
#include "console/maintenance/archivename.h"

#include <QDir>

namespace qv {

namespace {

constexpr int maxsuffix = 999;

QString datepart(const QDate &day, bool withday)
{
    // The numbers are not zero-padded: month 3 and day 5 give _YEAR_3_5, not _YEAR_03_05.
    QString text = QStringLiteral("_%1_%2").arg(day.year()).arg(day.month());
    if (withday)
        text += QStringLiteral("_%1").arg(day.day());
    return text;
}

} // namespace

QString rotationmonthfolder(const QString &rotatedir, const QDate &day)
{
    return QDir(rotatedir).filePath(QStringLiteral("snortids") + datepart(day, false));
}

QString rotationarchivename(const QString &monthfolder, const QDate &day,
                            const std::function<bool(const QString &path)> &exists)
{
    const QString stem =
        QDir(monthfolder).filePath(QStringLiteral("snortidslog") + datepart(day, true));
    const QString first = stem + QStringLiteral(".ZIP");
    if (!exists(first))
        return first;
    // Names are tried in ascending order, so the first gap is taken: with the base name and _new1
    // taken, _new2 is returned.
    for (int k = 1; k <= maxsuffix; ++k) {
        const QString name = stem + QStringLiteral("_new%1.ZIP").arg(k);
        if (!exists(name))
            return name;
    }
    return QString();
}

} // namespace qv
