#pragma once

#include "console/alerts/alarmsound.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace qv {

// The alarm raised by a detected alert; it lasts until resetalarm. While it runs the tray icon
// cycles and, by sound type, a WAV file loops (1) or the beep sounds every tick (2).
class Alarm : public QObject
{
    Q_OBJECT

public:
    static constexpr int IntervalMs = 100;
    static constexpr int LastRunningFrame = 7;

    enum Soundtype
    {
        NoSound = 0,
        WavSound = 1,
        BeepSound = 2
    };

    // The tray icon and the rest of the console, as the alarm sees them.
    struct Tray
    {
        std::function<void()> makeViewAlertsDefault;
        std::function<void(bool on)> setCycling;
        std::function<int()> frame;
        std::function<void(int frame)> setFrame;
        // The icon after a reset: running frame 0, or the stopped image.
        std::function<void(bool snortRunning)> showResting;
        std::function<bool()> snortrunning;
    };

    explicit Alarm(AlarmSound &sound, QObject *parent = nullptr);

    Tray &tray() { return m_tray; }
    void setSound(int soundtype, const QString &wavFile);

    // Starts the alarm unless it runs already.
    void start();
    bool running() const { return m_alarmtimer.isActive(); }
    // The alarm timer's tick.
    void alarmstart();
    void resetalarm();

    bool alarmstarted() const { return m_alarmstarted; }
    bool soundplaying() const { return m_soundplaying; }

signals:
    void started();
    // After a reset; detection forgets its last event count on it.
    void reset();

private:
    AlarmSound &m_sound;
    Tray m_tray;
    QTimer m_alarmtimer;
    int m_soundtype = NoSound;
    QString m_wavFile;
    bool m_alarmstarted = false;
    bool m_soundplaying = false;
};

} // namespace qv
