/*
 * Creates the output plugin wizard on the session's shared Snort configuration model and places it
 * into the output plugins panel, registering no settings.
 */
#include "console/app/installoutputwizard.h"

#include "console/base/pagenumbers.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/ui/outputwizardpage.h"

namespace qv {

OutputWizardPage *installOutputWizard(TForm1 *window, ConsoleSession *session)
{
    auto *page = new OutputWizardPage(session->snortConfig());
    window->setPageContent(pagenumber::OutputPlugins, page);
    return page;
}

} // namespace qv
