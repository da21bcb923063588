#include "console/snortconf/ui/installoutputwizard.h"

#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/ui/outputwizardpage.h"

namespace qv {

namespace {
constexpr int OutputPageNumber = 23;
}

OutputWizardPage *installOutputWizard(TForm1 *window, ConsoleSession *session)
{
    auto *page = new OutputWizardPage(session->snortConfig());
    window->setPageContent(OutputPageNumber, page);
    // The page holds no settings of its own: the tree is the model's, read from the
    // configuration file during the load, which runs before the pages are shown.
    session->addSettingsPage(
        {[page](const TConsoleSettings &) { page->refreshtree(); }, [](TConsoleSettings &) {}});
    return page;
}

} // namespace qv
