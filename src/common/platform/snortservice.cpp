/*
 * Builds the service definition that runs Snort in service mode: the current command line is split
 * once, its first word (the program) is dropped, and the rest become the service arguments.
 */
#include "common/platform/snortservice.h"

#include "common/platform/commandlinesplit.h"

#include <QFileInfo>

namespace qv {

QString snortServiceName()
{
    return QStringLiteral("SnortSvc");
}

std::optional<ServiceDefinition> snortServiceDefinition(const QString &snortExe,
                                                        const QString &commandLine, QString *error)
{
    const CommandLineSplit split = splitCommandLine(commandLine);
    if (!split.ok()) {
        if (error)
            *error = split.error;
        return std::nullopt;
    }
    ServiceDefinition definition;
    definition.name = snortServiceName();
    definition.description = QStringLiteral("Snort IDS service");
    definition.program = snortExe;
    // mid(1) drops the program word, so "snort -i 1" gives the arguments -i and 1.
    definition.arguments = split.words.mid(1);
    definition.workingFolder = QFileInfo(snortExe).absolutePath();
    return definition;
}

} // namespace qv
