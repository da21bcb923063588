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

std::function<std::unique_ptr<AlarmSound>()> &factory()
{
    static std::function<std::unique_ptr<AlarmSound>()> chosen;
    return chosen;
}

} // namespace

void setalarmsoundfactory(std::function<std::unique_ptr<AlarmSound>()> chosen)
{
    factory() = std::move(chosen);
}

std::unique_ptr<AlarmSound> makealarmsound()
{
    if (factory())
        return factory()();
    return std::make_unique<BellOnlySound>();
}

} // namespace qv
