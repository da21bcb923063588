#pragma once

#include <QHash>
#include <QString>

namespace qv {

// The active rules of a rules folder by sid: every rule line (not commented out) of its
// ".rules" files, with its text, to count what an update changed.
using TRuleInventory = QHash<QString, QString>;

TRuleInventory readruleinventory(const QString &rulesfolder);

struct TRuleChanges
{
    int added = 0;
    int removed = 0;
    int changed = 0;
};

TRuleChanges comparerules(const TRuleInventory &before, const TRuleInventory &after);

} // namespace qv
