#pragma once

#include "console/snortconf/outputitem.h"

#include <QIcon>

namespace qv {

// The icon of an output tree item, by its kind.
QIcon outputkindicon(TOutputKind kind);

} // namespace qv
