#pragma once

namespace qv {

class ConsoleSession;
class OutputWizardPage;
class TForm1;

// Puts the output plugin wizard into page 23 of the window, editing the session's Snort
// configuration; the page shows the output tree again whenever the settings load has read the
// configuration file.
OutputWizardPage *installOutputWizard(TForm1 *window, ConsoleSession *session);

} // namespace qv
