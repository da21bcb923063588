#pragma once

#include "console/alerts/alarmsound.h"

#include <functional>
#include <memory>

namespace qv {

// The program that shows the console chooses its audio output (the console: Qt Multimedia).
// Without a choice the alarm is silent apart from the system beep, which is what tests and
// machines without an audio output get.
void setalarmsoundfactory(std::function<std::unique_ptr<AlarmSound>()> factory);
std::unique_ptr<AlarmSound> makealarmsound();

} // namespace qv
