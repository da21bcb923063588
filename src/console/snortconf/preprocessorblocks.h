#pragma once

#include "console/snortconf/configlines.h"
#include "console/snortconf/snortconfig.h"

#include <QStringList>

namespace qv {

// The preprocessors section: one block per enabled preprocessor in the fixed order (explanatory
// comments, the preprocessor line(s), a blank line), then the unsupported lines and a blank line.
void writepreprocessors(const TSnortConfig &config, TConfigLines &lines);

// The lines of one preprocessor without the explanatory comments; none when it is off.
QStringList preprocessorlines(const TSnortConfig &config, TPreprocessor preprocessor);

} // namespace qv
