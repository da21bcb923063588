/*
 * Maps a variable keyword to its text; var, and any value no case names, give "var".
 */
#include "console/snortconf/netvariable.h"

namespace qv {

QString varkeywordtext(TVarKeyword keyword)
{
    switch (keyword) {
    case TVarKeyword::ipvar:
        return QStringLiteral("ipvar");
    case TVarKeyword::portvar:
        return QStringLiteral("portvar");
    case TVarKeyword::var:
        break;
    }
    return QStringLiteral("var");
}

} // namespace qv
