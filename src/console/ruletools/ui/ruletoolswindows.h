#pragma once

#include "console/ruletools/rulesetmanager.h"

#include <QString>
#include <functional>

class QWidget;

namespace qv {

class RuleBrowser;
class Tformrule;
class Tidsimport;
class Tidsmanageform;

// The rule tool windows, created once and hidden between uses: the ruleset management window,
// the rule wizard it opens and the rule import.
struct RuleToolsWindows
{
    RulesetManager *manager = nullptr;
    Tidsmanageform *manageform = nullptr;
    Tformrule *wizard = nullptr;
    Tidsimport *import = nullptr;
};

// Creates the windows as children of owner (they stay top-level windows). The context tells
// where the rule files are; the browser becomes the wizard's Explorer page (may be null).
RuleToolsWindows createRuleTools(QWidget *owner, const QString &programfolder,
                                 std::function<TRulePathContext()> context, RuleBrowser *browser);

} // namespace qv
