#pragma once

#include <QByteArray>

namespace qv {

class TSnortConfig;
struct TInlineSettings;

// The text of the configuration file the model was read from (its document), with the model's
// changes made in place: every statement the model does not own, and every owned one whose item
// did not change, is written as it was read (continuation lines and comments included); a changed
// item is written in the writer's form where the old one stood, a deleted or switched-off one
// disappears, and a new one goes beside its neighbours in the model (or, without any, beside the
// statements of its kind). Lines end with CR LF.
QByteArray mergeconf(const TSnortConfig &config, const TInlineSettings &settings);

} // namespace qv
