#pragma once

#include "console/base/consolesettings.h"
#include "console/snortconf/inlinesettings.h"

#include <optional>

namespace qv {

// The stored Checksummode (1 "All packets" .. 6 "None") as a mode; none for any other number.
std::optional<TChecksumMode> checksumModeOf(qint32 Checksummode);

// The parameters-page values that the configuration file also carries in inline configuration
// mode, as the configuration writer and reader see them.
TInlineSettings inlineSettingsOf(const TConsoleSettings &settings);

// The values that the reader may change in inline mode and that no later step of a settings
// load sets again: the home network and the interface.
void takeReadInlineSettings(const TInlineSettings &read, TConsoleSettings &settings);

} // namespace qv
