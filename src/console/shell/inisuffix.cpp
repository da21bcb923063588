/*
 * Reads and writes the registry key suffix as the RegistrySuffix value of the Quorvane section of
 * quorvane.ini.
 */
#include "console/shell/inisuffix.h"

#include "common/platform/inifile.h"

#include <QDir>

namespace qv {

namespace {

constexpr QLatin1String section("Quorvane");
constexpr QLatin1String key("RegistrySuffix");

} // namespace

QString inisuffixpath(const QString &programFolder)
{
    // This is plain concatenation, so programFolder must already end in a separator: "C:/qv/"
    // gives "C:/qv/quorvane.ini".
    return programFolder + QStringLiteral("quorvane.ini");
}

QString readinisuffix(const QString &programFolder)
{
    return IniFile::readProfileString(inisuffixpath(programFolder), section, key);
}

bool writeinisuffix(const QString &programFolder, const QString &suffix, QString *error)
{
    IniFile ini(inisuffixpath(programFolder));
    // If the file does not load, nothing is set and false is returned.
    if (!ini.load(error))
        return false;
    // A refused value is reported with the file's native path.
    if (!ini.setValue(section, key, suffix)) {
        if (error)
            *error = QStringLiteral("%1: the registry key suffix cannot be written as one line")
                         .arg(QDir::toNativeSeparators(ini.filePath()));
        return false;
    }
    return ini.save(error);
}

} // namespace qv
