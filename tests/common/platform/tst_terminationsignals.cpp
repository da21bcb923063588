/*
 * Checks that raising SIGTERM or SIGINT makes TerminationSignals emit received with that signal
 * number, delivered later through the event loop rather than inside the handler. It also checks
 * that several raised signals each arrive once and in order, and that only one instance can be
 * active until it is destroyed.
 */
#include "common/platform/terminationsignals.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <memory>

using namespace qv;

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalArrivesInTheEventLoop_data();
    void signalArrivesInTheEventLoop();
    void severalSignalsEachArrive();
    void oneInstanceAtATime();
};

void TestTerminationSignals::signalArrivesInTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestTerminationSignals::signalArrivesInTheEventLoop()
{
    QFETCH(int, signalNumber);
    TerminationSignals signals_;
    QVERIFY2(signals_.isActive(), qPrintable(signals_.errorString()));
    QSignalSpy received(&signals_, &TerminationSignals::received);
    // std::raise returns 0 when the signal was raised.
    QCOMPARE(std::raise(signalNumber), 0);
    // Nothing is emitted inside the handler; it arrives through the event loop.
    QCOMPARE(received.count(), 0);
    // QTRY_COMPARE runs the event loop until the queued emission arrives or the wait times out.
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toInt(), signalNumber);
}

void TestTerminationSignals::severalSignalsEachArrive()
{
    TerminationSignals signals_;
    QSignalSpy received(&signals_, &TerminationSignals::received);
    std::raise(SIGTERM);
    std::raise(SIGINT);
    std::raise(SIGTERM);
    QTRY_COMPARE(received.count(), 3);
    // The middle emission carries SIGINT, so the three signals arrive in the order they were
    // raised.
    QCOMPARE(received.at(1).first().toInt(), int(SIGINT));
}

void TestTerminationSignals::oneInstanceAtATime()
{
    auto first = std::make_unique<TerminationSignals>();
    QVERIFY(first->isActive());
    TerminationSignals second;
    // While the first instance lives, the second stays inactive and gives a non-empty reason.
    QVERIFY(!second.isActive());
    QVERIFY(!second.errorString().isEmpty());
    // Destroying the first instance frees the slot, so the third one becomes active.
    first.reset();
    TerminationSignals third;
    QVERIFY(third.isActive());
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
