#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The console's own settings: one field per value of the settings tree, named after the value
// and of its kind (Bool -> bool, Integer -> qint32, String -> QString, DateTime -> double days
// since 30 December 1899), with the state of a first start as initial values. The values the
// Objects key keeps only in page controls are fields here too: the pages fill this struct from
// their widgets and back, so loading and saving never touch a widget.
//
// One value name cannot be a C++ name: "2ndlayer" is the field Secondlayer.
// The counted lists AttachCount/"IDSFile"i and MonitorCount/"CheckFile"i are the string lists
// attachments and monitoredFiles; their counts are the list sizes.
struct TConsoleSettings
{
    // K
    bool Createdscript = false; // as loaded; a save stores configapplied
    QString Commandline;

    // K\Settings
    qint32 Priority = 0;
    bool Logtodir = true;
    bool Logistodb = false;
    QString DBServer;
    QString DBPort;
    QString DBName;
    QString DBUser;
    QString DBPass; // clear text; the tree holds it protected
    bool AutostartSnort = false;
    bool Snortservice = false;
    bool Noprocess = false;
    bool Minimizeconsole = false;
    bool Norestart = false;
    bool Filterset = false;
    bool AlertExeRun = false;
    bool ExternViewerRun = false;
    bool ExternHTMLRun = false;
    bool AlertMail = false;
    bool SMTPlogging = false;
    bool SQLHTMLDoReport = false;
    bool Logrotator = false;
    bool ShowRotation = false;
    bool AutoBlock = false;
    QString Firewallplugin;
    bool OinkActive = false;
    QString OinkPerl;
    QString Oinkscript;
    QString Oinkconf;
    qint32 OinkInterval = 15;
    QString Oinkrules;
    bool OinkDoBackup = false;
    QString OinkBackup;
    bool OinkReEnable = false;
    QString OinkLastModified; // written by the online update only
    // New rules are tried with Snort's test mode before Snort restarts on them (when a Snort
    // program is set).
    bool OinkSelfTest = true;

    // K\Options (SnortLogfile is logfolder + alertfilename below)
    QString AlarmWAV;
    QString AlertEXE;
    qint32 Logview = 1;
    QString ExternalViewer;
    QString ExternHTML;
    QString SMTPserver;
    QString Sender;
    qint32 AlertMailInterval = 60000;
    QString Recipients;
    bool AlertDBQuery = false;
    qint32 AlertDBOutput = 0;
    bool AlertDNS = false;
    bool Addlast = false;
    qint32 Addlastcount = 0;
    QString SMTPlogfile;
    // A secured, authenticated session with the mail relay: 0 plain, 1 STARTTLS, 2 TLS from the
    // start; AUTH when a user is set. All off for settings stored before they existed.
    qint32 SMTPSecurity = 0;
    QString SMTPUser;
    QString SMTPPass; // clear text; the tree holds it protected
    QString SQLReportHTML;
    QString SQLReportTemplate;
    bool SQLDNSResolve = false;
    qint32 Rotatetype = 0;
    QString Rotatedir;
    qint32 LogRotateHour = 0;
    qint32 LogRotateMinute = 0;
    qint32 LogRotateCombo = -1; // no weekday selected
    QString LogRotateInterval = QStringLiteral("0");
    double Nextrotate = 0.0;
    double Lastrotate = 0.0;

    // K\Options\Attachments and K\Options\Monitoring
    QStringList attachments;
    QStringList monitoredFiles;

    // K\Sound
    qint32 Soundtype = 0;

    // K\Objects
    QString Version = QStringLiteral("20");
    QString Snortexeedit;
    QString Parametersedit;
    QString Homenetedit;
    QString Interface;
    bool ActivityLog = false;
    bool ActLogStart = false;
    bool ActLogSnort = false;
    bool ActLogScript = false;
    bool ActLogFile = false;
    bool ActLogSQL = false;
    bool ActLogAlertMail = false;
    bool ActLogAutoBlock = false;
    bool ActLogRotation = false;
    bool ActLogOnlineupdate = false;
    bool ActLogExternal = false;
    bool ActPurgeLog = false;
    qint32 ActPurgeLimit = 2;
    QString Rulefile;
    QString Filterfile;
    bool Ruletestingorder = false;
    QString ExternalIDSeditor;
    QString Classification;
    bool Inlineconfig = false;
    bool Remotesyslog = false;
    QString Syslogip;
    QString Syslogport;
    bool NTeventlog = false;
    bool DisableLogging = false;
    bool Alertmodeset = false;
    bool Alertmodefast = false;
    bool Alertmodefull = true;
    bool ARP = false;
    bool Applayer = false;
    bool Secondlayer = false; // "2ndlayer"
    bool Dump802 = false;
    bool Payloaddata = false;
    bool Rawpackets = false;
    bool Stream4option = false;
    bool TCPdumpformat = false;
    bool ObfuscateIP = false;
    bool Interfacename = false;
    bool Referencecheck = false;
    qint32 Referencemode = 2; // 1 basic, 2 url
    bool UTC = false;
    bool Year = false;
    QString Snaplenedit;
    bool Checksumcheck = false;
    qint32 Checksummode = 1; // 1 all ... 6 none
    bool Quorvanestart = false;
    // Look-up addresses of rule references, "%1" standing for the id; empty uses the built-in
    // address (docs/reference-lookups.md).
    QString Lookupbugtraq;
    QString Lookupcve;
    QString Lookuparachnids;
    QString Lookupmcafee;
    QString Lookupnessus;
    // The alert log viewer's keyword search and whois pages, "%1" standing for the looked-up
    // text; empty uses the built-in address.
    QString Lookupcvesearch;
    QString Lookupwhois;

    // Derived at run time
    bool configapplied = false;
    // With a trailing separator when not empty. Until a log path is applied they name Snort's
    // own default alert file on this platform.
    QString logfolder = QStringLiteral("/var/log/snort/");
    QString alertfilename = QStringLiteral("alert");

    bool operator==(const TConsoleSettings &) const = default;
};

} // namespace qv
