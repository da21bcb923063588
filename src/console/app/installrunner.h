#pragma once

namespace qv {

class ConsoleSession;
class SnortRunner;
class TForm1;

// Creates the Snort runner of a console (owned by the session) with its two console windows
// (Snort's and the test console), and wires it to the window: the start/stop toggle (the
// session's seam), "&Test settings", the "..." beside the Snort executable, the window's stopsnort
// hook, the tray, the button and the message boxes, and the service functions. The hooks of the
// error list, the alert detection, the mail, sound and rotation parts are left for those parts
// to fill in on the runner returned.
SnortRunner *installRunner(TForm1 *window, ConsoleSession *session);

} // namespace qv
