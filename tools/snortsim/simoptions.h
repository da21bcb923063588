#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Snort's command line as far as the stand-in needs it.
struct SimOptions
{
    QString confFile;             // -c
    QString logFolder;            // -l
    QString alertMode;            // -A: "fast", "full" or empty
    bool testMode = false;        // -T
    bool yearInTimestamp = false; // -y
};

struct SimOptionsParse
{
    SimOptions options;
    // Empty when the line was understood.
    QString error;
};

// Reads the arguments after the program name. Options that take a value take the next word;
// -s takes one only when the next word is not an option (Snort 2.x gives it alone).
SimOptionsParse parseSimOptions(const QStringList &arguments);

} // namespace qv
