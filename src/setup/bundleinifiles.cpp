/*
 * Sets bundle paths into PHP's and MySQL's INI files. Each setter joins its setValue calls with
 * &&, so the first failure skips the remaining keys and returns false, which BundleFiles::editini
 * turns into an error without writing.
 */
#include "setup/bundleinifiles.h"

#include "common/platform/inifile.h"

namespace qv {

bool BundleIniFiles::setphpini(IniFile &ini, const QString &root)
{
    const QString php = QStringLiteral("PHP");
    // The same quoted "R/Apache/tmp" is used for both the session save path and the cookie path.
    const QString sessions = QLatin1Char('"') + root + QLatin1String("Apache/tmp\"");
    return ini.setValue(php, QStringLiteral("extension_dir"),
                        QLatin1Char('"') + root + QLatin1String("php/extensions\"")) &&
           ini.setValue(php, QStringLiteral("session.save_path"), sessions) &&
           ini.setValue(php, QStringLiteral("session.cookie_path"), sessions);
}

bool BundleIniFiles::setmyini(IniFile &ini, const QString &root)
{
    const QString server = QStringLiteral("mysqld");
    // The MySQL values are unquoted, unlike the PHP ones.
    return ini.setValue(server, QStringLiteral("basedir"), root + QLatin1String("MySql")) &&
           ini.setValue(server, QStringLiteral("datadir"), root + QLatin1String("MySql/data")) &&
           ini.setValue(QStringLiteral("WinMySQLadmin"), QStringLiteral("Server"),
                        root + QLatin1String("MySql/bin/mysqld"));
}

} // namespace qv
