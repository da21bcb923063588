/*
 * Drives the service functions (servicestatus, servicerunning, servicestart, servicestop,
 * serviceautostart, serviceinstall and serviceuninstall) over a ScriptedServiceManager and a
 * ManualServiceClock, which serve as ServiceManager::instance() and ServiceClock::instance() while
 * they exist. The manager answers each query from a script of statuses and logs every call. The
 * clock records sleeps and event rounds, so the tests can check how long a start or stop waited
 * and how often it queried. A wait sleeps each pending status's wait hint until the wanted state,
 * a falling check point, a failed query or the ten-second abort clock ends it.
 */
#include "common/platform/abortclock.h"
#include "common/platform/cwinsrvc.h"
#include "common/platform/systemdservicemanager.h"
#include "support/manualserviceclock.h"
#include "support/scriptedservicemanager.h"

#include <QTest>
#include <QTimer>
#include <memory>

using namespace qv;

// Needed so that QList<ServiceStatus> can be a data column of the table-driven tests.
Q_DECLARE_METATYPE(qv::ServiceStatus)

// The service functions over a scripted service manager and a clock the test moves.
class TestCwinsrvc : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void systemManagerWithoutADouble();
    void unreachableServiceHasStatusZero_data();
    void unreachableServiceHasStatusZero();
    void statusIsTheCurrentState_data();
    void statusIsTheCurrentState();

    void startWaitsForTheRunningState_data();
    void startWaitsForTheRunningState();
    void startThatNeverRunsIsGivenUpAfterTenSeconds_data();
    void startThatNeverRunsIsGivenUpAfterTenSeconds();
    void startEndsWhenTheCheckPointGoesDown();
    void startEndsWhenAQueryFails_data();
    void startEndsWhenAQueryFails();
    void refusedStartDoesNotWait_data();
    void refusedStartDoesNotWait();
    void startServesEventsWhileWaiting();
    void nestedStartHasItsOwnAbortClock();

    void stopWaitsForTheStoppedState();
    void stopEndsWhenTheCheckPointGoesDown();
    void stopEndsWhenAQueryFails();
    void refusedStopFails();
    void stopServesNoEvents();

    void autostartChangesOnlyAnExistingService();
    void installAndUninstallReachTheManager();
    void abortClockTicksOnceTheIntervalHasPassed();

private:
    // Made fresh for each test, so service scripts, call logs and clock time never carry over.
    std::unique_ptr<ScriptedServiceManager> m_manager;
    std::unique_ptr<ManualServiceClock> m_clock;
};

namespace {

const QString snort = QStringLiteral("SnortSvc");

// Fields are state, check point and wait hint, in that order; the state defaults to start pending.
ServiceStatus pending(quint32 checkPoint, quint32 waitHint, int state = ServiceStartPending)
{
    return ServiceStatus{state, checkPoint, waitHint};
}

const ServiceStatus running{ServiceRunning, 0, 0};
const ServiceStatus stopped{ServiceStopped, 0, 0};

} // namespace

void TestCwinsrvc::init()
{
    m_manager = std::make_unique<ScriptedServiceManager>();
    m_clock = std::make_unique<ManualServiceClock>();
}

void TestCwinsrvc::cleanup()
{
    m_clock.reset();
    // Once both are destroyed, the instances fall back to the system manager and clock, as the
    // next test shows.
    m_manager.reset();
}

void TestCwinsrvc::systemManagerWithoutADouble()
{
    // While the scripted manager exists it is the instance; after its reset the systemd manager
    // takes over.
    QCOMPARE(&ServiceManager::instance(), m_manager.get());
    m_manager.reset();
    QVERIFY(dynamic_cast<SystemdServiceManager *>(&ServiceManager::instance()));
    QVERIFY(&ServiceClock::instance() == m_clock.get());
    m_clock.reset();
    QVERIFY(dynamic_cast<ManualServiceClock *>(&ServiceClock::instance()) == nullptr);
}

void TestCwinsrvc::unreachableServiceHasStatusZero_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("queryFails");
    QTest::newRow("no such service") << QString() << QStringLiteral("NoSuchSvc") << false;
    QTest::newRow("query fails") << QString() << snort << true;
    // Only the local machine, given as an empty name, is reached; any other machine name reads as
    // status 0.
    QTest::newRow("other machine") << QStringLiteral("far") << snort << false;
}

void TestCwinsrvc::unreachableServiceHasStatusZero()
{
    QFETCH(QString, machine);
    QFETCH(QString, name);
    QFETCH(bool, queryFails);
    m_manager->addService(snort, ServiceRunning);
    // Queries fail from the first one on, so even a running service gives status 0.
    if (queryFails)
        m_manager->failQueriesFrom(snort, 0);
    QCOMPARE(servicestatus(machine, name), 0);
    QVERIFY(!servicerunning(machine, name));
}

void TestCwinsrvc::statusIsTheCurrentState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("running");
    QTest::newRow("stopped") << int(ServiceStopped) << false;
    QTest::newRow("start pending") << int(ServiceStartPending) << false;
    QTest::newRow("stop pending") << int(ServiceStopPending) << false;
    QTest::newRow("running") << int(ServiceRunning) << true;
}

void TestCwinsrvc::statusIsTheCurrentState()
{
    QFETCH(int, state);
    QFETCH(bool, running);
    m_manager->addService(snort, state);
    // Service names compare without regard to case.
    QCOMPARE(servicestatus(QString(), QStringLiteral("snortsvc")), state);
    // Only ServiceRunning counts as running; neither pending state does.
    QCOMPARE(servicerunning(QString(), snort), running);
}

void TestCwinsrvc::startWaitsForTheRunningState_data()
{
    // Each script entry answers one query in turn; sleeps lists the wait hints the start must
    // sleep, one per pending answer.
    QTest::addColumn<QList<ServiceStatus>>("script");
    QTest::addColumn<QList<int>>("sleeps");
    QTest::newRow("runs at once") << QList<ServiceStatus>{running} << QList<int>{};
    QTest::newRow("check points rise")
        << QList<ServiceStatus>{pending(1, 100), pending(2, 300), pending(3, 200), running}
        << QList<int>{100, 300, 200};
    // A check point that stays the same does not end the wait; only a drop does.
    QTest::newRow("check point stays")
        << QList<ServiceStatus>{pending(5, 1000), pending(5, 1000), running}
        << QList<int>{1000, 1000};
    // 4000 + 4000 + 1999 = 9999 ms, still short of ten seconds after the third sleep, so the start
    // queries once more and sees running.
    QTest::newRow("just inside the abort clock")
        << QList<ServiceStatus>{pending(1, 4000), pending(2, 4000), pending(3, 1999), running}
        << QList<int>{4000, 4000, 1999};
}

void TestCwinsrvc::startWaitsForTheRunningState()
{
    QFETCH(QList<ServiceStatus>, script);
    QFETCH(QList<int>, sleeps);
    m_manager->addService(snort);
    m_manager->setStartScript(snort, ScriptedServiceManager::steps(script));
    QVERIFY(servicestart(QString(), snort));
    QCOMPARE(m_clock->sleeps(), sleeps);
    // Each sleep is followed by exactly one round of event serving.
    QCOMPARE(m_clock->eventRounds(), sleeps.size());
    QCOMPARE(m_manager->calls().first(), QStringLiteral("start SnortSvc"));
    // One query per script entry: the start stops querying once it sees running.
    QCOMPARE(m_manager->calls().count(QStringLiteral("query SnortSvc")), script.size());
}

void TestCwinsrvc::startThatNeverRunsIsGivenUpAfterTenSeconds_data()
{
    QTest::addColumn<quint32>("waitHint");
    QTest::addColumn<qint64>("givenUpAt");
    QTest::newRow("hint 1000") << quint32(1000) << qint64(10000);
    // The time limit is checked only after a sleep and a query. With hint 3000 the waits end at
    // 3000, 6000 and 9000, all under ten seconds, so a fourth sleep runs to 12000 before the start
    // gives up. With hint 1000 or 250 the start ends at exactly 10000.
    QTest::newRow("hint 3000: ten seconds plus the last hint") << quint32(3000) << qint64(12000);
    QTest::newRow("hint 250") << quint32(250) << qint64(10000);
}

void TestCwinsrvc::startThatNeverRunsIsGivenUpAfterTenSeconds()
{
    QFETCH(quint32, waitHint);
    QFETCH(qint64, givenUpAt);
    m_manager->addService(snort);
    m_manager->setStartScript(snort,
                              ScriptedServiceManager::neverSettles(ServiceStartPending, waitHint));
    QVERIFY(!servicestart(QString(), snort));
    QCOMPARE(m_clock->elapsed(), givenUpAt);
    // Giving up does not stop the service; it stays start pending.
    QCOMPARE(servicestatus(QString(), snort), int(ServiceStartPending));
}

void TestCwinsrvc::startEndsWhenTheCheckPointGoesDown()
{
    m_manager->addService(snort);
    // The check point falls from 4 to 2 on the third query, which ends the start at once without a
    // third sleep.
    m_manager->setStartScript(
        snort, ScriptedServiceManager::steps({pending(3, 500), pending(4, 500), pending(2, 500)}));
    QVERIFY(!servicestart(QString(), snort));
    QCOMPARE(m_clock->sleeps(), (QList<int>{500, 500}));
    QCOMPARE(m_manager->calls().count(QStringLiteral("query SnortSvc")), 3);
}

void TestCwinsrvc::startEndsWhenAQueryFails_data()
{
    QTest::addColumn<QList<ServiceStatus>>("script");
    QTest::addColumn<int>("failFrom");
    QTest::addColumn<bool>("started");
    // A failing first query ends the start as failed, even though the script would answer running.
    QTest::newRow("first query") << QList<ServiceStatus>{running} << 0 << false;
    // failFrom counts queries from 0. Here queries 0 and 1 succeed and each leads to a sleep, then
    // query 2 fails, giving three queries and two sleeps.
    QTest::newRow("while pending") << QList<ServiceStatus>{pending(1, 100)} << 2 << false;
}

void TestCwinsrvc::startEndsWhenAQueryFails()
{
    QFETCH(QList<ServiceStatus>, script);
    QFETCH(int, failFrom);
    QFETCH(bool, started);
    m_manager->addService(snort);
    m_manager->setStartScript(snort, ScriptedServiceManager::steps(script));
    m_manager->failQueriesFrom(snort, failFrom);
    QCOMPARE(servicestart(QString(), snort), started);
    QCOMPARE(m_manager->calls().count(QStringLiteral("query SnortSvc")), failFrom + 1);
    QCOMPARE(m_clock->sleeps().size(), failFrom);
}

void TestCwinsrvc::refusedStartDoesNotWait_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("state");
    QTest::newRow("refused") << snort << true << int(ServiceStopped);
    QTest::newRow("no such service") << QStringLiteral("NoSuchSvc") << false << int(ServiceStopped);
    // A service that is already running also makes the start fail; in every row only the start
    // call is logged, with no query or sleep.
    QTest::newRow("already running") << snort << false << int(ServiceRunning);
}

void TestCwinsrvc::refusedStartDoesNotWait()
{
    QFETCH(QString, name);
    QFETCH(bool, refuse);
    QFETCH(int, state);
    m_manager->addService(snort, state);
    m_manager->setRefuseStart(refuse);
    QVERIFY(!servicestart(QString(), name));
    QCOMPARE(m_manager->calls(), QStringList{QStringLiteral("start ") + name});
    QVERIFY(m_clock->sleeps().isEmpty());
}

void TestCwinsrvc::startServesEventsWhileWaiting()
{
    // The real clock: a timer of the console fires while the start waits.
    m_clock.reset();
    m_manager->addService(snort);
    m_manager->setStartScript(snort, ScriptedServiceManager::steps({pending(1, 20), pending(2, 20),
                                                                    pending(3, 20), running}));
    bool fired = false;
    // A zero-delay timer fires only when events are processed, so fired shows that the start
    // served events while it waited.
    QTimer::singleShot(0, this, [&fired] { fired = true; });
    QVERIFY(servicestart(QString(), snort));
    QVERIFY(fired);
}

void TestCwinsrvc::nestedStartHasItsOwnAbortClock()
{
    // A second start begun from the events served by the first (a timer of the console) waits
    // its own ten seconds, and the first does not wait ten seconds more after it.
    const QString other = QStringLiteral("OtherSvc");
    m_manager->addService(snort);
    m_manager->addService(other);
    m_manager->setStartScript(snort,
                              ScriptedServiceManager::neverSettles(ServiceStartPending, 1000));
    m_manager->setStartScript(other,
                              ScriptedServiceManager::neverSettles(ServiceStartPending, 1000));
    bool nestedStarted = false;
    qint64 nestedEnded = 0;
    // Called on each event round of the outer start; the first round at 3000 ms or later begins
    // the nested start, once.
    m_clock->setOnEvents([&] {
        if (nestedStarted || m_clock->elapsed() < 3000)
            return;
        nestedStarted = true;
        QVERIFY(!servicestart(QString(), other));
        nestedEnded = m_clock->elapsed();
    });
    QVERIFY(!servicestart(QString(), snort));
    // The nested start begins at 3000 and gives up at 13000, its own ten seconds. The outer start,
    // whose limit passed at 10000, gives up as soon as the nested one returns instead of waiting
    // another ten seconds.
    QCOMPARE(nestedEnded, qint64(13000));
    QCOMPARE(m_clock->elapsed(), qint64(13000));
}

void TestCwinsrvc::stopWaitsForTheStoppedState()
{
    m_manager->addService(snort, ServiceRunning);
    m_manager->setStopScript(
        snort, ScriptedServiceManager::steps({pending(1, 200, ServiceStopPending),
                                              pending(2, 200, ServiceStopPending), stopped}));
    // Stop waits the same way as start, sleeping each wait hint until it sees ServiceStopped.
    QVERIFY(servicestop(QString(), snort));
    QCOMPARE(m_clock->sleeps(), (QList<int>{200, 200}));
    QCOMPARE(servicestatus(QString(), snort), int(ServiceStopped));
}

void TestCwinsrvc::stopEndsWhenTheCheckPointGoesDown()
{
    m_manager->addService(snort, ServiceRunning);
    m_manager->setStopScript(
        snort, ScriptedServiceManager::steps({pending(7, 100, ServiceStopPending),
                                              pending(6, 100, ServiceStopPending), stopped}));
    QVERIFY(!servicestop(QString(), snort));
    // The check point drops from 7 to 6 on the second query, so the stop fails after one sleep
    // even though the script would reach stopped.
    QCOMPARE(m_clock->sleeps(), QList<int>{100});
}

void TestCwinsrvc::stopEndsWhenAQueryFails()
{
    m_manager->addService(snort, ServiceRunning);
    m_manager->setStopScript(
        snort, ScriptedServiceManager::steps({pending(1, 100, ServiceStopPending), stopped}));
    // The second query fails, so after one sleep the stop fails instead of seeing stopped.
    m_manager->failQueriesFrom(snort, 1);
    QVERIFY(!servicestop(QString(), snort));
    QCOMPARE(m_clock->sleeps(), QList<int>{100});
}

void TestCwinsrvc::refusedStopFails()
{
    m_manager->addService(snort, ServiceRunning);
    m_manager->setRefuseStop(true);
    QVERIFY(!servicestop(QString(), snort));
    QCOMPARE(m_manager->calls(), QStringList{QStringLiteral("stop SnortSvc")});
    QVERIFY(!servicestop(QString(), QStringLiteral("NoSuchSvc")));
}

void TestCwinsrvc::stopServesNoEvents()
{
    m_manager->addService(snort, ServiceRunning);
    m_manager->setStopScript(
        snort, ScriptedServiceManager::steps({pending(1, 100, ServiceStopPending),
                                              pending(2, 100, ServiceStopPending), stopped}));
    QVERIFY(servicestop(QString(), snort));
    // Unlike start, stop sleeps without serving events.
    QCOMPARE(m_clock->eventRounds(), 0);
}

void TestCwinsrvc::autostartChangesOnlyAnExistingService()
{
    m_manager->addService(snort);
    QVERIFY(!serviceautostart(QString(), QStringLiteral("NoSuchSvc")));
    // A remote machine or an unknown name fails and leaves the service's autostart unset.
    QVERIFY(!serviceautostart(QStringLiteral("far"), snort));
    QVERIFY(!m_manager->autoStart(snort));
    QVERIFY(serviceautostart(QString(), snort));
    QVERIFY(m_manager->autoStart(snort));
}

void TestCwinsrvc::installAndUninstallReachTheManager()
{
    ServiceDefinition definition;
    definition.name = snort;
    definition.program = QStringLiteral("/opt/snort/bin/snort");
    definition.arguments = QStringList{QStringLiteral("-c"), QStringLiteral("/etc/snort.conf")};
    // Installing stores the whole definition, and the new service then reads as stopped.
    QCOMPARE(serviceinstall(QString(), definition).outcome, ServiceCommandResult::Done);
    QCOMPARE(m_manager->definition(snort), definition);
    QCOMPARE(servicestatus(QString(), snort), int(ServiceStopped));
    QCOMPARE(serviceuninstall(QString(), snort).outcome, ServiceCommandResult::Done);
    QCOMPARE(servicestatus(QString(), snort), 0);
    // A second uninstall reports NotInstalled rather than Done.
    QCOMPARE(serviceuninstall(QString(), snort).outcome, ServiceCommandResult::NotInstalled);
    // Each servicestatus call appears as one query in the log; install and uninstall add no query
    // of their own.
    QCOMPARE(m_manager->calls(),
             (QStringList{QStringLiteral("install SnortSvc"), QStringLiteral("query SnortSvc"),
                          QStringLiteral("uninstall SnortSvc"), QStringLiteral("query SnortSvc"),
                          QStringLiteral("uninstall SnortSvc")}));
}

void TestCwinsrvc::abortClockTicksOnceTheIntervalHasPassed()
{
    AbortClock abortClock(*m_clock);
    // One millisecond short of the interval the clock has not ticked; from the interval on it
    // stays ticked.
    m_clock->advance(AbortClock::Interval - 1);
    QVERIFY(!abortClock.ticked());
    m_clock->advance(1);
    QVERIFY(abortClock.ticked());
    m_clock->advance(100000);
    QVERIFY(abortClock.ticked());
    // The second argument replaces the interval, and this clock measures from its own
    // construction, after the earlier advances.
    const AbortClock shortClock(*m_clock, 50);
    QVERIFY(!shortClock.ticked());
    m_clock->advance(50);
    QVERIFY(shortClock.ticked());
}

QTEST_GUILESS_MAIN(TestCwinsrvc)
#include "tst_cwinsrvc.moc"
