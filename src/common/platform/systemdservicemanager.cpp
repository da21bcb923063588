/*
 * Maps the generic service operations onto systemd by running systemctl and by writing unit files.
 * Every operation first turns the service name into a unit name with unitName(), and refuses a
 * remote machine or an invalid name before anything runs. Status comes from the LoadState and
 * ActiveState properties of systemctl show. Starts and stops are only requested, so the caller
 * polls queryStatus(). Install and uninstall write or remove the unit file and then run
 * daemon-reload so systemd sees the change. Every systemctl call goes through systemctl(), which
 * bounds it by CommandTimeout and merges its output streams.
 */
#include "systemdservicemanager.h"

#include "systemdunitfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace qv {

namespace {

const QString serviceSuffix = QStringLiteral(".service");

// Gives the value of a NAME=value line in systemctl show output, or empty when no line has that
// name: for "LoadState=loaded\nActiveState=active" and ActiveState it gives "active". The first
// matching line wins.
QString property(const QString &output, const QString &name)
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return {};
}

} // namespace

SystemdServiceManager::SystemdServiceManager(QString unitFolder)
    : m_unitFolder(std::move(unitFolder))
{}

QString SystemdServiceManager::unitFolder() const
{
    // A folder given to the constructor beats the environment variable, which beats the default
    // folder.
    if (!m_unitFolder.isEmpty())
        return m_unitFolder;
    const QString fromEnvironment = qEnvironmentVariable(UnitFolderVariable);
    return fromEnvironment.isEmpty() ? QString::fromLatin1(DefaultUnitFolder) : fromEnvironment;
}

QString SystemdServiceManager::unitName(const QString &name)
{
    // Service names compare without regard to case, unit names do not: the unit takes the
    // lower-case form. Only what systemd allows in a unit name passes, so a name can neither
    // leave the unit folder nor be taken for an option.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_@:][A-Za-z0-9_@:.\\-]*$"));
    // Lower-casing first makes "SnortSvc" and "snortsvc" the same unit. A trailing .service is
    // stripped, so "Foo.service" and "Foo" both give foo.service and never foo.service.service.
    QString unit = name.toLower();
    if (unit.endsWith(serviceSuffix))
        unit.chop(serviceSuffix.size());
    // The first character may not be a dot or a hyphen, so ".." or "-x" fails, and no slash passes
    // anywhere. The 255 limit counts the 8-character suffix, so the name part may have at most 247
    // characters.
    if (!valid.match(unit).hasMatch() || unit.size() + serviceSuffix.size() > 255)
        return {};
    return unit + serviceSuffix;
}

SystemdServiceManager::Run SystemdServiceManager::systemctl(const QStringList &arguments)
{
    Run run;
    // systemctl is looked up on PATH at each call. Not finding it is an ordinary failure, with the
    // reason in output.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    if (program.isEmpty()) {
        run.output = QStringLiteral("systemctl was not found");
        return run;
    }
    QProcess process;
    // Merged channels let one readAll() return both the normal text and the error text for the
    // caller's messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        run.output = process.errorString();
        return run;
    }
    // On timeout the process is killed and reaped so it does not linger. What it printed so far is
    // kept, and ok stays false.
    if (!process.waitForFinished(CommandTimeout)) {
        process.kill();
        process.waitForFinished();
        run.output = QString::fromLocal8Bit(process.readAll()) +
                     QStringLiteral("\nsystemctl did not answer in time");
        return run;
    }
    run.output = QString::fromLocal8Bit(process.readAll());
    // A crash and a nonzero exit code both count as failure, even when output was produced.
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

void SystemdServiceManager::addOutput(ServiceCommandResult &result, const QString &output)
{
    // Each nonblank output line becomes one trimmed result line, so systemctl's indentation and
    // blank lines never reach the user.
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            result.lines << trimmed;
    }
}

bool SystemdServiceManager::queryStatus(const QString &machine, const QString &name,
                                        ServiceStatus &status)
{
    const QString unit = unitName(name);
    // False means the status is unknown. In each such case the caller's status is left untouched.
    if (!machine.isEmpty() || unit.isEmpty())
        return false;
    const Run run = systemctl(
        {QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"), unit});
    if (!run.ok)
        return false;
    const QString loadState = property(run.output, QStringLiteral("LoadState"));
    // systemctl show also answers for units it does not know, with LoadState=not-found, so a
    // successful run alone does not prove the service exists.
    if (loadState.isEmpty() || loadState == QLatin1String("not-found"))
        return false;

    const QString activeState = property(run.output, QStringLiteral("ActiveState"));
    // The status is reset so no field from the caller's earlier status survives. waitHint is
    // PollInterval unless the unit is running.
    status = ServiceStatus();
    status.waitHint = PollInterval;
    // systemd counts no check points: a pending start or stop is 1, anything settled is 0, so a
    // start that fails (activating -> failed) lowers the check point and ends the wait.
    if (activeState == QLatin1String("active") || activeState == QLatin1String("reloading")) {
        status.state = ServiceRunning;
        status.waitHint = 0;
    } else if (activeState == QLatin1String("activating")) {
        status.state = ServiceStartPending;
        status.checkPoint = 1;
    } else if (activeState == QLatin1String("deactivating")) {
        status.state = ServiceStopPending;
        status.checkPoint = 1;
    } else if (activeState == QLatin1String("inactive") || activeState == QLatin1String("failed")) {
        status.state = ServiceStopped;
    } else {
        // Any other state, such as maintenance, reads as unknown.
        status.state = ServiceUnknown;
    }
    return true;
}

bool SystemdServiceManager::requestStart(const QString &machine, const QString &name)
{
    const QString unit = unitName(name);
    if (!machine.isEmpty() || unit.isEmpty())
        return false;
    // The wait for the running state is the caller's, which serves events meanwhile.
    return systemctl({QStringLiteral("start"), QStringLiteral("--no-block"), unit}).ok;
}

bool SystemdServiceManager::requestStop(const QString &machine, const QString &name)
{
    const QString unit = unitName(name);
    if (!machine.isEmpty() || unit.isEmpty())
        return false;
    return systemctl({QStringLiteral("stop"), QStringLiteral("--no-block"), unit}).ok;
}

bool SystemdServiceManager::setAutoStart(const QString &machine, const QString &name)
{
    const QString unit = unitName(name);
    if (!machine.isEmpty() || unit.isEmpty())
        return false;
    // enable only links the unit into its target for the next boot; it does not start the unit.
    return systemctl({QStringLiteral("enable"), unit}).ok;
}

ServiceCommandResult SystemdServiceManager::install(const QString &machine,
                                                    const ServiceDefinition &definition)
{
    ServiceCommandResult result;
    const QString unit = unitName(definition.name);
    if (!machine.isEmpty()) {
        result.lines << QStringLiteral("Services can only be installed on this machine");
        return result;
    }
    if (unit.isEmpty()) {
        result.lines << QStringLiteral("Invalid service name: %1").arg(definition.name);
        return result;
    }
    // Checked before anything is written, so a unit that could never start is not installed.
    const QFileInfo program(definition.program);
    if (!program.isFile() || !program.isExecutable()) {
        result.lines
            << QStringLiteral("Program not found or not executable: %1").arg(definition.program);
        return result;
    }
    QString error;
    // An empty text means the definition cannot be written as a unit; error already says why.
    const QString text = SystemdUnitFile::text(definition, &error);
    if (text.isEmpty()) {
        result.lines << error;
        return result;
    }

    const QString folder = unitFolder();
    const QString path = QDir(folder).filePath(unit);
    // QSaveFile writes to a temporary file, and commit() renames it over the unit, so a failed
    // write leaves any earlier unit whole. Mode 0644 lets everyone read the unit while only the
    // owner writes it.
    QSaveFile file(path);
    // mkpath creates a custom unit folder that does not exist yet.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(text.toUtf8()) < 0 ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup | QFileDevice::ReadOther) ||
        !file.commit()) {
        result.lines << QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return result;
    }
    result.lines << QStringLiteral("Unit %1 written").arg(path);

    // Without daemon-reload systemd keeps its old view of the unit. A failed reload leaves the new
    // file in place, but the outcome is not set to Done.
    const Run reload = systemctl({QStringLiteral("daemon-reload")});
    addOutput(result, reload.output);
    if (!reload.ok) {
        result.lines << QStringLiteral("systemd did not reload its units");
        return result;
    }
    result.lines << QStringLiteral("Service %1 installed as %2").arg(definition.name, unit);
    result.outcome = ServiceCommandResult::Done;
    return result;
}

ServiceCommandResult SystemdServiceManager::uninstall(const QString &machine, const QString &name)
{
    ServiceCommandResult result;
    const QString unit = unitName(name);
    if (!machine.isEmpty()) {
        result.lines << QStringLiteral("Services can only be removed on this machine");
        return result;
    }
    if (unit.isEmpty()) {
        result.lines << QStringLiteral("Invalid service name: %1").arg(name);
        return result;
    }
    const QString path = QDir(unitFolder()).filePath(unit);
    // A missing unit file has its own outcome, NotInstalled, distinct from a failure.
    if (!QFileInfo::exists(path)) {
        result.lines << QStringLiteral("Service %1 is not installed").arg(name);
        result.outcome = ServiceCommandResult::NotInstalled;
        return result;
    }

    // Stopped and disabled first: a removed unit must leave no process and no start link behind.
    const Run disable = systemctl({QStringLiteral("disable"), QStringLiteral("--now"), unit});
    addOutput(result, disable.output);
    // A failed disable is only reported; the removal still goes on.
    if (!disable.ok)
        result.lines << QStringLiteral("systemd did not stop and disable %1").arg(unit);

    QFile file(path);
    // When the file cannot be removed, the unit may already be stopped and disabled; the outcome
    // is then not set to Done.
    if (!file.remove()) {
        result.lines << QStringLiteral("Cannot remove %1: %2").arg(path, file.errorString());
        return result;
    }
    result.lines << QStringLiteral("Unit %1 removed").arg(path);

    // Reloading makes systemd forget the removed unit.
    const Run reload = systemctl({QStringLiteral("daemon-reload")});
    addOutput(result, reload.output);
    if (!reload.ok) {
        result.lines << QStringLiteral("systemd did not reload its units");
        return result;
    }
    result.lines << QStringLiteral("Service %1 removed").arg(name);
    result.outcome = ServiceCommandResult::Done;
    return result;
}

} // namespace qv
