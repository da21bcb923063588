#pragma once

#include <QString>

namespace qv {

// Detection and decoding options of the parameters page; written for Snort 2.x only.
struct TDetectionOptions
{
    QString incminttl;                  // "Minimum TTL:"
    bool incdecodephase = false;        // "Decode phase of Snort"
    bool incexperimentaltcpopt = false; // "Experimental TCP options"
    bool inctcpoptobselete = false;     // "Obsolete TCP options"
    bool inctcpoptions = false;         // "T/TCP alerts"
    bool incipoptvalid = false;         // "IP option length validation"
    bool inctcpoptvalid = false;        // "TCP options length validation"
    QString incdetectionoptions;        // "Options:" of the detection engine configuration
};

} // namespace qv
