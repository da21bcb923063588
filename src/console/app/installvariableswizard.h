#pragma once

namespace qv {

class ConsoleSession;
class TForm1;
class VariablesPage;

// Puts the variables wizard into page 21 of the window, refreshes its address list when the page
// is shown (the window's IPupdatebuttonClick hook) and its variable list after every settings
// load. Returns the page, which the window's panel owns.
VariablesPage *installVariablesWizard(TForm1 *window, ConsoleSession *session);

} // namespace qv
