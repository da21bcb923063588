#pragma once

namespace qv {

class ConsoleSession;
class PreprocessorWizard;
class TForm1;

// Puts the preprocessor wizard into page 22 of the window, on the session's configuration model,
// and refreshes it after every settings load (which reads the configuration file).
PreprocessorWizard *installPreprocessorWizard(TForm1 *window, ConsoleSession *session);

} // namespace qv
