#pragma once

#include <QString>

namespace qv {

// The keyword a variable is defined with. Snort 2.8 and later type addresses (ipvar) and ports
// (portvar); "var" serves every release.
enum class TVarKeyword
{
    var,
    ipvar,
    portvar,
};

// The keyword as written in the file.
QString varkeywordtext(TVarKeyword keyword);

// One variable line of the configuration: keyword + " " + name + " " + value.
struct TNetVariable
{
    QString name;  // as written after the keyword, e.g. "HOME_NET"; neither unique nor validated
    QString value; // "10.1.1.0/24", "$HOME_NET", "[a,b]" or "any"; read values stay unchanged
    TVarKeyword keyword = TVarKeyword::var; // new variables are plain "var" lines

    // The line the writer gives this variable.
    QString line() const { return varkeywordtext(keyword) + u' ' + name + u' ' + value; }
};

} // namespace qv
