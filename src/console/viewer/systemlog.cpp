/*
 * Finds the desktop log viewer and reads Snort's lines of the system log. snortsysloglines tries
 * the journal first and falls back to the syslog file. It keeps the journal's failure reason, so
 * the error returned when both fail names both sources.
 */
#include "console/viewer/systemlog.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace qv {

QString desktoplogviewer(const SystemLogSources &sources)
{
    for (const QString &viewer : sources.viewers) {
        const QString found = QStandardPaths::findExecutable(viewer);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool snortsysloglines(const SystemLogSources &sources, QByteArray *lines, QString *error)
{
    QString journalError;
    const QString journalctl = QStandardPaths::findExecutable(sources.journalctl);
    if (!journalctl.isEmpty()) {
        QProcess journal;
        journal.start(journalctl, {QStringLiteral("-t"), sources.identifier,
                                   QStringLiteral("--no-pager"), QStringLiteral("-q")});
        // The journal counts only when journalctl finishes within 30 seconds, exits normally and
        // returns code 0; any other outcome falls through to the file.
        if (journal.waitForFinished(30000) && journal.exitStatus() == QProcess::NormalExit &&
            journal.exitCode() == 0) {
            *lines = journal.readAllStandardOutput();
            return true;
        }
        // A hung or failed journalctl is killed and given a second to end before the file is
        // tried.
        journal.kill();
        journal.waitForFinished(1000);
        journalError = QStringLiteral("the journal cannot be read");
    } else {
        journalError = QStringLiteral("journalctl is not installed");
    }

    QFile syslog(sources.syslogFile);
    if (!syslog.open(QIODevice::ReadOnly)) {
        if (error)
            *error = journalError + QStringLiteral("; ") + sources.syslogFile +
                     QStringLiteral(": ") + syslog.errorString();
        return false;
    }
    // The file holds the lines of every program. A plain byte match on the identifier keeps
    // Snort's lines, and also any other line that happens to contain it.
    const QByteArray marker = sources.identifier.toUtf8();
    lines->clear();
    while (!syslog.atEnd()) {
        const QByteArray line = syslog.readLine();
        if (line.contains(marker))
            lines->append(line);
    }
    return true;
}

} // namespace qv
