#include "console/app/installvariableswizard.h"

#include "console/base/pagenumbers.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/ui/variablespage.h"

#include <QPointer>

namespace qv {

VariablesPage *installVariablesWizard(TForm1 *window, ConsoleSession *session)
{
    auto *page = new VariablesPage(session->snortConfig());
    window->setPageContent(pagenumber::Variables, page);

    const QPointer<VariablesPage> guarded(page);
    window->hooks().IPupdatebuttonClick = [guarded] {
        if (guarded)
            guarded->IPupdatebuttonClick();
    };
    // The page carries no settings of its own; a settings load reads the configuration file
    // into the model, which the list then shows.
    session->addSettingsPage({[guarded](const TConsoleSettings &) {
                                  if (guarded)
                                      guarded->showvariables();
                              },
                              [](TConsoleSettings &) {}});
    return page;
}

} // namespace qv
