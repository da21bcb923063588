#pragma once

#include "console/alerts/alarmsound.h"

#include <QSoundEffect>

namespace qv {

// The alarm's audio through Qt Multimedia: the WAV file loops on the default audio output until
// stop(); the beep is the window system's bell.
class MultimediaAlarmSound : public AlarmSound
{
public:
    void playLooping(const QString &wavFile) override;
    void stop() override;
    void beep() override;

    const QSoundEffect &effect() const { return m_effect; }

private:
    QSoundEffect m_effect;
};

} // namespace qv
