#pragma once

#include <QString>

namespace qv {

// The alarm's audio: a WAV file played in a loop until stopped, and a short system beep.
class AlarmSound
{
public:
    virtual ~AlarmSound() = default;
    virtual void playLooping(const QString &wavFile) = 0;
    virtual void stop() = 0;
    virtual void beep() = 0;
};

} // namespace qv
