/*
 * Exercises SystemdServiceManager, the generic service functions that route through it, and
 * SystemdUnitFile, which quotes words and builds unit text. init prepends a temporary folder with
 * a shell script named systemctl to PATH and points the unit-folder variable at a second temporary
 * folder; cleanup puts both back. Cases decide how systemctl answers by writing the script's
 * control files through setState, setExitCode and writeFile. They check the exact commands it
 * received through calls() and the unit file written under unitPath(). Pure functions (unitName,
 * quoteWord, unit text) are checked straight from their data rows.
 */
#include "common/platform/cwinsrvc.h"
#include "common/platform/systemdservicemanager.h"
#include "common/platform/systemdunitfile.h"
#include "support/manualserviceclock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qv;

// The systemd back end against a stand-in `systemctl` put first on PATH. The stand-in logs its
// arguments (tab-separated, one call a line), prints the unit's state file for "show" (a unit
// without one is not found), prints output-<verb> when that file exists, copies after-start into
// the unit's state file on "start", and ends with the code in exit-<verb> (0 without it).
class TestSystemdServiceManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unitName_data();
    void unitName();
    void unitFolderFromTheEnvironment();
    void quoteWord_data();
    void quoteWord();
    void unitTextRefusals_data();
    void unitTextRefusals();

    void queryStatus_data();
    void queryStatus();
    void requestsRunTheirCommands_data();
    void requestsRunTheirCommands();
    void otherMachinesAreNotServed();
    void missingSystemctlFails();

    void installWritesTheUnitAndReloads();
    void installReplacesAnEarlierUnit();
    void installRefusals_data();
    void installRefusals();
    void installReportsAFailedReload();
    void installReportsAnUnwritableFolder();
    void uninstallOfAMissingServiceDoesNothing();
    void uninstallStopsDisablesRemovesAndReloads();
    void uninstallReportsAFileThatStays();

    void serviceFunctionsOverSystemd();

private:
    // Every control file the script reads, and its calls.log, live in m_bin.
    QString binPath(const QString &name) const { return m_bin->filePath(name); }
    // QVERIFY and QCOMPARE inside this helper return from the helper only; the calling case keeps
    // running after a recorded failure.
    void writeFile(const QString &path, const QByteArray &data) const;
    void setState(const QString &unit, const QByteArray &state) const;
    void setExitCode(const QString &verb, int code) const;
    QStringList calls() const;
    // Where install writes the unit for the name SnortSvc: the name is lowercased and given the
    // .service suffix.
    QString unitPath() const { return m_units->filePath(QStringLiteral("snortsvc.service")); }
    // Describes a program whose path and working folder contain a space, with arguments holding a
    // blank, a percent sign, a dollar sign, a quote and a backslash, so every kind of escaping
    // shows in the unit text. init creates the program file and makes it executable.
    ServiceDefinition snortDefinition() const;

    // Three temporary folders, all new for each case: the script and its files, the unit folder,
    // and the program with its working folder.
    std::unique_ptr<QTemporaryDir> m_bin;
    std::unique_ptr<QTemporaryDir> m_units;
    std::unique_ptr<QTemporaryDir> m_snort;
    // Values from before init, restored by cleanup.
    QByteArray m_oldPath;
    QByteArray m_oldUnitFolder;
};

void TestSystemdServiceManager::writeFile(const QString &path, const QByteArray &data) const
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

// The script runs a loop that leaves its last argument in unit, so the file name must use the full
// unit name, such as snortsvc.service.
void TestSystemdServiceManager::setState(const QString &unit, const QByteArray &state) const
{
    writeFile(binPath(QStringLiteral("state-") + unit), state);
}

// The verb is the script's first argument, for example show, start or daemon-reload.
void TestSystemdServiceManager::setExitCode(const QString &verb, int code) const
{
    writeFile(binPath(QStringLiteral("exit-") + verb), QByteArray::number(code));
}

// Each script run appends one line of tab-joined arguments. A missing log means no run, which
// gives an empty list, and SkipEmptyParts drops the empty piece after the last newline.
QStringList TestSystemdServiceManager::calls() const
{
    QFile log(binPath(QStringLiteral("calls.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

ServiceDefinition TestSystemdServiceManager::snortDefinition() const
{
    ServiceDefinition definition;
    definition.name = QStringLiteral("SnortSvc");
    definition.description = QStringLiteral("Snort IDS service");
    definition.program = m_snort->filePath(QStringLiteral("snort bin/snort"));
    definition.arguments =
        QStringList{QStringLiteral("-c"),    QStringLiteral("/etc/snort/snort conf"),
                    QStringLiteral("-l"),    QStringLiteral("/var/log/100%"),
                    QStringLiteral("$HOME"), QStringLiteral("a\"b\\c")};
    definition.workingFolder = m_snort->filePath(QStringLiteral("snort bin"));
    return definition;
}

// QTemporaryDir is valid only when its folder was created, so one check covers all three.
void TestSystemdServiceManager::init()
{
    m_bin = std::make_unique<QTemporaryDir>();
    m_units = std::make_unique<QTemporaryDir>();
    m_snort = std::make_unique<QTemporaryDir>();
    QVERIFY(m_bin->isValid() && m_units->isValid() && m_snort->isValid());

    const QString script = binPath(QStringLiteral("systemctl"));
    writeFile(script, "#!/bin/sh\n"
                      "dir=$(dirname \"$0\")\n"
                      "verb=$1\n"
                      "for unit in \"$@\"; do :; done\n"
                      "{ printf '%s' \"$1\"; shift; for a in \"$@\"; do printf '\\t%s' \"$a\"; "
                      "done; printf '\\n'; } >> \"$dir/calls.log\"\n"
                      "[ -f \"$dir/output-$verb\" ] && cat \"$dir/output-$verb\"\n"
                      "if [ \"$verb\" = show ]; then\n"
                      "  if [ -f \"$dir/state-$unit\" ]; then cat \"$dir/state-$unit\";\n"
                      "  else printf 'LoadState=not-found\\nActiveState=inactive\\n'; fi\n"
                      "fi\n"
                      "if [ \"$verb\" = start ] && [ -f \"$dir/after-start\" ]; then\n"
                      "  cp \"$dir/after-start\" \"$dir/state-$unit\"; fi\n"
                      "[ -f \"$dir/exit-$verb\" ] && exit $(cat \"$dir/exit-$verb\")\n"
                      "exit 0\n");
    // Without the owner's execute bit, a PATH lookup would not run the script.
    QVERIFY(QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));

    QVERIFY(QDir().mkpath(m_snort->filePath(QStringLiteral("snort bin"))));
    const QString snort = m_snort->filePath(QStringLiteral("snort bin/snort"));
    // The program only has to exist and be executable; install checks both.
    writeFile(snort, "#!/bin/sh\n");
    QVERIFY(QFile::setPermissions(snort, QFile::permissions(snort) | QFileDevice::ExeOwner));

    m_oldPath = qgetenv("PATH");
    // Putting the folder first makes this script win over any systemctl installed on the machine.
    qputenv("PATH", QFile::encodeName(m_bin->path()) + ':' + m_oldPath);
    m_oldUnitFolder = qgetenv(SystemdServiceManager::UnitFolderVariable);
    qputenv(SystemdServiceManager::UnitFolderVariable, QFile::encodeName(m_units->path()));
}

// The unit-folder variable is unset again when the saved copy is null, and otherwise set back to
// it.
void TestSystemdServiceManager::cleanup()
{
    qputenv("PATH", m_oldPath);
    if (m_oldUnitFolder.isNull())
        qunsetenv(SystemdServiceManager::UnitFolderVariable);
    else
        qputenv(SystemdServiceManager::UnitFolderVariable, m_oldUnitFolder);
}

// Names are lowercased and given .service, a name that already has the suffix is kept, and a
// template instance with @ is allowed. Every refused name gives an empty string: the bare suffix,
// a path with a slash or .., a leading "--", a blank, a line break, and a name of 300 characters.
void TestSystemdServiceManager::unitName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::newRow("Snort") << "SnortSvc"
                           << "snortsvc.service";
    QTest::newRow("web server") << "Apache_Marshlight"
                                << "apache_marshlight.service";
    QTest::newRow("database") << "MySql"
                              << "mysql.service";
    QTest::newRow("unit name given") << "snortsvc.service"
                                     << "snortsvc.service";
    QTest::newRow("template instance") << "getty@tty1"
                                       << "getty@tty1.service";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only the suffix") << ".service"
                                     << "";
    QTest::newRow("leaves the folder") << "../../etc/passwd"
                                       << "";
    QTest::newRow("slash") << "a/b"
                           << "";
    QTest::newRow("option") << "--now"
                            << "";
    QTest::newRow("blank") << "Snort Svc"
                           << "";
    QTest::newRow("line break") << "snort\nsvc"
                                << "";
    QTest::newRow("too long") << QString(300, QLatin1Char('a')) << "";
}

void TestSystemdServiceManager::unitName()
{
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QCOMPARE(SystemdServiceManager::unitName(name), unit);
}

// The variable set in init applies when no folder is given, a folder passed to the constructor
// wins over it, and with neither, /etc/systemd/system is used.
void TestSystemdServiceManager::unitFolderFromTheEnvironment()
{
    QCOMPARE(SystemdServiceManager().unitFolder(), m_units->path());
    QCOMPARE(SystemdServiceManager(QStringLiteral("/srv/units")).unitFolder(),
             QStringLiteral("/srv/units"));
    qunsetenv(SystemdServiceManager::UnitFolderVariable);
    QCOMPARE(SystemdServiceManager().unitFolder(), QStringLiteral("/etc/systemd/system"));
}

// Every word is wrapped in double quotes, even a plain or empty one. Quote and backslash are
// escaped with a backslash, % is doubled and $ is doubled. A single quote and the characters -@:+!
// stay unchanged inside the quotes.
void TestSystemdServiceManager::quoteWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "-c"
                           << "\"-c\"";
    QTest::newRow("empty") << ""
                           << "\"\"";
    QTest::newRow("blank") << "/etc/snort conf"
                           << "\"/etc/snort conf\"";
    QTest::newRow("quote") << "a\"b"
                           << "\"a\\\"b\"";
    QTest::newRow("backslash") << "a\\b"
                               << "\"a\\\\b\"";
    QTest::newRow("specifier") << "%h"
                               << "\"%%h\"";
    QTest::newRow("variable") << "${HOME}"
                              << "\"$${HOME}\"";
    QTest::newRow("single quote") << "it's"
                                  << "\"it's\"";
    QTest::newRow("prefix characters") << "-@:+!"
                                       << "\"-@:+!\"";
}

void TestSystemdServiceManager::quoteWord()
{
    QFETCH(QString, word);
    QFETCH(QString, quoted);
    QCOMPARE(SystemdUnitFile::quoteWord(word), quoted);
}

// The program and the working folder must be absolute. CR, LF or NUL in any field is refused,
// since a line break would let the rest of the value read as another line of the unit, as the
// ExecStartPre and [Service] values show.
void TestSystemdServiceManager::unitTextRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("relative program") << "program"
                                      << "snort";
    QTest::newRow("relative folder") << "folder"
                                     << "snort bin";
    QTest::newRow("line feed in an argument") << "argument"
                                              << "-c\nExecStartPre=/bin/rm";
    QTest::newRow("carriage return in an argument") << "argument"
                                                    << "-c\rx";
    QTest::newRow("line break in the description") << "description"
                                                   << "Snort\n[Service]";
    QTest::newRow("line break in the program") << "program"
                                               << "/usr/bin/snort\n";
    QTest::newRow("line break in the folder") << "folder"
                                              << "/opt\nUser=root";
    QTest::newRow("nul in an argument") << "argument" << QStringLiteral("a") + QChar(0);
}

// The first check proves that the untouched definition gives text, so the refusal comes from the
// one changed field. A refusal is an empty result together with a non-empty error. Argument rows
// append the value to the list.
void TestSystemdServiceManager::unitTextRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    ServiceDefinition definition = snortDefinition();
    QVERIFY(!SystemdUnitFile::text(definition).isEmpty());
    if (field == QLatin1String("program"))
        definition.program = value;
    else if (field == QLatin1String("folder"))
        definition.workingFolder = value;
    else if (field == QLatin1String("description"))
        definition.description = value;
    else
        definition.arguments << value;
    QString error;
    QVERIFY(SystemdUnitFile::text(definition, &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

// Maps ActiveState to ServiceStatus as follows. active and reloading give running with no
// checkpoint and no wait. activating and deactivating give start or stop pending, with checkpoint
// 1 and PollInterval as the wait hint. inactive and failed give stopped with the same hint, and
// any other state gives unknown. deactivating lists the properties in the other order, so parsing
// must not depend on order. not-found, empty output or a non-zero exit make the query fail.
void TestSystemdServiceManager::queryStatus_data()
{
    QTest::addColumn<QByteArray>("show");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("state");
    QTest::addColumn<quint32>("checkPoint");
    QTest::addColumn<quint32>("waitHint");
    const quint32 poll = SystemdServiceManager::PollInterval;
    QTest::newRow("active") << QByteArray("LoadState=loaded\nActiveState=active\n") << 0 << true
                            << int(ServiceRunning) << 0u << 0u;
    QTest::newRow("reloading") << QByteArray("LoadState=loaded\nActiveState=reloading\n") << 0
                               << true << int(ServiceRunning) << 0u << 0u;
    QTest::newRow("activating") << QByteArray("LoadState=loaded\nActiveState=activating\n") << 0
                                << true << int(ServiceStartPending) << 1u << poll;
    QTest::newRow("deactivating") << QByteArray("ActiveState=deactivating\nLoadState=loaded\n") << 0
                                  << true << int(ServiceStopPending) << 1u << poll;
    QTest::newRow("inactive") << QByteArray("LoadState=loaded\nActiveState=inactive\n") << 0 << true
                              << int(ServiceStopped) << 0u << poll;
    QTest::newRow("failed") << QByteArray("LoadState=loaded\nActiveState=failed\n") << 0 << true
                            << int(ServiceStopped) << 0u << poll;
    QTest::newRow("unknown state") << QByteArray("LoadState=loaded\nActiveState=maintenance\n") << 0
                                   << true << int(ServiceUnknown) << 0u << poll;
    QTest::newRow("not found") << QByteArray("LoadState=not-found\nActiveState=inactive\n") << 0
                               << false << 0 << 0u << 0u;
    QTest::newRow("no answer") << QByteArray() << 0 << false << 0 << 0u << 0u;
    QTest::newRow("systemctl fails")
        << QByteArray("LoadState=loaded\nActiveState=active\n") << 1 << false << 0 << 0u << 0u;
}

// The fields are compared only when the query succeeds. Exactly one show must run, asking for just
// the two properties. servicestatus runs after the log check and returns the state, or 0 on
// failure.
void TestSystemdServiceManager::queryStatus()
{
    QFETCH(QByteArray, show);
    QFETCH(int, exitCode);
    QFETCH(bool, ok);
    QFETCH(int, state);
    QFETCH(quint32, checkPoint);
    QFETCH(quint32, waitHint);
    setState(QStringLiteral("snortsvc.service"), show);
    setExitCode(QStringLiteral("show"), exitCode);
    SystemdServiceManager manager;
    ServiceStatus status;
    QCOMPARE(manager.queryStatus(QString(), QStringLiteral("SnortSvc"), status), ok);
    if (ok)
        QCOMPARE(status, (ServiceStatus{state, checkPoint, waitHint}));
    QCOMPARE(calls(), QStringList{QStringLiteral(
                          "show\t--property=LoadState,ActiveState\tsnortsvc.service")});
    QCOMPARE(servicestatus(QString(), QStringLiteral("SnortSvc")), ok ? state : 0);
}

// start and stop pass --no-block so the request returns without waiting for the service, while
// autostart becomes enable with no such flag; verb names the exit-code file each request reads.
void TestSystemdServiceManager::requestsRunTheirCommands_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("call");
    QTest::newRow("start") << "start"
                           << "start"
                           << "start\t--no-block\tmysql.service";
    QTest::newRow("stop") << "stop"
                          << "stop"
                          << "stop\t--no-block\tmysql.service";
    QTest::newRow("autostart") << "autostart"
                               << "enable"
                               << "enable\tmysql.service";
}

// The first send succeeds because the script exits 0 by default. After exit-<verb> holds 5, the
// same command fails, and both runs are logged identically.
void TestSystemdServiceManager::requestsRunTheirCommands()
{
    QFETCH(QString, request);
    QFETCH(QString, verb);
    QFETCH(QString, call);
    SystemdServiceManager manager;
    const auto send = [&] {
        const QString name = QStringLiteral("MySql");
        if (request == QLatin1String("start"))
            return manager.requestStart(QString(), name);
        if (request == QLatin1String("stop"))
            return manager.requestStop(QString(), name);
        return manager.setAutoStart(QString(), name);
    };
    QVERIFY(send());
    setExitCode(verb, 5);
    QVERIFY(!send());
    QCOMPARE(calls(), (QStringList{call, call}));
}

// A remote machine name such as "far" is refused by every operation before systemctl runs or any
// unit file is written.
void TestSystemdServiceManager::otherMachinesAreNotServed()
{
    SystemdServiceManager manager;
    const QString far = QStringLiteral("far");
    const QString name = QStringLiteral("SnortSvc");
    setState(QStringLiteral("snortsvc.service"), "LoadState=loaded\nActiveState=active\n");
    ServiceStatus status;
    QVERIFY(!manager.queryStatus(far, name, status));
    QVERIFY(!manager.requestStart(far, name));
    QVERIFY(!manager.requestStop(far, name));
    QVERIFY(!manager.setAutoStart(far, name));
    QCOMPARE(manager.install(far, snortDefinition()).outcome, ServiceCommandResult::Failed);
    QCOMPARE(manager.uninstall(far, name).outcome, ServiceCommandResult::Failed);
    QVERIFY(calls().isEmpty());
    QVERIFY(!QFile::exists(unitPath()));
}

// PATH holds only an empty folder, so every operation fails, and install explains why in its
// result lines.
void TestSystemdServiceManager::missingSystemctlFails()
{
    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    SystemdServiceManager manager;
    ServiceStatus status;
    QVERIFY(!manager.queryStatus(QString(), QStringLiteral("SnortSvc"), status));
    QVERIFY(!manager.requestStart(QString(), QStringLiteral("SnortSvc")));
    const ServiceCommandResult result = manager.install(QString(), snortDefinition());
    QCOMPARE(result.outcome, ServiceCommandResult::Failed);
    QVERIFY(result.lines.contains(QStringLiteral("systemctl was not found")));
}

// install writes the unit and runs only daemon-reload, with no enable or start. In the expected
// text, %% and $$ are literal: arg replaces only %1. WorkingDirectory is written bare, while each
// ExecStart word is quoted.
void TestSystemdServiceManager::installWritesTheUnitAndReloads()
{
    SystemdServiceManager manager;
    const ServiceCommandResult result = manager.install(QString(), snortDefinition());
    QCOMPARE(result.outcome, ServiceCommandResult::Done);
    QCOMPARE(calls(), QStringList{QStringLiteral("daemon-reload")});
    QCOMPARE(result.lines,
             (QStringList{QStringLiteral("Unit %1 written").arg(unitPath()),
                          QStringLiteral("Service SnortSvc installed as snortsvc.service")}));

    QFile unit(unitPath());
    QVERIFY(unit.open(QIODevice::ReadOnly));
    const QString folder = m_snort->filePath(QStringLiteral("snort bin"));
    QCOMPARE(QString::fromUtf8(unit.readAll()),
             QStringLiteral("[Unit]\n"
                            "Description=Snort IDS service\n"
                            "After=network.target\n"
                            "\n"
                            "[Service]\n"
                            "Type=simple\n"
                            "WorkingDirectory=%1\n"
                            "ExecStart=\"%1/snort\" \"-c\" \"/etc/snort/snort conf\" \"-l\" "
                            "\"/var/log/100%%\" \"$$HOME\" \"a\\\"b\\\\c\"\n"
                            "\n"
                            "[Install]\n"
                            "WantedBy=multi-user.target\n")
                 .arg(folder));
    // The unit must be readable by others but not writable by group or others, and not executable
    // by its owner.
    QCOMPARE(unit.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther |
                                   QFileDevice::WriteGroup | QFileDevice::ExeOwner),
             QFileDevice::ReadOther);
}

// A second install overwrites the same file, and no other file, temporary or otherwise, may remain
// in the unit folder.
void TestSystemdServiceManager::installReplacesAnEarlierUnit()
{
    SystemdServiceManager manager;
    QCOMPARE(manager.install(QString(), snortDefinition()).outcome, ServiceCommandResult::Done);
    ServiceDefinition second = snortDefinition();
    second.arguments = QStringList{QStringLiteral("-i"), QStringLiteral("eth1")};
    QCOMPARE(manager.install(QString(), second).outcome, ServiceCommandResult::Done);
    QFile unit(unitPath());
    QVERIFY(unit.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(unit.readAll());
    QVERIFY(text.contains(QStringLiteral("/snort\" \"-i\" \"eth1\"\n")));
    // The argument, quoted: the temporary folder's random name may hold "-c" too.
    QVERIFY(!text.contains(QStringLiteral("\"-c\"")));
    QCOMPARE(QDir(m_units->path()).entryList(QDir::Files),
             QStringList{QStringLiteral("snortsvc.service")});
}

// "plain" and "folder" are markers: installRefusals replaces them with a file that has no execute
// bit and with an existing folder.
void TestSystemdServiceManager::installRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("missing program") << "program"
                                     << "/nonexistent/snort";
    QTest::newRow("program not executable") << "program"
                                            << "plain";
    QTest::newRow("program is a folder") << "program"
                                         << "folder";
    QTest::newRow("invalid name") << "name"
                                  << "../SnortSvc";
    QTest::newRow("line break") << "argument"
                                << "-c\nUser=root";
    QTest::newRow("relative folder") << "folder"
                                     << "bin";
}

// Every refusal gives exactly one message, runs no systemctl, and leaves the unit folder empty.
void TestSystemdServiceManager::installRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    ServiceDefinition definition = snortDefinition();
    if (field == QLatin1String("program")) {
        if (value == QLatin1String("plain")) {
            value = m_snort->filePath(QStringLiteral("plain"));
            writeFile(value, "#!/bin/sh\n");
        } else if (value == QLatin1String("folder")) {
            value = m_snort->path();
        }
        definition.program = value;
    } else if (field == QLatin1String("name")) {
        definition.name = value;
    } else if (field == QLatin1String("folder")) {
        definition.workingFolder = value;
    } else {
        definition.arguments << value;
    }
    const ServiceCommandResult result = SystemdServiceManager().install(QString(), definition);
    QCOMPARE(result.outcome, ServiceCommandResult::Failed);
    QCOMPARE(result.lines.size(), 1);
    QVERIFY(calls().isEmpty());
    QVERIFY(QDir(m_units->path()).isEmpty());
}

// systemctl's own output for the failed reload is passed on in the result lines, and a summary
// line comes last.
void TestSystemdServiceManager::installReportsAFailedReload()
{
    setExitCode(QStringLiteral("daemon-reload"), 1);
    writeFile(binPath(QStringLiteral("output-daemon-reload")), "Access denied\n");
    const ServiceCommandResult result =
        SystemdServiceManager().install(QString(), snortDefinition());
    QCOMPARE(result.outcome, ServiceCommandResult::Failed);
    QVERIFY(result.lines.contains(QStringLiteral("Access denied")));
    QCOMPARE(result.lines.last(), QStringLiteral("systemd did not reload its units"));
}

void TestSystemdServiceManager::installReportsAnUnwritableFolder()
{
    // A file where the unit folder should be: the folder cannot be made or written.
    const QString blocked = m_units->filePath(QStringLiteral("blocked"));
    // Because blocked is a file, it cannot serve as the unit folder; the failure comes before any
    // reload.
    writeFile(blocked, "x");
    const ServiceCommandResult result =
        SystemdServiceManager(blocked).install(QString(), snortDefinition());
    QCOMPARE(result.outcome, ServiceCommandResult::Failed);
    QVERIFY(result.lines.first().startsWith(QStringLiteral("Cannot write ")));
    QVERIFY(calls().isEmpty());
}

// Without a unit file, uninstall answers NotInstalled without running systemctl.
void TestSystemdServiceManager::uninstallOfAMissingServiceDoesNothing()
{
    const ServiceCommandResult result =
        SystemdServiceManager().uninstall(QString(), QStringLiteral("SnortSvc"));
    QCOMPARE(result.outcome, ServiceCommandResult::NotInstalled);
    QCOMPARE(result.lines, QStringList{QStringLiteral("Service SnortSvc is not installed")});
    QVERIFY(calls().isEmpty());
}

// The first daemon-reload comes from install. uninstall then stops and disables in one "disable
// --now", deletes the unit file and reloads again. The output of disable becomes the first result
// line.
void TestSystemdServiceManager::uninstallStopsDisablesRemovesAndReloads()
{
    SystemdServiceManager manager;
    QCOMPARE(manager.install(QString(), snortDefinition()).outcome, ServiceCommandResult::Done);
    writeFile(binPath(QStringLiteral("output-disable")),
              "Removed /etc/systemd/system/multi-user.target.wants/snortsvc.service.\n");
    const ServiceCommandResult result = manager.uninstall(QString(), QStringLiteral("SnortSvc"));
    QCOMPARE(result.outcome, ServiceCommandResult::Done);
    QVERIFY(!QFile::exists(unitPath()));
    QCOMPARE(calls(), (QStringList{QStringLiteral("daemon-reload"),
                                   QStringLiteral("disable\t--now\tsnortsvc.service"),
                                   QStringLiteral("daemon-reload")}));
    QCOMPARE(
        result.lines,
        (QStringList{
            QStringLiteral("Removed /etc/systemd/system/multi-user.target.wants/snortsvc.service."),
            QStringLiteral("Unit %1 removed").arg(unitPath()),
            QStringLiteral("Service SnortSvc removed")}));
}

void TestSystemdServiceManager::uninstallReportsAFileThatStays()
{
    // A folder in place of the unit file cannot be removed as a file.
    QVERIFY(QDir().mkpath(unitPath()));
    const ServiceCommandResult result =
        SystemdServiceManager().uninstall(QString(), QStringLiteral("SnortSvc"));
    QCOMPARE(result.outcome, ServiceCommandResult::Failed);
    QVERIFY(result.lines.last().startsWith(QStringLiteral("Cannot remove ")));
    QCOMPARE(calls(), QStringList{QStringLiteral("disable\t--now\tsnortsvc.service")});
}

void TestSystemdServiceManager::serviceFunctionsOverSystemd()
{
    // The service functions over systemd: a missing unit, then one that is active once started.
    ManualServiceClock clock;
    const QString name = QStringLiteral("SnortSvc");
    // With no state file, show reports not-found, so the status is 0 and start fails.
    QCOMPARE(servicestatus(QString(), name), 0);
    QVERIFY(!servicestart(QString(), name));
    setState(QStringLiteral("snortsvc.service"), "LoadState=loaded\nActiveState=inactive\n");
    // The script copies after-start over the state file on start, so every show after the start
    // sees active.
    writeFile(binPath(QStringLiteral("after-start")), "LoadState=loaded\nActiveState=active\n");
    QCOMPARE(servicestatus(QString(), name), int(ServiceStopped));
    QVERIFY(servicestart(QString(), name));
    QVERIFY(servicerunning(QString(), name));
    QVERIFY(serviceautostart(QString(), name));
    // mid(3) skips the three runs made while the unit was missing. Then come the show that reports
    // stopped, the start, a show for each later check, and enable for autostart.
    QCOMPARE(
        calls().mid(3),
        (QStringList{QStringLiteral("show\t--property=LoadState,ActiveState\tsnortsvc.service"),
                     QStringLiteral("start\t--no-block\tsnortsvc.service"),
                     QStringLiteral("show\t--property=LoadState,ActiveState\tsnortsvc.service"),
                     QStringLiteral("show\t--property=LoadState,ActiveState\tsnortsvc.service"),
                     QStringLiteral("enable\tsnortsvc.service")}));
}

// Builds a main that runs the cases under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSystemdServiceManager)
#include "tst_systemdservicemanager.moc"
