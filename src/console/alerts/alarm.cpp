/*
 * Drives the alarm. start arms a 100 ms timer and makes the tray cycle, each tick runs alarmstart,
 * and resetalarm stops everything and puts the tray's resting icon back. Each Tray callback may be
 * unset and is tested before use.
 */
#include "console/alerts/alarm.h"

namespace qv {

Alarm::Alarm(AlarmSound &sound, QObject *parent) : QObject(parent), m_sound(sound)
{
    m_alarmtimer.setObjectName(QStringLiteral("alarmtimer"));
    m_alarmtimer.setInterval(IntervalMs);
    connect(&m_alarmtimer, &QTimer::timeout, this, &Alarm::alarmstart);
}

void Alarm::setSound(int soundtype, const QString &wavFile)
{
    m_soundtype = soundtype;
    m_wavFile = wavFile;
}

void Alarm::start()
{
    if (running())
        return;
    if (m_tray.makeViewAlertsDefault)
        m_tray.makeViewAlertsDefault();
    if (m_tray.setCycling)
        m_tray.setCycling(true);
    m_alarmtimer.start();
    emit started();
}

void Alarm::alarmstart()
{
    // The WAV loop starts only on the first tick, since m_alarmstarted stays true until a reset.
    // An empty file name still marks the sound as playing, so the reset calls stop.
    if (m_soundtype == WavSound && !m_alarmstarted) {
        if (!m_wavFile.isEmpty())
            m_sound.playLooping(m_wavFile);
        m_soundplaying = true;
    }
    // After the last running frame the icon returns to frame 0.
    if (m_tray.frame && m_tray.setFrame && m_tray.frame() == LastRunningFrame)
        m_tray.setFrame(0);
    m_alarmstarted = true;
    if (m_soundtype == BeepSound)
        m_sound.beep();
}

void Alarm::resetalarm()
{
    emit reset();
    m_alarmtimer.stop();
    if (m_tray.setCycling)
        m_tray.setCycling(false);
    // A loop started before an apply changed the sound type is stopped all the same.
    if (m_soundplaying) {
        m_sound.stop();
        m_soundplaying = false;
    }
    m_alarmstarted = false;
    if (m_tray.showResting)
        m_tray.showResting(m_tray.snortrunning && m_tray.snortrunning());
}

} // namespace qv
