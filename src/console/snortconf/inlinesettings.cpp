/*
 * Maps a checksum mode to the word written after "config checksum_mode: ".
 */
#include "console/snortconf/inlinesettings.h"

namespace qv {

QString checksummodetext(TChecksumMode mode)
{
    switch (mode) {
    case TChecksumMode::noip:
        return QStringLiteral("noip");
    case TChecksumMode::notcp:
        return QStringLiteral("notcp");
    case TChecksumMode::noudp:
        return QStringLiteral("noudp");
    case TChecksumMode::noicmp:
        return QStringLiteral("noicmp");
    case TChecksumMode::none:
        return QStringLiteral("none");
    case TChecksumMode::all:
        // Breaking instead of returning means any value that no case names also gives "all".
        break;
    }
    return QStringLiteral("all");
}

} // namespace qv
