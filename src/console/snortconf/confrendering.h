#pragma once

#include "console/snortconf/confdocument.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/outputitem.h"

#include <QSet>
#include <QStringList>

namespace qv {

class TSnortConfig;

// The lines of one top-level output item: a plugin line, or a ruletype block ("ruletype NAME",
// " {", one indented line per child, " }"). A ruletype without children is a plain line.
QStringList outputitemlines(const TOutputItem &item);

// The items of the model in the writer's form.
TConfRendering renderconf(const TSnortConfig &config, const TInlineSettings &settings);

// The config keys whose lines the model writes: the detection keys always, and in inline
// configuration mode the keys of the parameters page.
QSet<QString> ownedconfigkeys(const TInlineSettings &settings);

// The snapshot the writer compares with: the rendering right after reading, and what the reader
// filled. settings are the parameters page settings the reader filled, or none outside inline
// mode.
TConfSnapshot snapshotconf(const TSnortConfig &config, const TInlineSettings *settings);

} // namespace qv
