#pragma once

#include <QString>

namespace qv {

// The base folders of the XDG base directory rules; a relative value in the environment is
// ignored, as the rules say. No trailing "/".
QString xdgConfigHome(); // $XDG_CONFIG_HOME, else ~/.config
QString xdgDataHome();   // $XDG_DATA_HOME, else ~/.local/share
QString runtimeFolder(); // $XDG_RUNTIME_DIR, else Qt's runtime location

} // namespace qv
