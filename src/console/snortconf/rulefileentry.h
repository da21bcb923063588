#pragma once

#include <QString>

namespace qv {

// One row of the rule-file list: "include " + path when enabled, "#include " + path when not.
struct TRuleFileEntry
{
    QString path; // as written after "include ", possibly starting with a variable ("$RULE_PATH/")
    bool enabled = true;
};

} // namespace qv
