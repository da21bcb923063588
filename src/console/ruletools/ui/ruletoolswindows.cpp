/*
 * Builds the rule tool windows in dependency order: the manager with its path context, then the
 * management form on that manager, then the wizard and the import window, which both take the
 * form.
 */
#include "console/ruletools/ui/ruletoolswindows.h"

#include "console/ruletools/ui/formrule.h"
#include "console/ruletools/ui/idsimport.h"
#include "console/ruletools/ui/idsmanageform.h"

namespace qv {

RuleToolsWindows createRuleTools(QWidget *owner, const QString &programfolder,
                                 std::function<TRulePathContext()> context, RuleBrowser *browser)
{
    RuleToolsWindows windows;
    windows.manager = new RulesetManager(owner);
    windows.manager->setcontext(std::move(context));
    windows.manageform = new Tidsmanageform(windows.manager, owner);
    windows.wizard = new Tformrule(windows.manageform, browser, owner);
    windows.import = new Tidsimport(windows.manageform, programfolder, owner);
    // The form gets its wizard and import only now, since they need the form to exist first.
    windows.manageform->setwizard(windows.wizard);
    windows.manageform->setimport(windows.import);
    return windows;
}

} // namespace qv
