#pragma once

#include "common/platform/servicemanager.h"

#include <QString>
#include <optional>

namespace qv {

// The service Snort runs as in service mode.
QString snortServiceName();

// The Snort service runs the Snort executable with the options of the current command line
// (the command line without its first word, which names the program; split as the process
// mode splits it), in the executable's folder, so it runs as the process mode would. Nothing
// when the command line cannot be split; error then says why.
std::optional<ServiceDefinition> snortServiceDefinition(const QString &snortExe,
                                                        const QString &commandLine,
                                                        QString *error = nullptr);

} // namespace qv
