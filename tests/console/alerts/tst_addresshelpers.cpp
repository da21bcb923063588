/*
 * Tests the address helpers. numbertoip turns a decimal string into a dotted IPv4 address, and
 * hextoint and hextotext decode hex text. hosttoip and reverselookup do forward and reverse
 * lookups. ResolveList keeps unique addresses in insertion order. resolveall fills in their host
 * names through a ResolvePool, whose workers, lookup and timeLimit bound the concurrency, replace
 * the lookup and cap the total time. The custom lookups count calls and concurrent runs, so the
 * tests can check that each address is looked up once and that a stuck lookup cannot hold up the
 * whole run.
 */
#include "console/alerts/addresshelpers.h"

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

using namespace qv;
using namespace Qt::StringLiterals;

class TestAddressHelpers : public QObject
{
    Q_OBJECT

private slots:
    void numbertoip_data();
    void numbertoip();
    void hextoint_data();
    void hextoint();
    void hextotext_data();
    void hextotext();
    void hosttoip();
    void addresolveKeepsEachAddressOnce();
    void resolveallLooksUpLoopback();
    void eachAddressLookedUpOnceByBoundedWorkers();
    void deadResolverEndsAtTheTimeLimit();
};

void TestAddressHelpers::numbertoip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dotted"); // "-" for an error
    // 3232235777 = 192·2^24 + 168·2^16 + 1·256 + 1, so it maps to 192.168.1.1.
    QTest::newRow("private") << u"3232235777"_s << u"192.168.1.1"_s;
    QTest::newRow("zero") << u"0"_s << u"0.0.0.0"_s;
    QTest::newRow("not a number") << u"abc"_s << u"0.0.0.0"_s;
    QTest::newRow("highest") << u"4294967295"_s << u"255.255.255.255"_s;
    // 4294967295 is the largest 32-bit value, so one more than that is an error.
    QTest::newRow("too large") << u"4294967296"_s << u"-"_s;
    QTest::newRow("negative") << u"-1"_s << u"-"_s;
}

void TestAddressHelpers::numbertoip()
{
    QFETCH(QString, text);
    QFETCH(QString, dotted);
    QCOMPARE(qv::numbertoip(text).value_or(u"-"_s), dotted);
}

void TestAddressHelpers::hextoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint64>("value");
    QTest::newRow("lower case") << u"ff"_s << quint64(255);
    // Text that is not valid hex yields 0 as a whole, not the value of its valid prefix.
    QTest::newRow("not hex") << u"0G"_s << quint64(0);
    QTest::newRow("empty") << QString() << quint64(0);
    // Upper and lower case digits mix freely: 0x1AB is 427.
    QTest::newRow("mixed") << u"1aB"_s << quint64(0x1AB);
}

void TestAddressHelpers::hextoint()
{
    QFETCH(QString, text);
    QFETCH(quint64, value);
    QCOMPARE(qv::hextoint(text), value);
}

void TestAddressHelpers::hextotext_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << u"414243"_s << false << u"ABC"_s;
    // The line feed 0A is not shown as is but becomes the replacement text passed in.
    QTest::newRow("line feed") << u"410A"_s << false << u"A."_s;
    // With an odd number of digits there is no partial decode; the result is empty.
    QTest::newRow("odd length") << u"41424"_s << false << QString();
    QTest::newRow("none") << QString() << false << QString();
    // In HTML mode the replacement is wrapped in a red font tag.
    QTest::newRow("red replacement") << u"410A"_s << true << u"A<font color=\"#FF0000\">.</font>"_s;
    // <script>&" sent by an attacker is shown, never interpreted.
    QTest::newRow("markup escaped")
        << u"3C7363726970743E2622"_s << true << u"&lt;script&gt;&amp;&quot;"_s;
    // Without HTML mode, markup characters pass through unescaped.
    QTest::newRow("markup kept in plain text") << u"3C623E"_s << false << u"<b>"_s;
}

void TestAddressHelpers::hextotext()
{
    QFETCH(QString, hex);
    QFETCH(bool, html);
    QFETCH(QString, text);
    QCOMPARE(qv::hextotext(hex, html, u"."_s), text);
}

void TestAddressHelpers::hosttoip()
{
    QCOMPARE(qv::hosttoip(u"localhost"_s), u"127.0.0.1"_s);
    // A label longer than 63 characters fails in the resolver library: no query leaves the host.
    QCOMPARE(qv::hosttoip(QString(64, u'a') + u".example"_s), QString());
    // An empty host name gives an empty result.
    QCOMPARE(qv::hosttoip(QString()), QString());
}

void TestAddressHelpers::addresolveKeepsEachAddressOnce()
{
    ResolveList list;
    list.addresolve(u"10.0.0.1"_s);
    list.addresolve(u"10.0.0.2"_s);
    // The duplicate and the empty address are ignored, so only two entries remain, in the order
    // first added.
    list.addresolve(u"10.0.0.1"_s);
    list.addresolve(QString());
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.entries().at(0).ipaddress, u"10.0.0.1"_s);
    QCOMPARE(list.entries().at(1).ipaddress, u"10.0.0.2"_s);
    // An address that is not in the list gives an empty host name.
    QCOMPARE(list.findhostname(u"10.0.0.3"_s), QString());
}

void TestAddressHelpers::resolveallLooksUpLoopback()
{
    // Only the loopback address, which the hosts file answers: no query leaves the host.
    ResolveList list;
    list.addresolve(u"127.0.0.1"_s);
    ResolvePool pool;
    pool.timeLimit = std::chrono::milliseconds(10000);
    resolveall(list, pool);
    // The name stored by resolveall equals what reverselookup returns for the same address.
    QCOMPARE(list.findhostname(u"127.0.0.1"_s), qv::reverselookup(u"127.0.0.1"_s));
    QVERIFY(!list.findhostname(u"127.0.0.1"_s).isEmpty());
    // Text that is not an address gives an empty name.
    QCOMPARE(qv::reverselookup(u"not an address"_s), QString());
}

void TestAddressHelpers::eachAddressLookedUpOnceByBoundedWorkers()
{
    ResolveList list;
    // i / 250 gives third octets 0 to 3 and i % 250 gives fourth octets 0 to 249, so 1000 distinct
    // addresses; i = 999 gives 10.1.3.249.
    for (int i = 0; i < 1000; ++i)
        list.addresolve(u"10.1.%1.%2"_s.arg(i / 250).arg(i % 250));
    // Adding the same 1000 again must not add entries, so resolveall still sees 1000.
    for (int i = 0; i < 1000; ++i)
        list.addresolve(u"10.1.%1.%2"_s.arg(i / 250).arg(i % 250));
    auto calls = std::make_shared<std::atomic_int>(0);
    auto running = std::make_shared<std::atomic_int>(0);
    auto most = std::make_shared<std::atomic_int>(0);
    ResolvePool pool;
    pool.workers = 4;
    // The lookup counts its calls and how many run at once, keeping the peak in most.
    pool.lookup = [calls, running, most](const QString &address) {
        const int now = ++*running;
        int seen = most->load();
        // On failure compare_exchange_weak reloads seen, so the loop ends once most is at least
        // now.
        while (now > seen && !most->compare_exchange_weak(seen, now)) {
        }
        ++*calls;
        // The short sleep makes lookups overlap, so the worker bound is actually exercised.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --*running;
        return u"host-"_s + address;
    };
    resolveall(list, pool);
    // Exactly 1000 calls means each distinct address was looked up once.
    QCOMPARE(calls->load(), 1000);
    // No more lookups ran at the same time than the four workers allowed.
    QVERIFY(most->load() <= 4);
    QCOMPARE(list.findhostname(u"10.1.3.249"_s), u"host-10.1.3.249"_s);
}

void TestAddressHelpers::deadResolverEndsAtTheTimeLimit()
{
    ResolveList list;
    list.addresolve(u"10.0.0.1"_s);
    list.addresolve(u"10.0.0.2"_s);
    ResolvePool pool;
    pool.timeLimit = std::chrono::milliseconds(300);
    pool.lookup = [](const QString &address) {
        if (address.endsWith(u".2"_s))
            std::this_thread::sleep_for(std::chrono::seconds(5));
        return u"quick"_s;
    };
    QElapsedTimer clock;
    clock.start();
    resolveall(list, pool);
    // resolveall returns well before the five-second lookup ends, so it does not wait for stuck
    // workers.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(list.findhostname(u"10.0.0.1"_s), u"quick"_s);
    // The address whose lookup did not finish in time keeps an empty name, while the quick one is
    // stored.
    QCOMPARE(list.findhostname(u"10.0.0.2"_s), QString());
}

QTEST_GUILESS_MAIN(TestAddressHelpers)
#include "tst_addresshelpers.moc"
