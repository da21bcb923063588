#pragma once

#include <QString>

namespace qv {

class IniFile;

// The INI files of the bundle (PHP's and MySQL's settings), set key by key the way the profile
// functions do it. root is the bundle folder, ending in "/".
class BundleIniFiles
{
public:
    // PHP: the extension folder and the session folder (also the cookie path), quoted.
    static bool setphpini(IniFile &ini, const QString &root);
    // MySQL: the base and data folders and the server program of the administration tool.
    static bool setmyini(IniFile &ini, const QString &root);
};

} // namespace qv
