/*
 * Maps the targeted Snort release to a comparable number, and to and from the text kept in the
 * settings. 1.8 and 1.9 are stored as "19". snort18 therefore reads back as itself, while a stored
 * "18" gives none.
 */
#include "console/snortconf/snortversion.h"

namespace qv {

int snortversionnumber(TSnortVersion version)
{
    switch (version) {
    case TSnortVersion::snort17:
        return 17;
    case TSnortVersion::snort18:
        return 18;
    case TSnortVersion::snort20:
        // The snort20 case breaks out to the shared return, which also answers any value outside
        // the enumeration.
        break;
    }
    return 20;
}

QString snortversionregistrytext(TSnortVersion version)
{
    switch (version) {
    case TSnortVersion::snort17:
        return QStringLiteral("17");
    case TSnortVersion::snort18:
        // 1.8 and 1.9 share one setting, stored under the newer release's number.
        return QStringLiteral("19");
    case TSnortVersion::snort20:
        break;
    }
    return QStringLiteral("20");
}

std::optional<TSnortVersion> snortversionfromregistrytext(const QString &text)
{
    if (text == QLatin1String("17"))
        return TSnortVersion::snort17;
    if (text == QLatin1String("19"))
        return TSnortVersion::snort18;
    if (text == QLatin1String("20"))
        return TSnortVersion::snort20;
    return std::nullopt;
}

} // namespace qv
