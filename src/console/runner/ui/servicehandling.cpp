#include "servicehandling.h"

#include "common/platform/cwinsrvc.h"
#include "console/runner/snortrunner.h"
#include "console/runner/snortservice.h"
#include "console/runner/ui/serviceconsole.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/messagebox.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QThread>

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
    for (qint64 left = milliseconds; left > 0; left = milliseconds - timer.elapsed()) {
        console.repaint();
        QThread::msleep(qMin(left, slice));
    }
}

} // namespace

ServiceHandling::ServiceHandling(TForm1 *window, ConsoleSession *session)
    : QObject(window), m_window(window), m_session(session)
{
    setObjectName(QLatin1String(handlingName));
}

void ServiceHandling::setPause(std::function<void(int)> pause)
{
    m_pause = std::move(pause);
}

void ServiceHandling::applyservice()
{
    if (m_window->settings().Snortservice)
        installsnortservice();
    serviceautostart(QString(), snortServiceName());
}

void ServiceHandling::installsnortservice()
{
    const TConsoleSettings &settings = m_window->settings();
    QString error;
    const std::optional<ServiceDefinition> definition =
        snortServiceDefinition(settings.Snortexeedit, settings.Commandline, &error);

    uninstsnortservice();

    ServiceConsole console(QStringLiteral("|> Quorvane Snort service install/update <|"), m_window);
    console.show();
    console.setTitle(QStringLiteral("Quorvane Snort service install"));
    const ServiceCommandResult result =
        definition ? serviceinstall(QString(), *definition)
                   : ServiceCommandResult{ServiceCommandResult::Failed, {error}};
    console.writeLines(result.lines);
    if (result.outcome == ServiceCommandResult::Failed)
        MessageBox::information(m_window, QStringLiteral("Error: Snort service not installed"));
    emit consoleClosed(console.windowTitle(), console.lines());
}

void ServiceHandling::uninstsnortservice()
{
    if (servicerunning(QString(), snortServiceName())) {
        m_window->setSnortControlCaption(SnortRunner::StopCaption);
        m_session->snortcontrol();
    }

    ServiceConsole console(QStringLiteral("|> Quorvane Snort service uninstall <|"), m_window);
    console.show();
    console.setTitle(QStringLiteral("Quorvane Snort service uninstall"));
    console.writeLine(QStringLiteral("Please wait while the service is uninstalled"));
    const ServiceCommandResult result = serviceuninstall(QString(), snortServiceName());
    console.writeLines(result.lines);
    if (result.outcome == ServiceCommandResult::Failed) {
        MessageBox::information(m_window, QStringLiteral("Error: Snort service not uninstalled"));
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
    if (!m_window->settings().configapplied) {
        m_window->shownotapplied();
        return;
    }
    const auto *box = m_window->findChild<QCheckBox *>(QStringLiteral("snortservicebox"));
    if (box && !box->isChecked())
        uninstsnortservice();
    m_window->enableapply();
}

ServiceHandling *installServiceControl(TForm1 *window, ConsoleSession *session)
{
    auto *handling = new ServiceHandling(window, session);
    // A load or the Snort 1.7 choice that changes the box runs the handler as a click does.
    if (auto *box = window->findChild<QCheckBox *>(QStringLiteral("snortservicebox")))
        QObject::connect(box, &QCheckBox::toggled, handling, &ServiceHandling::servicebuttonclick);
    return handling;
}

ServiceHandling *serviceHandling(TForm1 *window)
{
    return window->findChild<ServiceHandling *>(QLatin1String(handlingName),
                                                Qt::FindDirectChildrenOnly);
}

} // namespace qv
