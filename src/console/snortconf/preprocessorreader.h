#pragma once

#include "console/snortconf/preprocessors.h"

#include <QString>
#include <optional>

namespace qv {

class TSnortConfig;

// Applies one "preprocessor" line to the model: known preprocessors are switched on through the
// model's enable operations (with their dependency rules and messages) and take their options
// from the line; lines of other preprocessors are kept verbatim as unsupported lines. The portscan
// host choice and ARP host entries are appended unsorted: the caller sorts those lists once after
// the last line (sorting at every insertion would make reading a long file quadratic).
// Returns the preprocessor the line configures, or none for an unsupported line.
std::optional<TPreprocessor> readpreprocessorline(const QString &line, TSnortConfig &config);

} // namespace qv
