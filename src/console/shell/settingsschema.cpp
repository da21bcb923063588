/*
 * Lists every stored console value once, with its key below the base key, its value name, the
 * settings field it fills, what a load does when it is missing, and any special rule. The store
 * walks this table in order for load, save and saveValues, so row order is save order. Each
 * field's kind follows from the type of its member pointer. Base, \Settings and \Options rows
 * mostly clear the applied flag when absent, while \Objects rows mostly keep the field. The two
 * counted lists sit under their own keys with an item prefix, and the monitored-file list loads at
 * most 100 items.
 */
#include "console/shell/settingsschema.h"

namespace qv {

namespace {

using T = TConsoleSettings;
using Absent = SettingsAbsent;
using Rule = SettingsRule;

// clang-format off
const SettingsEntry schema[] = {
    {settingskeys::base, "Createdscript", &T::Createdscript, Absent::NotApplied, Rule::AppliedFlag},
    {settingskeys::base, "Commandline", &T::Commandline, Absent::NotApplied},

    {settingskeys::settings, "Priority", &T::Priority, Absent::NotApplied, Rule::Priority},
    {settingskeys::settings, "Logtodir", &T::Logtodir, Absent::NotApplied},
    {settingskeys::settings, "Logistodb", &T::Logistodb, Absent::NotApplied},
    {settingskeys::settings, "DBServer", &T::DBServer, Absent::NotApplied},
    {settingskeys::settings, "DBPort", &T::DBPort, Absent::NotApplied},
    {settingskeys::settings, "DBName", &T::DBName, Absent::NotApplied},
    {settingskeys::settings, "DBUser", &T::DBUser, Absent::NotApplied},
    {settingskeys::settings, "DBPass", &T::DBPass, Absent::NotApplied, Rule::Secret},
    {settingskeys::settings, "AutostartSnort", &T::AutostartSnort, Absent::NotApplied},
    {settingskeys::settings, "Snortservice", &T::Snortservice, Absent::NotApplied},
    {settingskeys::settings, "Noprocess", &T::Noprocess, Absent::NotApplied},
    {settingskeys::settings, "Minimizeconsole", &T::Minimizeconsole, Absent::NotApplied},
    {settingskeys::settings, "Norestart", &T::Norestart, Absent::NotApplied},
    {settingskeys::settings, "Filterset", &T::Filterset, Absent::NotApplied},
    {settingskeys::settings, "AlertExeRun", &T::AlertExeRun, Absent::NotApplied},
    {settingskeys::settings, "ExternViewerRun", &T::ExternViewerRun, Absent::NotApplied},
    {settingskeys::settings, "ExternHTMLRun", &T::ExternHTMLRun, Absent::NotApplied},
    {settingskeys::settings, "AlertMail", &T::AlertMail, Absent::NotApplied},
    {settingskeys::settings, "SMTPlogging", &T::SMTPlogging, Absent::NotApplied},
    {settingskeys::settings, "SQLHTMLDoReport", &T::SQLHTMLDoReport, Absent::NotApplied},
    {settingskeys::settings, "Logrotator", &T::Logrotator, Absent::NotApplied},
    {settingskeys::settings, "ShowRotation", &T::ShowRotation, Absent::NotApplied},
    {settingskeys::settings, "AutoBlock", &T::AutoBlock, Absent::NotApplied},
    {settingskeys::settings, "Firewallplugin", &T::Firewallplugin, Absent::NotApplied},
    {settingskeys::settings, "OinkActive", &T::OinkActive, Absent::NotApplied},
    {settingskeys::settings, "OinkPerl", &T::OinkPerl, Absent::NotApplied},
    {settingskeys::settings, "Oinkscript", &T::Oinkscript, Absent::NotApplied},
    {settingskeys::settings, "Oinkconf", &T::Oinkconf, Absent::NotApplied},
    {settingskeys::settings, "OinkInterval", &T::OinkInterval, Absent::NotApplied},
    {settingskeys::settings, "Oinkrules", &T::Oinkrules, Absent::NotApplied},
    {settingskeys::settings, "OinkDoBackup", &T::OinkDoBackup, Absent::NotApplied},
    {settingskeys::settings, "OinkBackup", &T::OinkBackup, Absent::NotApplied},
    {settingskeys::settings, "OinkReEnable", &T::OinkReEnable, Absent::NotApplied},
    {settingskeys::settings, "OinkLastModified", &T::OinkLastModified, Absent::Clear, Rule::NotWritten},

    {settingskeys::options, "SnortLogfile", &T::logfolder, Absent::NotApplied, Rule::LogPath},
    {settingskeys::options, "AlarmWAV", &T::AlarmWAV, Absent::NotApplied},
    {settingskeys::options, "AlertEXE", &T::AlertEXE, Absent::NotApplied},
    {settingskeys::options, "Logview", &T::Logview, Absent::NotApplied, Rule::Logview},
    {settingskeys::options, "ExternalViewer", &T::ExternalViewer, Absent::NotApplied},
    {settingskeys::options, "ExternHTML", &T::ExternHTML, Absent::NotApplied},
    {settingskeys::options, "SMTPserver", &T::SMTPserver, Absent::NotApplied},
    {settingskeys::options, "Sender", &T::Sender, Absent::NotApplied},
    {settingskeys::options, "AlertMailInterval", &T::AlertMailInterval, Absent::NotApplied, Rule::WholeMinutes},
    {settingskeys::options, "Recipients", &T::Recipients, Absent::NotApplied},
    {settingskeys::options, "AlertDBQuery", &T::AlertDBQuery, Absent::NotApplied},
    {settingskeys::options, "AlertDBOutput", &T::AlertDBOutput, Absent::NotApplied},
    {settingskeys::options, "AlertDNS", &T::AlertDNS, Absent::NotApplied},
    {settingskeys::options, "Addlast", &T::Addlast, Absent::NotApplied},
    {settingskeys::options, "Addlastcount", &T::Addlastcount, Absent::NotApplied},
    {settingskeys::options, "SMTPlogfile", &T::SMTPlogfile, Absent::NotApplied},
    {settingskeys::options, "SQLReportHTML", &T::SQLReportHTML, Absent::NotApplied},
    {settingskeys::options, "SQLReportTemplate", &T::SQLReportTemplate, Absent::NotApplied},
    {settingskeys::options, "SQLDNSResolve", &T::SQLDNSResolve, Absent::NotApplied},
    {settingskeys::options, "Rotatetype", &T::Rotatetype, Absent::NotApplied},
    {settingskeys::options, "Rotatedir", &T::Rotatedir, Absent::NotApplied},
    {settingskeys::options, "LogRotateHour", &T::LogRotateHour, Absent::NotApplied},
    {settingskeys::options, "LogRotateMinute", &T::LogRotateMinute, Absent::NotApplied},
    {settingskeys::options, "LogRotateCombo", &T::LogRotateCombo, Absent::NotApplied},
    {settingskeys::options, "LogRotateInterval", &T::LogRotateInterval, Absent::NotApplied},
    {settingskeys::options, "Nextrotate", &T::Nextrotate, Absent::NotApplied},
    {settingskeys::options, "Lastrotate", &T::Lastrotate, Absent::NotApplied},

    {settingskeys::attachments, "AttachCount", &T::attachments, Absent::Keep, Rule::CountedList, "IDSFile"},
    {settingskeys::monitoring, "MonitorCount", &T::monitoredFiles, Absent::Keep, Rule::CountedList, "CheckFile", 100},

    {settingskeys::sound, "Soundtype", &T::Soundtype, Absent::NotApplied},

    {settingskeys::objects, "Version", &T::Version, Absent::Keep, Rule::VersionText},
    {settingskeys::objects, "Snortexeedit", &T::Snortexeedit, Absent::Keep},
    {settingskeys::objects, "Parametersedit", &T::Parametersedit, Absent::Keep},
    {settingskeys::objects, "Homenetedit", &T::Homenetedit, Absent::Keep},
    {settingskeys::objects, "Interface", &T::Interface, Absent::Keep},
    {settingskeys::objects, "ActivityLog", &T::ActivityLog, Absent::Keep},
    {settingskeys::objects, "ActLogStart", &T::ActLogStart, Absent::Keep},
    {settingskeys::objects, "ActLogSnort", &T::ActLogSnort, Absent::Keep},
    {settingskeys::objects, "ActLogScript", &T::ActLogScript, Absent::Keep},
    {settingskeys::objects, "ActLogFile", &T::ActLogFile, Absent::Keep},
    {settingskeys::objects, "ActLogSQL", &T::ActLogSQL, Absent::Keep},
    {settingskeys::objects, "ActLogAlertMail", &T::ActLogAlertMail, Absent::Keep},
    {settingskeys::objects, "ActLogAutoBlock", &T::ActLogAutoBlock, Absent::Keep},
    {settingskeys::objects, "ActLogRotation", &T::ActLogRotation, Absent::Keep},
    {settingskeys::objects, "ActLogOnlineupdate", &T::ActLogOnlineupdate, Absent::Keep},
    {settingskeys::objects, "ActLogExternal", &T::ActLogExternal, Absent::Keep},
    {settingskeys::objects, "ActPurgeLog", &T::ActPurgeLog, Absent::Keep},
    {settingskeys::objects, "ActPurgeLimit", &T::ActPurgeLimit, Absent::Keep},
    {settingskeys::objects, "Rulefile", &T::Rulefile, Absent::Keep, Rule::ExistingFile},
    {settingskeys::objects, "Filterfile", &T::Filterfile, Absent::Keep, Rule::FilterFile},
    {settingskeys::objects, "Ruletestingorder", &T::Ruletestingorder, Absent::Keep},
    {settingskeys::objects, "ExternalIDSeditor", &T::ExternalIDSeditor, Absent::Keep},
    {settingskeys::objects, "Classification", &T::Classification, Absent::NotApplied, Rule::NotEmpty},
    {settingskeys::objects, "Inlineconfig", &T::Inlineconfig, Absent::Keep},
    {settingskeys::objects, "Remotesyslog", &T::Remotesyslog, Absent::Keep},
    {settingskeys::objects, "Syslogip", &T::Syslogip, Absent::Keep},
    {settingskeys::objects, "Syslogport", &T::Syslogport, Absent::Keep},
    {settingskeys::objects, "NTeventlog", &T::NTeventlog, Absent::Keep},
    {settingskeys::objects, "DisableLogging", &T::DisableLogging, Absent::Keep},
    {settingskeys::objects, "Alertmodeset", &T::Alertmodeset, Absent::Keep},
    {settingskeys::objects, "Alertmodefast", &T::Alertmodefast, Absent::Keep},
    {settingskeys::objects, "Alertmodefull", &T::Alertmodefull, Absent::Keep},
    {settingskeys::objects, "ARP", &T::ARP, Absent::Keep},
    {settingskeys::objects, "Applayer", &T::Applayer, Absent::Keep},
    {settingskeys::objects, "2ndlayer", &T::Secondlayer, Absent::Keep},
    {settingskeys::objects, "Dump802", &T::Dump802, Absent::Keep},
    {settingskeys::objects, "Payloaddata", &T::Payloaddata, Absent::Keep},
    {settingskeys::objects, "Rawpackets", &T::Rawpackets, Absent::Keep},
    {settingskeys::objects, "Stream4option", &T::Stream4option, Absent::Keep},
    {settingskeys::objects, "TCPdumpformat", &T::TCPdumpformat, Absent::Keep},
    {settingskeys::objects, "ObfuscateIP", &T::ObfuscateIP, Absent::Keep},
    {settingskeys::objects, "Interfacename", &T::Interfacename, Absent::Keep},
    {settingskeys::objects, "Referencecheck", &T::Referencecheck, Absent::Keep},
    {settingskeys::objects, "Referencemode", &T::Referencemode, Absent::Keep, Rule::ReferenceMode},
    {settingskeys::objects, "UTC", &T::UTC, Absent::Keep},
    {settingskeys::objects, "Year", &T::Year, Absent::Keep},
    {settingskeys::objects, "Snaplenedit", &T::Snaplenedit, Absent::Keep},
    {settingskeys::objects, "Checksumcheck", &T::Checksumcheck, Absent::Keep},
    {settingskeys::objects, "Checksummode", &T::Checksummode, Absent::Keep, Rule::ChecksumMode},
    {settingskeys::objects, "Quorvanestart", &T::Quorvanestart, Absent::Keep},
};
// clang-format on

} // namespace

// Some names differ from their fields. "SnortLogfile" is stored from the row's logfolder member,
// but its LogPath rule loads and saves the pair logfolder plus alertfilename. "2ndlayer" fills
// Secondlayer. OinkLastModified is skipped by a full save and empties the field when absent, and
// only saveValues writes it, when it is named.
std::span<const SettingsEntry> settingsSchema()
{
    // The view stays valid for the whole run. The store reads the rows that have the ExistingFile,
    // FilterFile and NotEmpty rules through std::get on a QString member. A row given one of those
    // rules must therefore hold a QString member, or std::get throws std::bad_variant_access.
    return schema;
}

} // namespace qv
