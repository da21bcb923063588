/*
 * Builds the detection settings by copying the console's flags, file list and program fields
 * across unchanged. Only two values are derived: the alert log path and the database port.
 */
#include "console/alerts/detectionsettings.h"

namespace qv {

DetectionSettings detectionsettings(const TConsoleSettings &settings)
{
    DetectionSettings detection;
    detection.Logtodir = settings.Logtodir;
    detection.Logistodb = settings.Logistodb;
    detection.monitoredFiles = settings.monitoredFiles;
    // Plain concatenation with no separator added, so "/var/log/snort/" and "alert" give
    // "/var/log/snort/alert", while a folder without its trailing separator runs straight into the
    // file name.
    detection.alertLog = settings.logfolder + settings.alertfilename;
    // An empty port becomes DatabaseConnection::DefaultPort written as text; any other port text
    // is passed on as given, unchecked.
    detection.database = {settings.DBServer,
                          settings.DBPort.isEmpty()
                              ? QString::number(DatabaseConnection::DefaultPort)
                              : settings.DBPort,
                          settings.DBName, settings.DBUser, settings.DBPass};
    detection.AutoBlock = settings.AutoBlock;
    detection.Firewallplugin = settings.Firewallplugin;
    detection.AlertExeRun = settings.AlertExeRun;
    detection.AlertEXE = settings.AlertEXE;
    detection.AlertMail = settings.AlertMail;
    detection.ActivityLog = settings.ActivityLog;
    detection.ActLogFile = settings.ActLogFile;
    detection.ActLogSQL = settings.ActLogSQL;
    detection.ActLogExternal = settings.ActLogExternal;
    detection.ActLogAutoBlock = settings.ActLogAutoBlock;
    return detection;
}

} // namespace qv
