#include "console/app/installpreprocessorwizard.h"

#include "console/base/pagenumbers.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/ui/preprocessorwizard.h"

namespace qv {

PreprocessorWizard *installPreprocessorWizard(TForm1 *window, ConsoleSession *session)
{
    auto *page = new PreprocessorWizard(session->snortConfig());
    window->setPageContent(pagenumber::Preprocessors, page);
    // The page carries no console settings; the load shows the pages after it has read the
    // configuration file, which is when the model's preprocessors change.
    session->addSettingsPage(
        {[page](const TConsoleSettings &) { page->showConfig(); }, [](TConsoleSettings &) {}});
    return page;
}

} // namespace qv
