#pragma once

namespace qv {

class ConsoleSession;
class OutputWizardPage;
class TForm1;

// Puts the output plugin wizard into page 23 of the window, editing the session's Snort
// configuration; the page shows the output tree again whenever the configuration file has been
// read into the model (settings load, Reload). It carries no settings of its own.
OutputWizardPage *installOutputWizard(TForm1 *window, ConsoleSession *session);

} // namespace qv
