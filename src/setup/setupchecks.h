#pragma once

#include "setup/setuprecord.h"

#include <QString>
#include <optional>

namespace qv {

inline constexpr const char *SetupIncompleteMessage = "Setup your configuration correctly please";
inline constexpr const char *PortRangeMessage = "Port must be between 1 and 65535";
inline constexpr const char *InterfaceNumberMessage = "Interface number is incorrect";

// The checks of a setup run, in their order: required answers, the port, the interface number
// (which must also name one of the adapterCount listed adapters), then the form of each answer
// that goes into a configuration file, so that no answer can add a line or a directive there.
// The message of the first check that fails, nothing when all pass.
std::optional<QString> checksetup(const SetupRecord &record, int adapterCount);

// A dotted IPv4 address, optionally followed by "/" and a CIDR mask of 0 to 32.
bool isaddressorcidr(const QString &text);

} // namespace qv
