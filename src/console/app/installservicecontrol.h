#pragma once

namespace qv {

class ConsoleSession;
class ServiceHandling;
class TForm1;

// Creates the service handling for the window on its settings, lets it stop Snort through the
// session's start/stop toggle and reach the window's Apply state, and connects the page 1 box
// "Snort service mode" to it.
ServiceHandling *installServiceControl(TForm1 *window, ConsoleSession *session);

} // namespace qv
