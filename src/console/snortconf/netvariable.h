#pragma once

#include <QString>

namespace qv {

// One "var" line of the configuration: "var " + name + " " + value.
struct TNetVariable
{
    QString name;  // as written after "var ", e.g. "HOME_NET"; neither unique nor validated
    QString value; // "10.1.1.0/24", "$HOME_NET", "[a,b]" or "any"; read values stay unchanged
};

} // namespace qv
