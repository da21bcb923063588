#pragma once

#include "console/snortconf/configlines.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/snortconfig.h"

#include <QString>

namespace qv {

// Appends the "config" line of one option code ("-a", "-k", "min_ttl", "disable_ipopt_alerts",
// ...) to the lines. The version the code needs is tested here; a code outside its versions, or
// an unknown one, writes nothing.
void writeconfigoption(const QString &code, const TSnortConfig &config,
                       const TInlineSettings &settings, TConfigLines &lines);

// The configuration options section: the 2.x detection options, then in inline configuration
// mode the options of the parameters page, then a blank line.
void writeconfigoptions(const TSnortConfig &config, const TInlineSettings &settings,
                        TConfigLines &lines);

} // namespace qv
