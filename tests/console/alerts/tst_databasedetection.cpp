/*
 * Tests the database monitoring in AlertDetection against a MariaDB fixture started once for the
 * whole case. Each test empties the event table, then builds a detection whose hooks append
 * readable strings to m_events. Counting runs asynchronously through counter(): one checkalerts
 * tick sends a count query, and a later tick reads its answer. tickAfterAnswer therefore waits for
 * DatabaseCounter::answered while a count is outstanding, so assertions see counts taken after the
 * preceding database change.
 */
#include "console/alerts/alertdetection.h"
#include "support/mariadbfixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

class TestDatabaseDetection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void countChanges();
    void downReportedOncePerApply();
    void wrongSchema();
    void silentServerNeverHoldsTheTick();

private:
    void makeDetection(const DatabaseConnection &connection);
    // One tick that collects the answer to the previous tick's count, after waiting for it.
    void tickAfterAnswer();
    DatabaseConnection alertDatabase() const;

    MariaDbFixture m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<AlertDetection> m_detection;
    QStringList m_events;
    bool m_errorseen = false;
};

void TestDatabaseDetection::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QVERIFY2(m_server.createAlertDatabase(u"snort"_s, u"snort"_s, u"s3cret"_s, &error),
             qPrintable(error));
    // A second database the same user may use but which holds no alert tables. wrongSchema points
    // at it to make the count query fail.
    QVERIFY2(m_server.execute(u"CREATE DATABASE other; GRANT ALL ON other.* TO "
                              u"'snort'@'127.0.0.1';"_s,
                              {}, &error),
             qPrintable(error));
}

void TestDatabaseDetection::init()
{
    m_events.clear();
    m_errorseen = false;
    QString error;
    // Every test starts from zero events, so its first collected count is 0.
    QVERIFY2(m_server.execute(u"DELETE FROM event;"_s, u"snort"_s, &error), qPrintable(error));
}

void TestDatabaseDetection::cleanup()
{
    // Drops the detection after each test, so the next makeDetection starts clean.
    m_detection.reset();
}

DatabaseConnection TestDatabaseDetection::alertDatabase() const
{
    return {m_server.host(), QString::number(m_server.port()), u"snort"_s, u"snort"_s, u"s3cret"_s};
}

void TestDatabaseDetection::makeDetection(const DatabaseConnection &connection)
{
    DetectionSettings settings;
    settings.Logistodb = true;
    settings.database = connection;
    settings.AutoBlock = true;
    settings.AlertExeRun = true;
    settings.AlertEXE = u"true"_s;
    settings.AlertMail = true;
    settings.ActivityLog = true;
    settings.ActLogSQL = true;
    settings.ActLogAutoBlock = true;
    settings.ActLogExternal = true;
    // The first argument is the temporary folder with a trailing '/'.
    m_detection = std::make_unique<AlertDetection>(m_dir.path() + u'/', u"/nonexistent"_s);
    auto &hooks = m_detection->hooks();
    hooks.addactivity = [this](const QString &event, const QString &details) {
        m_events << event + u": "_s + details;
    };
    hooks.addconfigerror = [this](const QString &message) {
        m_errorseen = true;
        m_events << u"error: "_s + message;
    };
    // Returns the flag that addconfigerror sets. While it is true, a database that is still down
    // is not reported again.
    hooks.errorseen = [this] { return m_errorseen; };
    hooks.showOverview = [this] { m_events << u"overview"_s; };
    hooks.markmailpending = [this] { m_events << u"mail"_s; };
    // Reporting no alarm as running lets every detected change call startalarm.
    hooks.alarmrunning = [] { return false; };
    hooks.startalarm = [this] { m_events << u"alarm"_s; };
    m_detection->apply(settings);
}

void TestDatabaseDetection::tickAfterAnswer()
{
    // busy means the previous tick's count query has not answered yet. Waiting up to 20 s for
    // answered lets the next tick collect a real result.
    if (m_detection->counter().busy()) {
        QSignalSpy answered(&m_detection->counter(), &DatabaseCounter::answered);
        QVERIFY(answered.wait(20000));
    }
    m_detection->checkalerts();
}

void TestDatabaseDetection::countChanges()
{
    makeDetection(alertDatabase());
    // The first tick only sends a count. The following tick collects 0 as the starting point,
    // which raises no events.
    m_detection->checkalerts();
    tickAfterAnswer();
    QCOMPARE(m_detection->lastcount(), u"0"_s);
    QVERIFY(m_events.isEmpty());

    QString error;
    QVERIFY2(m_server.execute(u"INSERT INTO event VALUES (1, 1, 1, NOW()), (1, 2, 1, NOW());"_s,
                              u"snort"_s, &error),
             qPrintable(error));
    // Two ticks are needed. The first collects a count that may predate the INSERT and sends a new
    // one. The second collects that newer count, which sees both rows.
    tickAfterAnswer();
    tickAfterAnswer();
    // Database monitoring alone: no AutoBlock run, no external program.
    QCOMPARE(m_events,
             (QStringList{u"SQL monitoring: Database was modified"_s, u"mail"_s, u"alarm"_s}));

    m_events.clear();
    QVERIFY(m_server.execute(u"DELETE FROM event WHERE cid = 2;"_s, u"snort"_s));
    tickAfterAnswer();
    tickAfterAnswer();
    QCOMPARE(m_events.first(), u"SQL monitoring: Database was modified"_s);
    QCOMPARE(m_detection->lastcount(), u"1"_s);

    // After a reset the next count is a new starting point.
    m_events.clear();
    // Clearing the last count makes the next answer a new baseline. Dropping from 1 to 0 rows
    // therefore reports nothing.
    m_detection->clearlastcount();
    QVERIFY(m_server.execute(u"DELETE FROM event;"_s, u"snort"_s));
    tickAfterAnswer();
    tickAfterAnswer();
    QVERIFY(m_events.isEmpty());
    QCOMPARE(m_detection->lastcount(), u"0"_s);
}

void TestDatabaseDetection::downReportedOncePerApply()
{
    makeDetection(alertDatabase());
    m_detection->checkalerts();
    tickAfterAnswer();
    // With the server paused, three ticks produce exactly three events: the activity entry, one
    // configuration error and the overview. They are not repeated on each tick.
    m_server.pause();
    tickAfterAnswer();
    tickAfterAnswer();
    tickAfterAnswer();
    QCOMPARE(m_events.size(), 3);
    QCOMPARE(m_events[0], u"SQL monitoring: Database is not accessible"_s);
    QVERIFY(m_events[1].startsWith(u"error: "_s));
    QVERIFY(m_events[1].endsWith(u": Database is down / SQL Query failed"_s));
    QCOMPARE(m_events[2], u"overview"_s);

    // The next apply clears the mark: a database still down is reported again.
    m_errorseen = false;
    tickAfterAnswer();
    // Three more events: the same activity, error and overview as before.
    QCOMPARE(m_events.size(), 6);

    QString error;
    QVERIFY2(m_server.resume(&error), qPrintable(error));
    m_events.clear();
    // After resume, the collected count of 0 matches the earlier 0, so no change is reported.
    tickAfterAnswer();
    tickAfterAnswer();
    QVERIFY(m_events.isEmpty());
    QCOMPARE(m_detection->lastcount(), u"0"_s);
}

void TestDatabaseDetection::wrongSchema()
{
    DatabaseConnection connection = alertDatabase();
    connection.database = u"other"_s;
    makeDetection(connection);
    m_detection->checkalerts();
    tickAfterAnswer();
    QCOMPARE(m_events.value(0), u"SQL monitoring: Database is not accessible"_s);
}

void TestDatabaseDetection::silentServerNeverHoldsTheTick()
{
    // Accepts connections and never answers, as a hung server would.
    QTcpServer silent;
    // The server listens but never replies. Any answer from the counter must come from its own
    // time limit.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    DatabaseConnection connection = alertDatabase();
    connection.port = QString::number(silent.serverPort());
    makeDetection(connection);

    QElapsedTimer clock;
    clock.start();
    for (int tick = 0; tick < 5; ++tick)
        m_detection->checkalerts();
    // Five ticks finishing within a second show that checkalerts never blocks on the pending
    // query.
    QVERIFY2(clock.elapsed() < 1000, "the tick waited for the database");
    QVERIFY(m_detection->counter().busy());
    // The answer eventually arrives as a failure, which is reported like an unreachable database.
    tickAfterAnswer();
    QCOMPARE(m_events.value(0), u"SQL monitoring: Database is not accessible"_s);
}

QTEST_GUILESS_MAIN(TestDatabaseDetection)
#include "tst_databasedetection.moc"
