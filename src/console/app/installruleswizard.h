#pragma once

namespace qv {

class ConsoleSession;
class RulesetEditorPage;
class RulesWizardPage;
class TForm1;

struct RulesWizardPages
{
    RulesWizardPage *wizard = nullptr;   // page 24
    RulesetEditorPage *editor = nullptr; // page 2
};

// Puts the rules wizard into page 24 and the ruleset editor into page 2 of the window: both
// show and collect their settings with every settings load and save, the editor shows the
// configuration file that a settings load finds, and the editor's reader refreshes the wizard's
// list. Returns the pages, which the window's panels own.
RulesWizardPages installRulesWizard(TForm1 *window, ConsoleSession *session);

} // namespace qv
