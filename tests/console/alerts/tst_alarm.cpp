/*
 * Tests Alarm against a RecordingSound and tray callbacks that log into the test's own fields.
 * start raises the alarm, each alarmstart call acts as one timer tick, and resetalarm ends it. The
 * recorded sound calls and tray log show what happens for each sound type, for repeated alerts,
 * for the icon frame on a tick, and for the resting icon on reset.
 */
#include "console/alerts/alarm.h"
#include "support/recordingsound.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

using test::RecordingSound;

class TestAlarm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void soundTypes_data();
    void soundTypes();
    void secondAlertChangesNothing();
    void resetShowsRestingIcon_data();
    void resetShowsRestingIcon();
    void lastFrameShowsOneTick();
    void loopStopsAfterSoundTypeChanged();

private:
    // Records each sound action as text, such as "play /a.wav", "beep" or "stop".
    RecordingSound m_sound;
    std::unique_ptr<Alarm> m_alarm;
    // Tray actions logged in the order the alarm calls them.
    QStringList m_tray;
    // Icon frame that the alarm reads and writes through the tray callbacks.
    int m_frame = 0;
    bool m_snortrunning = false;
};

// Runs before each test function, so every test starts with an empty log and a new Alarm.
void TestAlarm::init()
{
    m_sound.calls.clear();
    m_tray.clear();
    m_frame = 0;
    m_alarm = std::make_unique<Alarm>(m_sound);
    auto &tray = m_alarm->tray();
    tray.makeViewAlertsDefault = [this] { m_tray << u"view alerts default"_s; };
    tray.setCycling = [this](bool on) { m_tray << (on ? u"cycle"_s : u"still"_s); };
    tray.frame = [this] { return m_frame; };
    tray.setFrame = [this](int frame) { m_frame = frame; };
    tray.showResting = [this](bool running) { m_tray << (running ? u"running"_s : u"stopped"_s); };
    tray.snortrunning = [this] { return m_snortrunning; };
}

void TestAlarm::soundTypes_data()
{
    QTest::addColumn<int>("soundtype");
    QTest::addColumn<QString>("wav");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("no sound") << 0 << u"/a.wav"_s << QStringList{};
    // The wav file is played once on the first tick, not on every tick, and stopped on reset.
    QTest::newRow("wav loops once started, stops on reset")
        << 1 << u"/a.wav"_s << QStringList{u"play /a.wav"_s, u"stop"_s};
    QTest::newRow("wav without a file plays nothing, still stops")
        << 1 << QString() << QStringList{u"stop"_s};
    // Beep mode sounds on each of the three ticks, and reset issues no stop.
    QTest::newRow("beep every tick")
        << 2 << QString() << QStringList{u"beep"_s, u"beep"_s, u"beep"_s};
}

void TestAlarm::soundTypes()
{
    QFETCH(int, soundtype);
    QFETCH(QString, wav);
    QFETCH(QStringList, calls);
    m_alarm->setSound(soundtype, wav);
    m_alarm->start();
    QVERIFY(m_alarm->running());
    for (int tick = 0; tick < 3; ++tick)
        m_alarm->alarmstart();
    m_alarm->resetalarm();
    QVERIFY(!m_alarm->running());
    QCOMPARE(m_sound.calls, calls);
    // Reset clears both the started and the playing state.
    QVERIFY(!m_alarm->alarmstarted());
    QVERIFY(!m_alarm->soundplaying());
}

void TestAlarm::secondAlertChangesNothing()
{
    QSignalSpy started(m_alarm.get(), &Alarm::started);
    m_alarm->setSound(Alarm::WavSound, u"/a.wav"_s);
    m_alarm->start();
    m_alarm->alarmstart();
    m_alarm->start();
    m_alarm->alarmstart();
    // A second start while running emits no new started signal, plays nothing again and adds
    // nothing to the tray log.
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_sound.calls, QStringList{u"play /a.wav"_s});
    QCOMPARE(m_tray, (QStringList{u"view alerts default"_s, u"cycle"_s}));
}

void TestAlarm::resetShowsRestingIcon_data()
{
    QTest::addColumn<bool>("snortrunning");
    QTest::addColumn<QString>("icon");
    QTest::newRow("snort runs") << true << u"running"_s;
    QTest::newRow("snort stopped") << false << u"stopped"_s;
}

void TestAlarm::resetShowsRestingIcon()
{
    QFETCH(bool, snortrunning);
    QFETCH(QString, icon);
    m_snortrunning = snortrunning;
    QSignalSpy reset(m_alarm.get(), &Alarm::reset);
    m_alarm->start();
    m_alarm->resetalarm();
    QCOMPARE(reset.count(), 1);
    // Reset stops cycling, then shows the running or stopped icon according to snortrunning.
    QCOMPARE(m_tray, (QStringList{u"view alerts default"_s, u"cycle"_s, u"still"_s, icon}));
}

void TestAlarm::lastFrameShowsOneTick()
{
    m_alarm->start();
    m_frame = Alarm::LastRunningFrame;
    m_alarm->alarmstart();
    // A tick at LastRunningFrame wraps the frame back to 0.
    QCOMPARE(m_frame, 0);
    m_frame = 3;
    m_alarm->alarmstart();
    // A tick at any other frame, such as 3, leaves the frame as it is.
    QCOMPARE(m_frame, 3);
}

void TestAlarm::loopStopsAfterSoundTypeChanged()
{
    m_alarm->setSound(Alarm::WavSound, u"/a.wav"_s);
    m_alarm->start();
    m_alarm->alarmstart();
    // An apply during the alarm chose another sound type.
    m_alarm->setSound(Alarm::NoSound, QString());
    m_alarm->resetalarm();
    // The stop is still issued, even though the sound type is now NoSound.
    QCOMPARE(m_sound.calls, (QStringList{u"play /a.wav"_s, u"stop"_s}));
}

QTEST_GUILESS_MAIN(TestAlarm)
#include "tst_alarm.moc"
