#pragma once

#include "console/base/consolesettings.h"
#include "console/shell/configcheck.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

class TConfigErrors;

// Apply, the one commit point of the console: checks the edited state of every page, reports each
// problem to the configuration error list and, when there is none, commits in a fixed order:
// INI suffix, settings, command line, saved settings, service, Snort's configuration file, Snort
// restarted when it ran, timers, activity entry. A failed check writes nothing at all; a failing
// step of the commit ends Apply there with its error, the steps before it stay done.
class TApplyConfig
{
public:
    enum class Result
    {
        applied,
        checkfailed, // problems listed; nothing written
        failed,      // a commit step failed; error() says which and why
    };

    // Steps whose owners live elsewhere in the console. An empty seam is a step skipped.
    struct Seams
    {
        // The registry key suffix of the settings store.
        std::function<void(const QString &suffix)> setregistrysuffix;
        std::function<bool()> snortrunning;
        // Rotation schedule refresh; returns the next rotation time.
        std::function<double(const TConsoleSettings &)> rotationschedule;
        std::function<void(qint32 intervalMs, bool enabled)> mailtimer;
        // Writes the AlertMail message template (program folder + "alertmail.ids").
        std::function<bool(QString *error)> savealertmailtemplate;
        // Writes Oinkmaster's configuration file to settings.Oinkconf and reads it back.
        std::function<bool(const TConsoleSettings &, QString *error)> writeoinkmasterconf;
        std::function<void(qint32 intervalMs)> updatetimerinterval;
        std::function<void(const QStringList &files)> monitoredfiles;
        std::function<void(const QString &host, const QString &port, const QString &database,
                           const QString &user, const QString &password)>
            databaseconnection;
        // "on"/"off" of the Overview's alert program, alarm sound and AlertMail labels.
        std::function<void(bool execute, bool sound, bool email)> overviewlabels;
        // The new command line for the Overview's box, with the success status.
        std::function<void(const QString &commandline)> showcommandline;
        std::function<bool(const TConsoleSettings &, QString *error)> writesettings;
        // Service mode: installs the Snort service with the new options.
        std::function<bool(const TConsoleSettings &, QString *error)> installservice;
        std::function<void()> serviceautostart;
        std::function<void()> stopsnort;
        std::function<void()> startsnort;
        // Writes Snort's configuration file from the model and reads it back.
        std::function<bool(const TConsoleSettings &, QString *error)> saveconf;
        std::function<void(bool rotation, bool update)> armtimers;
        std::function<void(const QString &event, const QString &details)> addactivity;
    };

    // Where Apply writes beside the program.
    struct Context
    {
        QString programfolder; // with a trailing separator
        QString programpath;   // the executable the autostart entry starts
        // Files that some commit step writes and whose folder must take them (the settings
        // tree); checked before anything is written.
        QStringList writtenfiles;
    };

    TApplyConfig(TConfigErrors *errors, Context context);

    Seams &seams();
    // Another file that a commit step writes (the settings tree), checked before anything is
    // written.
    void addwrittenfile(const QString &file);

    // Checks state and commits it into applied (the console's running settings).
    Result applyconfig(TApplyState &state, TConsoleSettings &applied);
    QString error() const;

    // The INI file that names the registry suffix.
    QString inifilepath() const;

private:
    Result fail(const QString &error);
    bool writeautostart(bool on, const QString &suffix, QString *error) const;
    QString unwritabletarget(const QStringList &files) const;
    void commitfields(const TConsoleSettings &edited, TConsoleSettings &applied) const;

    TConfigErrors *m_errors;
    Context m_context;
    Seams m_seams;
    QString m_error;
};

} // namespace qv
