#pragma once

#include "console/alerts/alarmsound.h"

#include <QStringList>

namespace qv::test {

// An alarm sound that records what it was asked to do, one line a call: "play FILE", "stop",
// "beep".
class RecordingSound : public AlarmSound
{
public:
    void playLooping(const QString &wavFile) override
    {
        calls << QStringLiteral("play ") + wavFile;
    }
    void stop() override { calls << QStringLiteral("stop"); }
    void beep() override { calls << QStringLiteral("beep"); }
    QStringList calls;
};

} // namespace qv::test
