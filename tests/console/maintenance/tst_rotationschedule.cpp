/*
 * Tests the schedule that proposes the next rotation moment: proposerotation turns
 * TRotationFields, the current moment and the previous proposal into the next moment.
 * TRotationProposal keeps a proposal between refreshes and must give the same wall-clock answer as
 * that chain of calls. todaycount and fromdaycount convert between local moments and a fractional
 * day count. initTestCase fixes the process time zone first, and every string is parsed by at() as
 * a local time in that zone, so the rows that cross the summer-time changes give the same results
 * on any machine.
 */
#include "console/maintenance/daycount.h"
#include "console/maintenance/rotationproposal.h"
#include "console/maintenance/rotationschedule.h"

#include <QTest>
#include <ctime>

using namespace qv;

class tst_RotationSchedule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void proposal_data();
    void proposal();
    void weeklyWithoutWeekdayKeepsThePreviousProposal();
    void keptProposalEqualsTheComputedOne_data();
    void keptProposalEqualsTheComputedOne();
    void daycountRoundTrip_data();
    void daycountRoundTrip();
};

void tst_RotationSchedule::initTestCase()
{
    // Central European time: summer time starts 29 March 2026 02:00 and ends 25 October 03:00.
    qputenv("TZ", "Europe/Berlin");
    // The C library reads TZ again only when tzset runs, so without this call the earlier zone
    // could stay in force for local-time conversions.
    tzset();
}

namespace {

// Parses local wall-clock text in the fixed zone; text that does not match the format gives an
// invalid QDateTime.
QDateTime at(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

void tst_RotationSchedule::proposal_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    // Weekday counts from Monday as 0 to Sunday as 6, as the Monday and Sunday rows show, and rows
    // that do not use it pass -1.
    QTest::addColumn<int>("weekday");
    // The interval count is text, as it comes from an input field, and only interval rows look at
    // it.
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("expected");

    const int daily = TRotationFields::daily, weekly = TRotationFields::weekly,
              monthly = TRotationFields::monthly, interval = TRotationFields::interval;
    // 2026-12-16 is a Wednesday (weekday 2).
    QTest::newRow("daily, time still ahead today") << daily << 2 << 30 << -1 << "0"
                                                   << "2026-12-16 02:00:00"
                                                   << "2026-12-16 02:30:00";
    // 03:00 is past 02:30, so today's slot is gone and the proposal moves to the same time
    // tomorrow.
    QTest::newRow("daily, time passed: tomorrow") << daily << 2 << 30 << -1 << "0"
                                                  << "2026-12-16 03:00:00"
                                                  << "2026-12-17 02:30:00";
    // 02:29:56 is only 4 s before 02:30, less than the 5 s margin, so today's slot counts as gone.
    QTest::newRow("daily, inside the 5 s margin: tomorrow") << daily << 2 << 30 << -1 << "0"
                                                            << "2026-12-16 02:29:56"
                                                            << "2026-12-17 02:30:00";
    // 02:29:54 is 6 s before 02:30, which clears the margin, so today's slot still holds.
    QTest::newRow("daily, just outside the margin: today") << daily << 2 << 30 << -1 << "0"
                                                           << "2026-12-16 02:29:54"
                                                           << "2026-12-16 02:30:00";
    QTest::newRow("daily across the year end") << daily << 23 << 0 << -1 << "0"
                                               << "2026-12-31 23:30:00"
                                               << "2027-01-01 23:00:00";
    // The 16th is itself a Wednesday and 01:00 is before 23:00, yet the next slot is a week later,
    // on the 23rd.
    QTest::newRow("weekly on today's weekday: a week ahead") << weekly << 23 << 0 << 2 << "0"
                                                             << "2026-12-16 01:00:00"
                                                             << "2026-12-23 23:00:00";
    QTest::newRow("weekly on Monday") << weekly << 6 << 15 << 0 << "0"
                                      << "2026-12-16 01:00:00"
                                      << "2026-12-21 06:15:00";
    QTest::newRow("weekly on Sunday across the month end") << weekly << 0 << 0 << 6 << "0"
                                                           << "2026-12-29 12:00:00"
                                                           << "2027-01-03 00:00:00";
    // Monthly rows always fall on the last day of the month: 30 for November, 29 or 28 for
    // February.
    QTest::newRow("monthly in a 30-day month") << monthly << 4 << 0 << -1 << "0"
                                               << "2026-11-10 12:00:00"
                                               << "2026-11-30 04:00:00";
    QTest::newRow("monthly in February of a leap year") << monthly << 4 << 0 << -1 << "0"
                                                        << "2028-02-10 12:00:00"
                                                        << "2028-02-29 04:00:00";
    QTest::newRow("monthly in February of a common year") << monthly << 4 << 0 << -1 << "0"
                                                          << "2027-02-10 12:00:00"
                                                          << "2027-02-28 04:00:00";
    // 05:00 on 31 January is past 04:00 on January's last day, so the proposal moves to 29
    // February 2028.
    QTest::newRow("monthly passed: the last day of the next month")
        << monthly << 4 << 0 << -1 << "0"
        << "2028-01-31 05:00:00"
        << "2028-02-29 04:00:00";
    QTest::newRow("monthly passed in December: January next year") << monthly << 4 << 0 << -1 << "0"
                                                                   << "2026-12-31 05:00:00"
                                                                   << "2027-01-31 04:00:00";
    // An interval of 0 gives the same result as the daily row with the same moment.
    QTest::newRow("every 0 days is daily") << interval << 2 << 30 << -1 << "0"
                                           << "2026-12-16 03:00:00"
                                           << "2026-12-17 02:30:00";
    // The slot on the 16th is past, and 16 + 3 gives the 19th.
    QTest::newRow("every 3 days") << interval << 2 << 30 << -1 << "3"
                                  << "2026-12-16 03:00:00"
                                  << "2026-12-19 02:30:00";
    // 365 days from 1 June 2027 crosses 29 February 2028, so the proposal lands on 31 May, not 1
    // June.
    QTest::newRow("every 365 days across a leap day") << interval << 0 << 0 << -1 << "365"
                                                      << "2027-06-01 12:00:00"
                                                      << "2028-05-31 00:00:00";
    // Hour 24 is out of range and is read as 00:00, which is already past, so the result is
    // midnight the next day.
    QTest::newRow("hour out of range: midnight") << daily << 24 << 0 << -1 << "0"
                                                 << "2026-12-16 03:00:00"
                                                 << "2026-12-17 00:00:00";
    // 01:30 comes before the 02:00 jump, so that wall-clock time exists on the day summer time
    // starts.
    QTest::newRow("daily on the day summer time starts") << daily << 1 << 30 << -1 << "0"
                                                         << "2026-03-28 03:00:00"
                                                         << "2026-03-29 01:30:00";
    QTest::newRow("daily after summer time started") << daily << 3 << 30 << -1 << "0"
                                                     << "2026-03-29 03:40:00"
                                                     << "2026-03-30 03:30:00";
    // On 25 October the clocks go back at 03:00, so the 04:00 slot lies after the repeated hour.
    QTest::newRow("daily on the day summer time ends") << daily << 4 << 0 << -1 << "0"
                                                       << "2026-10-24 05:00:00"
                                                       << "2026-10-25 04:00:00";
    QTest::newRow("weekly across the end of summer time") << weekly << 12 << 0 << 6 << "0"
                                                          << "2026-10-20 12:00:00"
                                                          << "2026-10-25 12:00:00";
}

// Builds the fields from one row and asks for a proposal with no previous one, which is passed as
// an invalid QDateTime.
void tst_RotationSchedule::proposal()
{
    QFETCH(int, type);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, weekday);
    QFETCH(QString, days);
    QFETCH(QString, now);
    QFETCH(QString, expected);

    TRotationFields fields;
    fields.type = type;
    fields.hour = hour;
    fields.minute = minute;
    fields.weekday = weekday;
    fields.intervaldays = days;
    const QDateTime proposal = proposerotation(fields, at(now), QDateTime());
    // Compared as text in local time, so a mistake of one hour around a summer-time change shows
    // up as a failure.
    QCOMPARE(proposal.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), expected);
    // Every row must also keep the 5 s margin: no proposal may come sooner than 5000 ms after now.
    QVERIFY(at(now).msecsTo(proposal) >= 5000);
}

// A default TRotationFields that is set to weekly with no weekday chosen returns the previous
// proposal unchanged, even though that proposal is four days after now.
void tst_RotationSchedule::weeklyWithoutWeekdayKeepsThePreviousProposal()
{
    TRotationFields fields;
    fields.type = TRotationFields::weekly;
    const QDateTime previous = at(QStringLiteral("2026-12-20 10:00:00"));
    QCOMPARE(proposerotation(fields, at(QStringLiteral("2026-12-16 10:00:00")), previous),
             previous);
}

// Covers each type, including a weekly row with no weekday and an interval whose text is not a
// number.
void tst_RotationSchedule::keptProposalEqualsTheComputedOne_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("weekday");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("from");
    QTest::newRow("daily across the start of summer time")
        << int(TRotationFields::daily) << -1 << "0"
        << "2026-03-27 00:00:00";
    QTest::newRow("weekly on Sunday across the end of summer time")
        << int(TRotationFields::weekly) << 6 << "0"
        << "2026-10-23 00:00:00";
    QTest::newRow("weekly without a weekday") << int(TRotationFields::weekly) << -1 << "0"
                                              << "2026-12-14 00:00:00";
    QTest::newRow("monthly across a leap month end") << int(TRotationFields::monthly) << -1 << "0"
                                                     << "2028-02-27 00:00:00";
    QTest::newRow("every 2 days across the year end") << int(TRotationFields::interval) << -1 << "2"
                                                      << "2026-12-30 00:00:00";
    QTest::newRow("interval without a number") << int(TRotationFields::interval) << -1 << "x"
                                               << "2026-12-30 00:00:00";
}

// The page keeps its proposal between refreshes; at every moment it must be what computing it
// afresh from the previous one gives. Steps of 7 minutes for four days, and every second around
// each proposal's margin and around midnight.
void tst_RotationSchedule::keptProposalEqualsTheComputedOne()
{
    QFETCH(int, type);
    QFETCH(int, weekday);
    QFETCH(QString, days);
    QFETCH(QString, from);

    // The 02:30 time matches the moments added around 02:30 below, so the margin is tested on each
    // day.
    TRotationFields fields;
    fields.type = type;
    fields.hour = 2;
    fields.minute = 30;
    fields.weekday = weekday;
    fields.intervaldays = days;
    // kept receives the fields once and is then only queried with at(ms).
    TRotationProposal kept;
    kept.setfields(fields);
    // Starts invalid and is fed back into each call, the way each refresh would use the proposal
    // from the one before.
    QDateTime computed;
    const QDateTime start = at(from);
    QList<qint64> moments;
    // Four days in steps of 7 minutes (420000 ms) give 823 moments, starting at from.
    for (qint64 ms = 0; ms < 4 * 86400000LL; ms += 7 * 60000)
        moments.append(start.toMSecsSinceEpoch() + ms);
    for (int day = 0; day < 4; ++day) {
        const QDate date = start.date().addDays(day);
        for (const QDateTime &around : {QDateTime(date, QTime(2, 30)), date.startOfDay()}) {
            // The 11 seconds from -8 to +2 around each target reach past both sides of the 5 s
            // margin.
            for (int second = -8; second <= 2; ++second)
                moments.append(around.toMSecsSinceEpoch() + second * 1000);
        }
    }
    // The chain in computed only works forward in time, so the extra moments must be merged into
    // order with the 7-minute sweep.
    std::sort(moments.begin(), moments.end());
    for (qint64 ms : std::as_const(moments)) {
        computed = proposerotation(fields, QDateTime::fromMSecsSinceEpoch(ms), computed);
        // Compared as wall-clock times: which of the two 02:30 of the night summer time ends
        // a local time means is the C library's choice, not the schedule's.
        const QDateTime &proposal = kept.at(ms);
        QCOMPARE(proposal.date(), computed.date());
        QCOMPARE(proposal.time(), computed.time());
    }
}

// Day 1.0 is 1899-12-31 00:00, so day 0 is 1899-12-30, and the fraction is the time of day: 12:00
// gives .5.
void tst_RotationSchedule::daycountRoundTrip_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<double>("days");
    QTest::newRow("epoch plus one day") << "1899-12-31 00:00:00" << 1.0;
    QTest::newRow("noon") << "2000-01-01 12:00:00" << 36526.5;
    // 29 March 2026 has only 23 hours, yet 18:00 still gives .75, so the fraction follows the wall
    // clock, not the elapsed time.
    QTest::newRow("summer time day") << "2026-03-29 18:00:00" << 46110.75;
}

// Checks both directions for each row, and that day count 0.0 gives an invalid QDateTime instead
// of a moment.
void tst_RotationSchedule::daycountRoundTrip()
{
    QFETCH(QString, moment);
    QFETCH(double, days);
    QCOMPARE(todaycount(at(moment)), days);
    QCOMPARE(fromdaycount(days), at(moment));
    QVERIFY(!fromdaycount(0.0).isValid());
}

QTEST_GUILESS_MAIN(tst_RotationSchedule)
#include "tst_rotationschedule.moc"
