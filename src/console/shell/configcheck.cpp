/*
 * Checks the edited state of every page before Apply commits it. Checker runs one group of checks
 * per page in a fixed order. Each check appends its message when its condition holds, so the
 * result lists every problem in page order and is empty when there is none. File and folder tests
 * use the state's fileExists and dirExists when they are set, and the real file system otherwise.
 * The AlertMail group may also take messages from the state's checkalertmailsettings callback. The
 * two free helpers after Checker serve Apply: one copies the checked fields, one trims the log
 * folder for the rotation check.
 */
#include "console/shell/configcheck.h"

#include "console/shell/snortcommandline.h"
#include "console/snortconf/snortconfig.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {

bool isFile(const QString &path)
{
    // An empty path counts as missing without asking the file system.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool isDir(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

class Checker
{
public:
    // An unset test falls back to isFile or isDir, so callers may replace one lookup and keep the
    // other.
    explicit Checker(TApplyState &state)
        : m_state(state), m_file(state.fileExists ? state.fileExists : isFile),
          m_dir(state.dirExists ? state.dirExists : isDir)
    {}

    QStringList run();

private:
    void check(bool failed, const char *message)
    {
        if (failed)
            m_messages.append(QString::fromUtf8(message));
    }
    bool file(const QString &path) const { return m_file(path); }
    bool dir(const QString &path) const { return m_dir(path); }
    void checkLogs();
    void checkReportAndViewer();
    void checkSnort();
    void checkOnlineUpdate();
    void checkOptionsAndRotation();
    void checkDetection();
    void checkNotification();
    void checkAlertMail();

    TApplyState &m_state;
    TApplyState::PathTest m_file;
    TApplyState::PathTest m_dir;
    QStringList m_messages;
};

QStringList Checker::run()
{
    // The order of these calls fixes the order in which the messages are listed.
    checkLogs();
    checkReportAndViewer();
    checkSnort();
    checkOnlineUpdate();
    checkOptionsAndRotation();
    checkDetection();
    checkNotification();
    checkAlertMail();
    return m_messages;
}

void Checker::checkLogs()
{
    const TConsoleSettings &s = m_state.settings;
    check(s.alertfilename.isEmpty(), "Configuration: No alert log file specified");
    check(!file(s.Snortexeedit), "Configuration: Snort executable file not found");
    // A folder given relative to the current folder is no full path, even when it exists.
    check(!dir(s.logfolder) || QDir::isRelativePath(s.logfolder),
          "Configuration: Snort log folder doesn´t exist");
}

void Checker::checkReportAndViewer()
{
    const TConsoleSettings &s = m_state.settings;
    // With the HTML report on, up to three report messages can appear at once: detection off, no
    // file and no template.
    check(s.SQLHTMLDoReport && !s.Logistodb,
          "Configuration: HTML report cannot be generated if SQL alert detection is not "
          "activated");
    check(s.SQLHTMLDoReport && s.SQLReportHTML.isEmpty(),
          "Configuration: HTML report file not selected, open setup window");
    check(s.SQLHTMLDoReport && !file(s.SQLReportTemplate),
          "Configuration: HTML report template does not exist, open setup window");
    // The viewer message appears only when the external HTML viewer is chosen and the other
    // external viewer is off.
    check(!s.ExternViewerRun && s.ExternHTMLRun && s.ExternHTML.isEmpty(),
          "Configuration: External HTML viewer needs a file/URL");
}

void Checker::checkSnort()
{
    const TConsoleSettings &s = m_state.settings;
    const TSnortConfig *config = m_state.config;
    // A missing rule file is accepted when a new configuration file is to be created.
    check(!file(s.Rulefile) && !m_state.createconffile,
          "Snort options: Configuration file not found (Snort.conf by default)");
    // Without a Snort configuration model both wizard checks are skipped.
    check(config && config->ruleclassificationlabel.isEmpty(),
          "Rule configuration wizard: Set a classification configuration file");
    check(config && config->isenabled(TPreprocessor::stream4_reassemble) &&
              !config->isenabled(TPreprocessor::stream4),
          "Preprocessors: Enable Stream4 before using Stream4 reassembly directive plugin");
}

void Checker::checkOnlineUpdate()
{
    const TConsoleSettings &s = m_state.settings;
    const TOnlineUpdateFields &u = m_state.update;
    // Every online update requirement is tested only when updates are on, and each missing one
    // adds its own message.
    const bool on = s.OinkActive;
    check(on && !file(s.OinkPerl), "Online update: Perl interpreter not found");
    check(on && !file(s.Oinkscript), "Online update: Oinkmaster perl script not found");
    check(on && !file(s.Oinkconf), "Online update: Oinkmaster configuration file not found");
    check(on && u.oinktempedit.isEmpty(),
          "Online update: Set a temporary folder for downloading and extraction of new rulesets");
    check(on && !dir(s.Oinkrules), "Online update: Snort rules folder does not exist");
    check(on && u.oinkurledit.isEmpty(), "Online update: URL not specified");
    check(on && u.oinkpathedit.isEmpty(), "Online update: Set environment path");
    check(on && u.oinkupdateregexpedit.isEmpty(), "Online update: Set regexp of files to update");
    check(on && s.OinkDoBackup && !dir(s.OinkBackup),
          "Online update: Selected backup directory doesn't exist");
}

void Checker::checkOptionsAndRotation()
{
    const TConsoleSettings &s = m_state.settings;
    const int version = TSnortCommandLine::versionnumber(s);
    // The syslog server is required only for versions 17 and 18; other versions pass with an empty
    // IP.
    check((version == 17 || version == 18) && s.Remotesyslog && s.Syslogip.isEmpty(),
          "Options: Remote syslog support is activated, but server IP was not set");
    check(s.Filterset && !file(s.Filterfile),
          "Options: Filter activated but file was not found/no filter was specified");
    // The rotation folder must already exist whenever rotation is on.
    check(s.Logrotator && !dir(s.Rotatedir),
          "Log rotation: Target directory for log rotation was not specified");
    // A text search: a target that merely shares the log folder's beginning is refused too.
    check(s.Logrotator && s.Rotatedir.contains(logfolderwithoutseparator(s.logfolder)),
          "Log rotation: Select a folder, which is not a subfolder of your log folder or check "
          "that you really selected a file in Logs/Alerts");
}

void Checker::checkDetection()
{
    const TConsoleSettings &s = m_state.settings;
    // At least one detection kind must be on; with neither, only this message appears.
    check(!s.Logtodir && !s.Logistodb, "Alert detection: No alert detection selected!");
    check(s.Logtodir && s.monitoredFiles.isEmpty(),
          "Alert detection: Files not specified for alert detection");
    // The database fields are checked only when database detection is on.
    if (!s.Logistodb)
        return;
    check(s.DBServer.isEmpty(), "Alert detection: Database host not specified");
    bool whole = false;
    // An empty port passes both tests, and commitfields later supplies 3306. "80x" gives "Port is
    // not valid", while "0" or "70000" gives "Database port is invalid".
    const qlonglong port = s.DBPort.toLongLong(&whole);
    check(!s.DBPort.isEmpty() && !whole, "Alert detection: Port is not valid");
    check(whole && (port < 1 || port > 65535), "Alert detection: Database port is invalid");
    check(s.DBName.isEmpty(), "Alert detection: Database name not specified");
    check(s.DBUser.isEmpty(), "Alert detection: Database username not specified");
}

void Checker::checkNotification()
{
    const TConsoleSettings &s = m_state.settings;
    check(s.Soundtype == 1 && !file(s.AlarmWAV),
          "Alert notification: Alarm sound is on, but no soundfile is specified");
    check(s.AlertExeRun && s.AlertEXE.isEmpty(),
          "Alert notification: Starting executable is selected, but no program is specified");
    check(s.AutoBlock && s.Logtodir && !file(s.Firewallplugin),
          "Alert notification: AutoBlock plugin file not found");
    check(s.AutoBlock && !s.Logtodir,
          "Alert notification: Quorvane AutoBlock needs log file alert detection activated");
}

void Checker::checkAlertMail()
{
    TConsoleSettings &s = m_state.settings;
    if (!s.AlertMail)
        return;
    check(s.SMTPlogging && !file(s.SMTPlogfile),
          "AlertMail: SMTP logging enabled, log file could not be created");
    // Integer division: 90000 ms is 1 minute and passes, 30000 ms is 0 and is refused. The upper
    // bound is 35791 minutes, which is 2147460000 ms.
    const qint64 minutes = s.AlertMailInterval / 60000;
    check(minutes < 1 || minutes > 35791, "AlertMail: Set a correct/smaller interval time");
    // The callback's messages are listed between the interval message and the database query
    // message.
    if (m_state.checkalertmailsettings)
        m_state.checkalertmailsettings(
            s, [this](const QString &message) { m_messages.append(message); });
    check(s.AlertDBQuery && !s.Logistodb,
          "AlertMail: Activate database alert detection to use database queries in AlertMail");
    // Only 0 is refused here; a negative count passes, and commitfields makes it positive.
    check(s.Addlast && s.Addlastcount == 0,
          "AlertMail: Choose a higher number of lines than 0 to add");
}

} // namespace

QStringList checkconfiguration(TApplyState &state)
{
    // A fresh Checker on each call keeps messages from one call out of the next.
    return Checker(state).run();
}

void takecheckedvalues(const TConsoleSettings &edited, TConsoleSettings &applied)
{
    // Only these fields are copied into applied here; applyconfig does this whether or not the
    // check passes, and commitfields later copies the rest.
    applied.Version = edited.Version;
    applied.Snortexeedit = edited.Snortexeedit;
    applied.Homenetedit = edited.Homenetedit;
    applied.Rulefile = edited.Rulefile;
    applied.Parametersedit = edited.Parametersedit;
    applied.Interface = edited.Interface;
    applied.Filterfile = edited.Filterfile;
    applied.Remotesyslog = edited.Remotesyslog;
    applied.Syslogip = edited.Syslogip;
    applied.Syslogport = edited.Syslogport;
    applied.Snaplenedit = edited.Snaplenedit;
    applied.Logtodir = edited.Logtodir;
    applied.Logistodb = edited.Logistodb;
    applied.alertfilename = edited.alertfilename;
}

QString logfolderwithoutseparator(const QString &logfolder)
{
    // Only one trailing "/" is removed: "C:/snort/log/" becomes "C:/snort/log", and a backslash
    // stays.
    return logfolder.endsWith(QLatin1Char('/')) ? logfolder.chopped(1) : logfolder;
}

} // namespace qv
