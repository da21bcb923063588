#pragma once

#include "console/shell/applyconfig.h"
#include "console/shell/configcheck.h"

#include <QObject>
#include <functional>

namespace qv {

class ConsoleSession;
class OverviewPage;
class TConfigErrors;
class TForm1;

// "&Apply" on the main window: the lock refusals, the check and commit of TApplyConfig on the
// pages' edited state, and the configuration error list that the Overview page shows and every
// part of the console reports run-time problems to (addconfigerror).
class ApplyController : public QObject
{
    Q_OBJECT

public:
    // Where the edited state comes from beyond the settings.
    struct Sources
    {
        // Every page's values into the settings; by default pages 1, 3, 9 and the activity log.
        std::function<void(TConsoleSettings &)> collectSettings;
        // The Oinkmaster options of the online update page; empty fields without it.
        std::function<TOnlineUpdateFields()> onlineUpdateFields;
        // The AlertMail address check.
        std::function<void(TConsoleSettings &, const TApplyState::Report &)> checkalertmailsettings;
        // The monitored-file list that choosing the alert log file edits; by default the
        // window's settings.
        std::function<QStringList()> monitoredFiles;
        std::function<void(const QStringList &)> setMonitoredFiles;
    };

    ApplyController(TForm1 *window, ConsoleSession *session, OverviewPage *overview,
                    QObject *parent = nullptr);
    ~ApplyController() override;

    Sources &sources();
    // The commit steps owned by other parts of the console (service, timers, rotation, ...).
    TApplyConfig::Seams &seams();
    TConfigErrors *configErrors() const;
    // The settings tree file, so that Apply refuses before writing anything when it cannot be
    // saved.
    void addWrittenFile(const QString &file);

    // Reports one problem: the window comes up on the Overview page with the list.
    void addconfigerror(const QString &message);

    void applyclick();
    void applyconfig();

private:
    void showReported(const QString &line);

    TForm1 *m_window;
    ConsoleSession *m_session;
    OverviewPage *m_overview;
    TConfigErrors *m_errors;
    std::unique_ptr<TApplyConfig> m_apply;
    Sources m_sources;
};

} // namespace qv
