/*
 * Creates a ServiceHandling parented to the window, with hooks that stop Snort through the
 * session, reach the window's Apply state and read the service mode box; the box's toggled signal
 * drives the handler.
 */
#include "console/app/installservicecontrol.h"

#include "console/runner/snortrunner.h"
#include "console/runner/ui/servicehandling.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"

#include <QCheckBox>
#include <QPointer>

namespace qv {

ServiceHandling *installServiceControl(TForm1 *window, ConsoleSession *session)
{
    auto *handling = new ServiceHandling(&window->settings(), window);
    auto *box = window->findChild<QCheckBox *>(QStringLiteral("snortservicebox"));

    ServiceHandling::Hooks &hooks = handling->hooks();
    hooks.stopRunningSnort = [window, session] {
        window->setSnortControlCaption(SnortRunner::StopCaption);
        session->snortcontrol();
    };
    hooks.shownotapplied = [window] { window->shownotapplied(); };
    hooks.enableapply = [window] { window->enableapply(); };
    if (box) {
        // The QPointer guard makes the hook answer true once the box is destroyed; when no box is
        // found, the hook stays unset.
        hooks.serviceModeChecked = [guarded = QPointer<QCheckBox>(box)] {
            return !guarded || guarded->isChecked();
        };
        // A load or the Snort 1.7 choice that changes the box runs the handler as a click does.
        QObject::connect(box, &QCheckBox::toggled, handling, &ServiceHandling::servicebuttonclick);
    }
    return handling;
}

} // namespace qv
