#include "servicejournal.h"

#include "systemdservicemanager.h"

#include <QProcess>
#include <QStandardPaths>

namespace qv {

namespace {

// journalctl answers at once; a journal that hangs must not freeze the caller for long.
constexpr int JournalTimeoutMs = 5000;

} // namespace

QStringList servicejournallines(const QString &name, int count)
{
    const QString unit = SystemdServiceManager::unitName(name);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("journalctl"));
    if (unit.isEmpty() || program.isEmpty() || count <= 0)
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, {QStringLiteral("-u"), unit, QStringLiteral("-n"),
                            QString::number(count), QStringLiteral("--no-pager")});
    if (!process.waitForStarted())
        return {};
    if (!process.waitForFinished(JournalTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // journalctl's own markers ("-- No entries --", boot lines) are not the service's output.
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("-- ")); });
    while (lines.size() > count)
        lines.removeFirst();
    return lines;
}

} // namespace qv
