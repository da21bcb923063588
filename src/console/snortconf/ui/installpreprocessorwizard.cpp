#include "console/snortconf/ui/installpreprocessorwizard.h"

#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/ui/preprocessorwizard.h"

namespace qv {

namespace {
constexpr int PreprocessorPage = 22;
}

PreprocessorWizard *installPreprocessorWizard(TForm1 *window, ConsoleSession *session)
{
    auto *page = new PreprocessorWizard(session->snortConfig());
    window->setPageContent(PreprocessorPage, page);
    // The page carries no console settings; the load shows the pages after it has read the
    // configuration file, which is when the model's preprocessors change.
    session->addSettingsPage(
        {[page](const TConsoleSettings &) { page->showConfig(); }, [](TConsoleSettings &) {}});
    return page;
}

} // namespace qv
