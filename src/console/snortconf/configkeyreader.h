#pragma once

#include <QString>

namespace qv {

struct TDetectionOptions;
struct TInlineSettings;

// Applies one "config" line: the detection options always, the parameters page settings only
// when inlinesettings is given (inline configuration mode). Unknown keys are ignored.
// Snort's second spelling of a switch is read as the model's: "disable_tcpopt_ttcp_alerts" is the
// same switch as "disable_ttcp_alerts". Takes and gives upper-case keys.
QString modelconfigkey(const QString &key);

void readconfigline(const QString &line, TDetectionOptions &detection,
                    TInlineSettings *inlinesettings);

} // namespace qv
