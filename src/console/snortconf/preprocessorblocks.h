#pragma once

#include "console/snortconf/configlines.h"
#include "console/snortconf/snortconfig.h"

namespace qv {

// The preprocessors section: one block per enabled preprocessor in the fixed order (explanatory
// comments, the preprocessor line(s), a blank line), then the unsupported lines and a blank line.
void writepreprocessors(const TSnortConfig &config, TConfigLines &lines);

} // namespace qv
