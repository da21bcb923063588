#include "console/alerts/ui/alarmsoundfactory.h"

#include <QApplication>

namespace qv {

namespace {

// No audio output: a WAV file is not played; the beep is the window system's bell.
class BellOnlySound : public AlarmSound
{
public:
    void playLooping(const QString &) override {}
    void stop() override {}
    void beep() override { QApplication::beep(); }
};

std::function<std::unique_ptr<AlarmSound>()> &alarmSoundFactory()
{
    static std::function<std::unique_ptr<AlarmSound>()> chosen;
    return chosen;
}

} // namespace

void setalarmsoundfactory(std::function<std::unique_ptr<AlarmSound>()> chosen)
{
    alarmSoundFactory() = std::move(chosen);
}

std::unique_ptr<AlarmSound> makealarmsound()
{
    if (alarmSoundFactory())
        return alarmSoundFactory()();
    return std::make_unique<BellOnlySound>();
}

} // namespace qv
