/*
 * Builds the Apply path of the console and the error list every part reports into. The constructor
 * creates the TConfigErrors and the TApplyConfig, then fills the commit seams with lambdas that
 * reach the window, the session and the Overview page. applyclick returns early while the session
 * is locked; otherwise applyconfig gathers the window's settings, the pages' values through
 * Sources, the Snort configuration, the online update fields and the registry suffix into one
 * TApplyState and hands it to TApplyConfig together with the window's own settings. Each reported
 * error brings the window up on the Overview page.
 */
#include "console/shell/ui/applycontroller.h"

#include "console/base/pagenumbers.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/activitylog.h"
#include "console/shell/configerrors.h"
#include "console/shell/inlinesettingsmapping.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/configpage.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/overviewpage.h"
#include "console/snortconf/configwriter.h"
#include "console/snortconf/snortconfig.h"

#include <QCoreApplication>

namespace qv {

ApplyController::ApplyController(TForm1 *window, ConsoleSession *session, OverviewPage *overview,
                                 QObject *parent)
    : QObject(parent), m_window(window), m_session(session), m_overview(overview),
      m_errors(new TConfigErrors(this))
{
    // Captured by value in the saveconf seam below, so that lambda keeps its own copy of the
    // folder after the constructor returns.
    const QString programFolder = session->programFolder();
    m_apply = std::make_unique<TApplyConfig>(
        m_errors,
        TApplyConfig::Context{programFolder, QCoreApplication::applicationFilePath(), {}});

    // Only the monitored-file pair gets a default here; collectSettings, onlineUpdateFields and
    // checkalertmailsettings stay empty until set through sources(), and applyconfig skips the
    // empty ones.
    m_sources.monitoredFiles = [window] { return window->settings().monitoredFiles; };
    m_sources.setMonitoredFiles = [window](const QStringList &files) {
        window->settings().monitoredFiles = files;
    };

    // showReported runs once per reported line; the cleared signal empties the Overview page's
    // list directly.
    connect(m_errors, &TConfigErrors::reported, this, &ApplyController::showReported);
    connect(m_errors, &TConfigErrors::cleared, overview, &OverviewPage::clearErrors);

    // The same Seams object that seams() returns by reference, so other parts of the console can
    // replace any lambda set here after construction.
    TApplyConfig::Seams &seams = m_apply->seams();
    seams.setregistrysuffix = [session](const QString &suffix) {
        session->setRegistrySuffix(suffix);
    };
    seams.snortrunning = [window] { return window->snortrunning(); };
    seams.overviewlabels = [overview](bool execute, bool sound, bool email) {
        overview->setSummary(execute, sound, email);
    };
    // The success status text is set only from this seam.
    seams.showcommandline = [overview, window](const QString &commandline) {
        overview->setCommandLine(commandline);
        window->setStatusText(QStringLiteral("Configuration applied successfully"));
    };
    // Saved as Apply committed them: collecting the pages again would undo what Apply derives
    // (the default port, the purge limit, the tidied recipients).
    seams.writesettings = [session](const TConsoleSettings &settings, QString *error) {
        return session->store()->save(settings, error);
    };
    // Both seams call the same snortcontrol; the stop seam first sets the window's control
    // caption.
    seams.stopsnort = [window, session] {
        window->setSnortControlCaption(QStringLiteral("&Stop Snort"));
        session->snortcontrol();
    };
    seams.startsnort = [session] { session->snortcontrol(); };
    // The inline settings are built from the settings Apply hands in and reach saveconf both
    // directly and through the read context; the configuration file is shown only after a
    // successful write, and that result is the seam's answer.
    seams.saveconf = [session, programFolder](const TConsoleSettings &settings, QString *error) {
        TInlineSettings inlineSettings = inlineSettingsOf(settings);
        ReadContext context;
        context.programfolder = programFolder;
        context.inlinesettings = &inlineSettings;
        const bool written =
            saveconf(*session->snortConfig(), inlineSettings, settings.Rulefile, context, error);
        if (written)
            session->showConfigurationFile(settings.Rulefile);
        return written;
    };
    seams.addactivity = [session](const QString &event, const QString &details) {
        session->addactivity(event, details);
    };
}

ApplyController::~ApplyController() = default;

ApplyController::Sources &ApplyController::sources()
{
    return m_sources;
}

TApplyConfig::Seams &ApplyController::seams()
{
    return m_apply->seams();
}

TConfigErrors *ApplyController::configErrors() const
{
    return m_errors;
}

void ApplyController::addWrittenFile(const QString &file)
{
    m_apply->addwrittenfile(file);
}

void ApplyController::addconfigerror(const QString &message)
{
    m_errors->addconfigerror(message);
}

void ApplyController::showReported(const QString &line)
{
    // Enabled and raised from the tray first, so the report is visible even when it arrives while
    // the window is disabled or hidden.
    m_window->setEnabled(true);
    m_window->showFromTray();
    m_overview->appendError(line);
    m_window->showpanel(pagenumber::Overview);
    // After the page switch, which sets its own status text.
    m_window->setStatusText(QStringLiteral("Configuration error"));
}

void ApplyController::applyclick()
{
    // A refusal leaves Apply enabled; only a run of applyconfig disables the button, whatever its
    // result.
    if (m_session->refusedWhileLocked())
        return;
    applyconfig();
    m_window->setApplyEnabled(false);
}

void ApplyController::applyconfig()
{
    TApplyState state;
    // Starts from the window's settings, so anything the pages' collector does not write keeps its
    // stored value.
    state.settings = m_window->settings();
    if (m_sources.collectSettings)
        m_sources.collectSettings(state.settings);
    state.config = m_session->snortConfig();
    if (m_sources.onlineUpdateFields)
        state.update = m_sources.onlineUpdateFields();
    state.registrysuffix = m_window->configPage()->registrySuffix();
    state.checkalertmailsettings = m_sources.checkalertmailsettings;

    // Only a failed result shows TApplyConfig's error in a message box; any other result stays
    // silent here.
    if (m_apply->applyconfig(state, m_window->settings()) == TApplyConfig::Result::failed)
        MessageBox::critical(m_window, m_apply->error());
}

} // namespace qv
