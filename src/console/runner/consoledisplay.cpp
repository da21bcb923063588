/*
 * Chooses the console window mode: hidden without Noprocess, otherwise shown, minimised without
 * focus when Minimizeconsole is set.
 */
#include "consoledisplay.h"

namespace qv {

ConsoleDisplay consoleDisplayFor(const TConsoleSettings &settings)
{
    if (!settings.Noprocess)
        return ConsoleDisplay::Hidden;
    return settings.Minimizeconsole ? ConsoleDisplay::ShownMinimizedNoActivate
                                    : ConsoleDisplay::Shown;
}

} // namespace qv
