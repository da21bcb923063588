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
// failures to start a viewer in the error overview, "Open rule" in the ruleset management, and
// printing. Its hook generatereport (the HTML database report before viewing) is set by the
// part that makes the report; without it viewing goes on without one.
TForm4 *installViewer(TForm1 *window, ConsoleSession *session, ApplyController *apply,
                      const AlertParts &alerts, const RuleToolsWindows &ruletools);

} // namespace qv
