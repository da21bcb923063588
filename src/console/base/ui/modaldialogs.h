#pragma once

namespace qv {

// A request to end the console (a termination signal) must not wait for the operator to answer
// a dialog: every modal dialog that is open is rejected, and the message boxes and file dialogs
// asked for afterwards answer at once as if cancelled, so that the Exit path runs.
void endmodaldialogs();
bool modaldialogsended();

} // namespace qv
