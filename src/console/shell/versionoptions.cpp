/*
 * Maps a Snort version number to the set of option controls that version offers.
 */
#include "console/shell/versionoptions.h"

namespace qv {

TVersionOptions versionoptions(int version)
{
    TVersionOptions options;
    // 20 and later hide the remote syslog box and -a; 18 and 19 keep every default; anything lower
    // gets the 1.7 table.
    if (version >= 20) {
        options.logsysloggroup = false;
        options.incarpcheck = false;
        return options;
    }
    if (version >= 18)
        return options;
    options.incstreamcheck = false;
    options.increferencecheck = false;
    options.incutcstampcheck = false;
    options.incyearcheck = false;
    options.incchecksumcheckbox = false;
    options.snortservicebox = false;
    options.uncheckservice = true;
    return options;
}

} // namespace qv
