#pragma once

#include "console/alerts/databaseconnection.h"
#include "console/base/consolesettings.h"

#include <QString>
#include <QStringList>

namespace qv {

// The applied settings alert detection and its dispatch run on, copied from the console's
// settings by the wiring at every apply.
struct DetectionSettings
{
    bool Logtodir = false;
    bool Logistodb = false;
    QStringList monitoredFiles;
    QString alertLog; // SnortLogfile: the alert log the AutoBlock run reads
    DatabaseConnection database;
    bool AutoBlock = false;
    QString Firewallplugin;
    bool AlertExeRun = false;
    QString AlertEXE;
    bool AlertMail = false;
    bool ActivityLog = false;
    bool ActLogFile = false;
    bool ActLogSQL = false;
    bool ActLogExternal = false;
    bool ActLogAutoBlock = false;
};

// The applied console settings as detection reads them: the alert log is the log folder and the
// file name together, an empty port is MySQL's.
DetectionSettings detectionsettings(const TConsoleSettings &settings);

} // namespace qv
