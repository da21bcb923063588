#pragma once

#include "console/ruletools/ruleoptions.h"

#include <QString>

namespace qv {

// Applies an option list (the options of a rule without its msg) to an option set that has just
// been cleared. Options the fields cannot hold exactly - unknown ones, a second flow, a byte_test
// between two contents - are kept as written, in the place that keeps what the rule detects.
void parseoptions(const QString &text, TRuleOptions &options);

// The option list of an option set, without msg; empty when no option is set. Known options come
// in their fixed order; kept options follow their content row, or stand before the content rows
// (detection options met before the first content) or after the known options (the rest).
QString buildoptions(const TRuleOptions &options);

} // namespace qv
