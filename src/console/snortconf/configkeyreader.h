#pragma once

#include <QString>

namespace qv {

struct TDetectionOptions;
struct TInlineSettings;

// Applies one "config" line: the detection options always, the parameters page settings only
// when inlinesettings is given (inline configuration mode). Unknown keys are ignored.
void readconfigline(const QString &line, TDetectionOptions &detection,
                    TInlineSettings *inlinesettings);

} // namespace qv
