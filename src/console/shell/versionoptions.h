#pragma once

namespace qv {

// Which option controls of pages 1 and 3 a Snort version offers. Hiding a control never clears
// it: the version conditions of the command line decide whether a hidden choice is used.
struct TVersionOptions
{
    bool logsysloggroup = true;      // remote syslog server and port (1.7, 1.8/1.9)
    bool incarpcheck = true;         // -a (before 2.x)
    bool incstreamcheck = true;      // -z (1.8 and later)
    bool increferencecheck = true;   // -G with referencegroup (1.8 and later)
    bool incutcstampcheck = true;    // -U (1.8 and later)
    bool incyearcheck = true;        // -y (1.8 and later)
    bool incchecksumcheckbox = true; // -k with incchecksumgroup (1.8 and later)
    bool snortservicebox = true;     // service mode (1.8 and later)
    // Snort 1.7 has no service of its own: choosing it also unchecks service mode.
    bool uncheckservice = false;

    bool operator==(const TVersionOptions &) const = default;
};

// The table for version number 17, 18 or 20.
TVersionOptions versionoptions(int version);

} // namespace qv
