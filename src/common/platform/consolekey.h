#pragma once

#include <QString>

namespace qv {

// The console's settings key below the machine's root key. The console adds its registry suffix;
// the setup tool seeds the key without one.
inline QString consoleProductKey()
{
    return QStringLiteral("Software\\Tallowmere\\Quorvane");
}

// The machine's root key as the settings tree spells full key paths.
inline QString machineRootKey()
{
    return QStringLiteral("HKEY_LOCAL_MACHINE\\");
}

} // namespace qv
