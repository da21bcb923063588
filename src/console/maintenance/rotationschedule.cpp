/*
 * Computes the next log rotation moment from the page's schedule fields. A base date is chosen by
 * schedule type, and the time of day is put on it. When the result lies less than RotationMarginMs
 * ahead of now, it is moved forward by the step that belongs to its type.
 */
#include "console/maintenance/rotationschedule.h"

namespace qv {

namespace {

QDate lastdayofmonth(const QDate &day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
}

QDateTime at(const QDate &day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute));
}

bool tooclose(const QDateTime &moment, const QDateTime &now)
{
    return now.msecsTo(moment) < RotationMarginMs;
}

} // namespace

QDateTime proposerotation(const TRotationFields &fields, const QDateTime &now,
                          const QDateTime &previous)
{
    const QDate today = now.date();
    // An interval whose day field is not a number keeps this base: the date of the previous
    // proposal, or today.
    QDate base = previous.isValid() ? previous.date() : today;
    switch (fields.type) {
    case TRotationFields::monthly:
        base = lastdayofmonth(today);
        break;
    case TRotationFields::daily:
        base = today;
        break;
    case TRotationFields::weekly: {
        if (fields.weekday < 0 || fields.weekday > 6)
            return previous;
        const int wanted = fields.weekday + 1; // Qt counts Monday = 1
        // Worked example: Monday (0) gives wanted 1. On a Wednesday (3), (1-3+7)%7 = 5, so the
        // base is next Monday. On a Monday the result is 0 and becomes 7, so a weekly base is
        // never today.
        int ahead = (wanted - today.dayOfWeek() + 7) % 7;
        base = today.addDays(ahead == 0 ? 7 : ahead);
        break;
    }
    case TRotationFields::interval: {
        bool number = false;
        // Any number is added to today, including 0 and negative numbers; an empty field leaves
        // the base as it was.
        const int days = fields.intervaldays.trimmed().toInt(&number);
        if (number)
            base = today.addDays(days);
        break;
    }
    default:
        return previous;
    }

    // When either the hour or the minute is out of range, both become 0. For example, an emptied
    // hour field gives -1, and the time becomes 00:00.
    const bool timeok =
        fields.hour >= 0 && fields.hour <= 23 && fields.minute >= 0 && fields.minute <= 59;
    const int hour = timeok ? fields.hour : 0;
    const int minute = timeok ? fields.minute : 0;
    QDateTime proposal = at(base, hour, minute);
    if (!tooclose(proposal, now))
        return proposal;

    switch (fields.type) {
    case TRotationFields::weekly:
        return at(base.addDays(7), hour, minute);
    case TRotationFields::monthly:
        // today.addDays(1 - today.day()) is the first of this month. Adding a month and taking the
        // last day gives, for 31 March, 30 April.
        return at(lastdayofmonth(today.addDays(1 - today.day()).addMonths(1)), hour, minute);
    default:
        // A day field below zero would leave the base in the past.
        do {
            // Daily and interval schedules step one day at a time until the moment is at least the
            // margin ahead of now.
            base = base.addDays(1);
            proposal = at(base, hour, minute);
        } while (tooclose(proposal, now));
        return proposal;
    }
}

} // namespace qv
