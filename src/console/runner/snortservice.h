#pragma once

#include "common/platform/servicemanager.h"

#include <QString>

namespace qv {

// The service Snort runs as in service mode.
QString snortServiceName();

// The Snort service runs the Snort executable with the options of the current command line
// (the command line without its first word, which names the program), in the executable's
// folder, so it runs as the process mode would.
ServiceDefinition snortServiceDefinition(const QString &snortExe, const QString &commandLine);

} // namespace qv
