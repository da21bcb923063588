#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace qv {

// The month folder of a rotation day below the target folder: snortids_YEAR_MONTH.
QString rotationmonthfolder(const QString &rotatedir, const QDate &day);

// The first free archive name of the day in the month folder: snortidslog_YEAR_MONTH_DAY.ZIP,
// then the same with _new1 .. _new999 before ".ZIP". Empty when all 1000 names are taken.
QString rotationarchivename(const QString &monthfolder, const QDate &day,
                            const std::function<bool(const QString &path)> &exists);

} // namespace qv
