/*
 * Checks MultimediaAlarmSound against a real QSoundEffect. A valid WAV written to a temporary file
 * must become the effect's source with an infinite loop count, load to Ready and stop on request.
 * A missing file must end in the Error status without playing.
 */
#include "console/alerts/ui/multimedia/multimediaalarmsound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

// A tenth of a second of silence as 8 kHz, 8-bit mono PCM.
QByteArray shortWav()
{
    // Value 0x80 is the midpoint of unsigned 8-bit PCM; 800 samples at 8000 per second make 0.1 s.
    const QByteArray samples(800, char(0x80));
    QByteArray wav;
    // Converts its own copy of the value to little-endian and appends those bytes, so the header
    // comes out right on any host.
    auto add32 = [&wav](quint32 value) {
        wav.append(reinterpret_cast<const char *>(&(value = qToLittleEndian(value))), 4);
    };
    auto add16 = [&wav](quint16 value) {
        wav.append(reinterpret_cast<const char *>(&(value = qToLittleEndian(value))), 2);
    };
    wav.append("RIFF");
    // The RIFF size counts everything after this field, the 36 header bytes that follow plus the
    // samples: 836 for an 844-byte file.
    add32(quint32(36 + samples.size()));
    wav.append("WAVEfmt ");
    // Format chunk: 16 bytes, PCM format 1, one channel, 8000 Hz, byte rate 8000 (rate × 1 channel
    // × 1 byte), block align 1, 8 bits per sample.
    add32(16);
    add16(1);
    add16(1);
    add32(8000);
    add32(8000);
    add16(1);
    add16(8);
    wav.append("data");
    add32(quint32(samples.size()));
    wav.append(samples);
    return wav;
}

} // namespace

class TestMultimediaAlarmSound : public QObject
{
    Q_OBJECT

private slots:
    void wavLoopsUntilStopped();
};

void TestMultimediaAlarmSound::wavLoopsUntilStopped()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"alarm.wav"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(shortWav());
    file.close();

    MultimediaAlarmSound sound;
    sound.playLooping(file.fileName());
    QCOMPARE(sound.effect().source(), QUrl::fromLocalFile(file.fileName()));
    QCOMPARE(sound.effect().loopCount(), int(QSoundEffect::Infinite));
    // Loading is asynchronous, so the status is polled until Ready.
    QTRY_COMPARE(sound.effect().status(), QSoundEffect::Ready);
    sound.stop();
    QVERIFY(!sound.effect().isPlaying());

    // A missing file plays nothing and is no error of the alarm.
    sound.playLooping(dir.filePath(u"missing.wav"_s));
    QTRY_COMPARE(sound.effect().status(), QSoundEffect::Error);
    QVERIFY(!sound.effect().isPlaying());
    // stop is still called after the failed load.
    sound.stop();
}

QTEST_MAIN(TestMultimediaAlarmSound)
#include "tst_multimediaalarmsound.moc"
