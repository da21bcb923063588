#pragma once

#include <QString>
#include <optional>

namespace qv {

// The Snort release the configuration targets. Version tests compare snortversionnumber() with a
// lower bound: 1.8 or later is at least 18, 2.x is at least 20.
enum class TSnortVersion
{
    snort17,
    snort18, // 1.8 and 1.9
    snort20, // 2.x
};

// 17, 18 or 20.
int snortversionnumber(TSnortVersion version);
// The text kept in the settings tree: "17", "19" (1.8/1.9) or "20".
QString snortversionregistrytext(TSnortVersion version);
// The version stored as "17", "19" or "20"; any other text gives none.
std::optional<TSnortVersion> snortversionfromregistrytext(const QString &text);

} // namespace qv
