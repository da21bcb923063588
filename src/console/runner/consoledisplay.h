#pragma once

#include "console/base/consolesettings.h"

namespace qv {

// How the console window of a started Snort is shown.
enum class ConsoleDisplay
{
    Hidden,
    Shown,
    // Shown minimised, without taking the focus.
    ShownMinimizedNoActivate
};

// "Show Snort console" (`Noprocess`) off: hidden; on: shown, minimised without focus when
// "Minimized Snort window" (`Minimizeconsole`) is on too.
ConsoleDisplay consoleDisplayFor(const TConsoleSettings &settings);

} // namespace qv
