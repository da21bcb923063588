#pragma once

#include "console/ruletools/ruleentry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

// Where the rule of an alert's sid lives, for "Open rule": the first of the rule files (paths
// of existing files, in the configuration's order) with a rule line, active or commented out,
// whose options hold "sid:N;"; empty when none has it.
QString rulefilewithsid(const QStringList &files, const QString &sid);

// The row of the rule with that sid in a rule table; -1 when none has it.
int rulerowwithsid(const QList<TRuleEntry> &rules, const QString &sid);

} // namespace qv
