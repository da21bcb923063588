#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qv {

// Where Snort's alerts go when it logs to the system log (its -E/-s switches): the journal, or
// the classic syslog file, and the desktop's own log viewer if one is installed. This takes the
// place of the event viewer that a console on another system would open.
struct SystemLogSources
{
    // Desktop log viewers, by program name, in order of preference.
    QStringList viewers = {QStringLiteral("gnome-logs"), QStringLiteral("ksystemlog")};
    QString journalctl = QStringLiteral("journalctl");
    QString syslogFile = QStringLiteral("/var/log/syslog");
    // Snort's syslog identifier.
    QString identifier = QStringLiteral("snort");
};

// The first installed desktop log viewer, by full path; empty when none is installed.
QString desktoplogviewer(const SystemLogSources &sources);

// Snort's lines of the system log, oldest first: the journal's (journalctl -t snort, run without
// a shell, at most 30 seconds), else the syslog file's lines that name the identifier. False
// with the reason when neither can be read.
bool snortsysloglines(const SystemLogSources &sources, QByteArray *lines, QString *error);

} // namespace qv
