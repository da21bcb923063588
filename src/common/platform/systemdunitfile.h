#pragma once

#include <QString>

namespace qv {

struct ServiceDefinition;

// The text of the systemd unit that runs a service definition: a simple service, started after
// the network, wanted by the multi-user target. Arguments are quoted and escaped so that systemd
// passes them unchanged (no specifier or variable expansion).
class SystemdUnitFile
{
public:
    // Empty (with the reason in error) when a value cannot be written into a unit: a program
    // or working folder that is not an absolute path, or a line break in any value.
    static QString text(const ServiceDefinition &definition, QString *error = nullptr);
    // One word of ExecStart in double quotes, with \, ", % and $ escaped.
    static QString quoteWord(const QString &word);
};

} // namespace qv
