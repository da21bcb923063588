#pragma once

namespace qv {

class ApplyController;
class ConsoleSession;
class TForm1;
class TForm4;
struct AlertParts;
struct RuleToolsWindows;

// The alert log viewer of a console: "View alerts" from the toolbar and the tray, the main
// window's folder and home pages on its web page, the alarm reset with the tray's default entry,
// failures to start a viewer in the error overview, "Open rule" in the ruleset management,
// printing, and the HTML database report made before viewing when the settings ask for it.
TForm4 *installViewer(TForm1 *window, ConsoleSession *session, ApplyController *apply,
                      const AlertParts &alerts, const RuleToolsWindows &ruletools);

} // namespace qv
