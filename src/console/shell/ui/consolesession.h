#pragma once

#include "console/base/consolesettings.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace qv {

class ActivityLog;
class ActivityPage;
class SettingsStore;
class TForm1;
class TSnortConfig;

// The long-lived parts of one console run that the main window owns (settings store, activity
// log, Snort configuration model) and the operations that tie them to the pages: loading the
// settings, saving them, the "R&eload" command and the start/stop toggle's refusal.
class ConsoleSession : public QObject
{
    Q_OBJECT

public:
    // Steps of a settings load that other parts of the console perform; empty until those
    // parts are there.
    struct Seams
    {
        std::function<void(const QString &oinkconf)> readOinkmasterConf;
        std::function<void()> removeduplicatefiles;
        // True, after telling the user and showing the page concerned, while an open editor locks
        // the Snort configuration.
        bool refusedWhileLocked() const;
        // The configuration file's text for the editor of page 2.
        std::function<void(const QString &text)> showConfigurationText;
        // Update, mail and rotation timers from the loaded values.
        std::function<void(const TConsoleSettings &settings)> armTimers;
        // The start/stop toggle of the runner, with its refusals.
        std::function<void()> startOrStopSnort;
    };

    // A page that shows and collects its part of the settings.
    struct SettingsPage
    {
        std::function<void(const TConsoleSettings &)> show;
        std::function<void(TConsoleSettings &)> collect;
    };

    ConsoleSession(TForm1 *window, const QString &programFolder, const QString &treeFilePath,
                   QObject *parent = nullptr);
    ~ConsoleSession() override;

    Seams &seams();
    void addSettingsPage(SettingsPage page);

    ActivityLog *activityLog() const;
    ActivityPage *activityPage() const;
    TSnortConfig *snortConfig() const;
    SettingsStore *store() const;

    QString programFolder() const;
    void setRegistrySuffix(const QString &suffix);
    // Every registered page's values into the settings.
    void collectSettings(TConsoleSettings &settings) const;

    void readsettings();
    // Takes the pages' values into the window's settings and saves them.
    bool writesettings(QString *error);
    void resetconfigbuttonClick();
    void snortcontrol();
    void addactivity(const QString &event, const QString &details);
    // True, after telling the user and showing the page concerned, while an open editor locks
    // the Snort configuration.
    bool refusedWhileLocked() const;
    // The configuration file's text for page 2's editor; an unreadable file shows nothing,
    // its reader reports it.
    void showConfigurationFile(const QString &path) const;

private:
    void showPages(const TConsoleSettings &settings) const;
    void loadActivityLog(const TConsoleSettings &settings);
    void readConfigurationFile(TConsoleSettings &settings);

    TForm1 *m_window;
    QString m_programFolder;
    Seams m_seams;
    QList<SettingsPage> m_pages;
    std::unique_ptr<SettingsStore> m_store;
    ActivityLog *m_activityLog;
    ActivityPage *m_activityPage;
    TSnortConfig *m_snortConfig;
};

} // namespace qv
