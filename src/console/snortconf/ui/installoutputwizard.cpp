/*
 * Creates the output plugin wizard page over the session's Snort configuration, places it as the
 * window's page 23 and returns it to the caller.
 */
#include "console/snortconf/ui/installoutputwizard.h"

#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/ui/outputwizardpage.h"

namespace qv {

namespace {
// This is the same page that lockrefusal names for a locked output list.
constexpr int OutputPageNumber = 23;
}

OutputWizardPage *installOutputWizard(TForm1 *window, ConsoleSession *session)
{
    auto *page = new OutputWizardPage(session->snortConfig());
    window->setPageContent(OutputPageNumber, page);
    return page;
}

} // namespace qv
