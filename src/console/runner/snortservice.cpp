/*
 * Builds the definition of the Snort service from the Snort executable's path and the console's
 * command line.
 */
#include "snortservice.h"

#include <QFileInfo>
#include <QProcess>

namespace qv {

QString snortServiceName()
{
    return QStringLiteral("SnortSvc");
}

ServiceDefinition snortServiceDefinition(const QString &snortExe, const QString &commandLine)
{
    ServiceDefinition definition;
    definition.name = snortServiceName();
    definition.description = QStringLiteral("Snort IDS service");
    definition.program = snortExe;
    // For "snort -c snort.conf" the arguments become "-c" and "snort.conf"; an empty command line
    // leaves none.
    definition.arguments = QProcess::splitCommand(commandLine);
    if (!definition.arguments.isEmpty())
        definition.arguments.removeFirst();
    definition.workingFolder = QFileInfo(snortExe).absolutePath();
    return definition;
}

} // namespace qv
