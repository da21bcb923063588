/*
 * Builds the service definitions for the bundle's Apache and MySQL from the folder's program and
 * configuration paths, under the names BundleServices declares.
 */
#include "setup/bundleservices.h"

namespace qv {

ServiceDefinition BundleServices::apacheDefinition(const BundleFolder &folder)
{
    ServiceDefinition definition;
    definition.name = apache();
    definition.description = QStringLiteral("Marshlight web server");
    definition.program = folder.apacheProgram();
    // -d sets Apache's server root, -f selects the generated httpd.conf, and -DFOREGROUND keeps
    // httpd attached so the service layer supervises it.
    definition.arguments = {QStringLiteral("-d"), folder.path(QStringLiteral("Apache")),
                            QStringLiteral("-f"), folder.apacheConf(),
                            QStringLiteral("-DFOREGROUND")};
    definition.workingFolder = folder.path(QStringLiteral("Apache"));
    return definition;
}

ServiceDefinition BundleServices::mysqlDefinition(const BundleFolder &folder)
{
    ServiceDefinition definition;
    definition.name = mysql();
    definition.description = QStringLiteral("Marshlight database server");
    definition.program = folder.mysqlProgram();
    // The server reads only the bundle's my.ini, the same file BundleIniFiles::setmyini edits.
    definition.arguments = {QStringLiteral("--defaults-file=") + folder.myIni()};
    definition.workingFolder = folder.path(QStringLiteral("MySql"));
    return definition;
}

} // namespace qv
