/*
 * Installs, removes and sets to autostart the Snort service, each command showing its lines in a
 * ServiceConsole on the stack. The commands run without serving events, so the consoles are
 * repainted by hand. When a console's command ends, consoleClosed hands on its title and lines.
 * Installation always runs a removal first, which stops a running Snort through a hook and waits
 * RemovalPause, or whatever setPause supplied.
 */
#include "servicehandling.h"

#include "common/platform/cwinsrvc.h"
#include "common/platform/snortservice.h"
#include "console/base/consolesettings.h"
#include "console/base/ui/messagebox.h"
#include "console/runner/ui/serviceconsole.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

namespace qv {

namespace {

const char *const handlingName = "servicehandling";

// Waits without serving events, as the command it stands for does; the console is painted anew
// now and then, so that it shows its lines as soon as the desktop has put it on the screen.
void waitShowing(ServiceConsole &console, int milliseconds)
{
    constexpr qint64 slice = 100;
    QElapsedTimer timer;
    timer.start();
    // left is recomputed from the elapsed time, so 5000 ms gives about fifty sleeps of 100 ms, the
    // last one possibly shorter.
    for (qint64 left = milliseconds; left > 0; left = milliseconds - timer.elapsed()) {
        console.repaint();
        QThread::msleep(qMin(left, slice));
    }
}

} // namespace

ServiceHandling::ServiceHandling(const TConsoleSettings *settings, QWidget *window)
    : QObject(window), m_settings(settings), m_window(window)
{
    setObjectName(QLatin1String(handlingName));
}

ServiceHandling::Hooks &ServiceHandling::hooks()
{
    return m_hooks;
}

void ServiceHandling::setPause(std::function<void(int)> pause)
{
    m_pause = std::move(pause);
}

void ServiceHandling::applyservice()
{
    if (m_settings->Snortservice)
        installsnortservice();
    serviceautostart(QString(), snortServiceName());
}

void ServiceHandling::installsnortservice()
{
    const TConsoleSettings &settings = *m_settings;
    QString error;
    const std::optional<ServiceDefinition> definition =
        snortServiceDefinition(settings.Snortexeedit, settings.Commandline, &error);

    // Removal comes first, with its own console, pause and consoleClosed, so installing always
    // reinstalls.
    uninstsnortservice();

    ServiceConsole console(QStringLiteral("|> Quorvane Snort service install/update <|"), m_window);
    console.show();
    console.setTitle(QStringLiteral("Quorvane Snort service install"));
    // Without a definition the install is not tried; the result is a failure whose only line is
    // the error text.
    const ServiceCommandResult result =
        definition ? serviceinstall(QString(), *definition)
                   : ServiceCommandResult{ServiceCommandResult::Failed, {error}};
    console.writeLines(result.lines);
    if (result.outcome == ServiceCommandResult::Failed)
        MessageBox::information(m_window, QStringLiteral("Error: Snort service not installed"));
    // Emitted while the stack console still exists, so its title and lines can still be read.
    emit consoleClosed(console.windowTitle(), console.lines());
}

void ServiceHandling::uninstsnortservice()
{
    // Snort is stopped only when the service reports running and the hook is set.
    if (servicerunning(QString(), snortServiceName()) && m_hooks.stopRunningSnort)
        m_hooks.stopRunningSnort();

    ServiceConsole console(QStringLiteral("|> Quorvane Snort service uninstall <|"), m_window);
    console.show();
    console.setTitle(QStringLiteral("Quorvane Snort service uninstall"));
    console.writeLine(QStringLiteral("Please wait while the service is uninstalled"));
    const ServiceCommandResult result = serviceuninstall(QString(), snortServiceName());
    console.writeLines(result.lines);
    if (result.outcome == ServiceCommandResult::Failed) {
        MessageBox::information(m_window, QStringLiteral("Error: Snort service not uninstalled"));
        // The main window is brought forward again after the message box.
        m_window->activateWindow();
    }
    // The removal's messages stay readable for a while before the window closes.
    if (m_pause)
        m_pause(RemovalPause);
    else
        waitShowing(console, RemovalPause);
    emit consoleClosed(console.windowTitle(), console.lines());
}

void ServiceHandling::servicebuttonclick()
{
    // With unapplied settings the click only shows the notice; the service is left as it is.
    if (!m_settings->configapplied) {
        if (m_hooks.shownotapplied)
            m_hooks.shownotapplied();
        return;
    }
    // Only an unchecked box removes the service; a missing hook counts as checked, so nothing is
    // removed.
    if (m_hooks.serviceModeChecked && !m_hooks.serviceModeChecked())
        uninstsnortservice();
    if (m_hooks.enableapply)
        m_hooks.enableapply();
}

ServiceHandling *serviceHandling(QWidget *window)
{
    // Found by the object name the constructor sets, and only among the window's direct children.
    return window->findChild<ServiceHandling *>(QLatin1String(handlingName),
                                                Qt::FindDirectChildrenOnly);
}

} // namespace qv
