#pragma once

#include <QDateTime>
#include <QString>

namespace qv {

// The schedule fields of the log rotation page as they stand (not yet applied).
struct TRotationFields
{
    enum Type
    {
        none = 0,
        daily = 1,
        weekly = 2,
        monthly = 3, // the last day of the month
        interval = 4 // every n days
    };
    int type = daily;
    int hour = 0;
    int minute = 0;
    int weekday = -1;     // Monday = 0 .. Sunday = 6; -1 when none is chosen
    QString intervaldays; // the text of the days field
};

// How far ahead of now a proposed rotation moment must lie.
inline constexpr qint64 RotationMarginMs = 5000;

// The next rotation moment for the fields at "now": at least 5 seconds ahead. previous is the
// proposal made before; it is returned unchanged when the fields do not allow a new one (a
// weekly schedule without a weekday). A monthly moment already passed this month moves to the
// last day of the next month. Times of day are wall-clock times in the local time zone; a time
// that a daylight-saving change skips becomes the first valid moment after it.
QDateTime proposerotation(const TRotationFields &fields, const QDateTime &now,
                          const QDateTime &previous);

} // namespace qv
