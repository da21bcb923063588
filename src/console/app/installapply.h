#pragma once

namespace qv {

class ApplyController;
class ConsoleSession;
class TForm1;

// Puts the parameters page (3) and the Overview page (9) into their panels, ties the version
// radios of page 1 to the options each version offers, registers both pages' settings, fills the
// window's updateips hook, connects the "..." buttons of page 1 and "&Apply". The controller
// belongs to the window.
ApplyController *installApply(TForm1 *window, ConsoleSession *session);

} // namespace qv
