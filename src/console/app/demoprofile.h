#pragma once

#include <QString>

namespace qv {

class SettingsStore;

// A profile for trying the console without Snort: the Snort stand-in plays Snort in a folder
// of its own and writes an alert every few seconds. Its alerts and its activity entry say that
// they are a simulation.
namespace demoprofile {

constexpr int AlertIntervalMs = 5000;
inline const QString AlertMessage =
    QStringLiteral("SIMULATION - Quorvane demo alert, no real traffic");

// The profile's folder below the program folder.
QString folderIn(const QString &programFolder);
// The stand-in shipped with the console: beside it in a build tree
// (../../tools/snortsim/snortsim), or below libexec when installed. Empty when there is none.
QString findStandIn(const QString &executableFolder);
// Writes the configuration, rule and control files below folder and saves applied settings that
// run the stand-in with file monitoring, Snort started with the console and every activity
// entry on.
bool create(const QString &folder, const QString &standIn, SettingsStore &store, QString *error);
// Points the stand-in at the profile's control file when the profile exists (a stand-in reads
// its orders from the environment it inherits).
void useIfPresent(const QString &folder);

} // namespace demoprofile

} // namespace qv
