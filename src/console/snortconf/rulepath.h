#pragma once

#include "console/snortconf/netvariable.h"

#include <QList>
#include <QString>
#include <optional>

namespace qv {

// Turns a path as written in the configuration file ("$RULE_PATH/local.rules", "local.rules")
// into the path of an existing file, or none ("not found"). A leading variable reference is
// looked up in the variables (without regard to case); a value beginning with ".." is taken
// relative to the folder of the Snort executable, "./" relative to the configuration file's
// folder; the configuration file's folder is the last place tried.
std::optional<QString> resolverulepath(const QString &path, const QList<TNetVariable> &variables,
                                       const QString &snortexeedit, const QString &idsrulesetedit);

} // namespace qv
