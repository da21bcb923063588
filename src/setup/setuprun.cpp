/*
 * Carries out one setup run as a fixed sequence in which each step must succeed before the next
 * one starts. A failure shows its message through the information seam and returns false, and the
 * steps already done stay in place. The settings tree is saved three times: after the answers,
 * after the console paths and after the console options. A later failure therefore still leaves
 * the earlier settings saved. Progress moves through 60, 65, 70, 80, 90 and 100, besides the
 * values writeapacheconf reports.
 */
#include "setup/setuprun.h"

#include "common/platform/cwinsrvc.h"
#include "common/platform/serviceclock.h"
#include "common/platform/settingstree.h"
#include "common/platform/snortservice.h"
#include "setup/bundlefiles.h"
#include "setup/bundleservices.h"
#include "setup/setupchecks.h"
#include "setup/setupregistry.h"

namespace qv {

namespace {

void wait(int milliseconds)
{
    ServiceClock::instance().sleep(milliseconds);
}

} // namespace

SetupRun::SetupRun(BundleFolder folder, SettingsTree &tree, QStringList adapterNames, Seams seams)
    : m_folder(std::move(folder)), m_tree(tree), m_adapterNames(std::move(adapterNames)),
      m_seams(std::move(seams))
{}

bool SetupRun::run(const SetupRecord &record)
{
    if (const std::optional<QString> refusal = checksetup(record, int(m_adapterNames.size())))
        return stop(*refusal);
    if (const QString reason = m_folder.unusableReason(); !reason.isEmpty())
        return stop(reason);
    // checksetup has just confirmed that a non-empty nic lies between 1 and the list's size, so
    // the index is in range; "1" picks the first listed adapter.
    const QString interfaceName =
        record.nic.isEmpty() ? QString() : m_adapterNames.at(record.nic.toInt() - 1);

    SetupRegistry registry(m_tree);
    registry.writeanswers(record);
    // The answers are saved before the console check, so they are kept even when the run stops
    // because the console is open.
    if (!save())
        return false;

    if (m_seams.consoleRunning())
        return stop(QString::fromLatin1(ConsoleRunningMessage));

    stopRunningServices();

    BundleFiles files(m_folder, record);
    const auto progress = [this](int value) { m_seams.progress(value); };
    if (const QString error = files.writeapacheconf(progress); !error.isEmpty())
        return stop(error);
    if (const QString error = files.writepasswords(); !error.isEmpty())
        return stop(error);
    progress(60);
    if (const QString error = files.editsnortconf(); !error.isEmpty())
        return stop(error);
    progress(65);
    // The five remaining edits run in this order through member pointers, and the first one that
    // returns an error text ends the run.
    for (QString (BundleFiles::*write)() :
         {&BundleFiles::editphpini, &BundleFiles::editmyini, &BundleFiles::editacidconf,
          &BundleFiles::editoinkmasterconf, &BundleFiles::writestartscript}) {
        if (const QString error = (files.*write)(); !error.isEmpty())
            return stop(error);
    }

    registry.writeconsolepaths(m_folder);
    if (!save())
        return false;

    installService(BundleServices::apacheDefinition(m_folder));
    progress(70);
    installService(BundleServices::mysqlDefinition(m_folder));
    progress(80);
    wait(BeforeStartWait);
    servicestart({}, BundleServices::apache());
    servicestart({}, BundleServices::mysql());

    QString error;
    // A failure here comes after Apache and MySQL are already installed and started, and the
    // console options are then not written.
    if (!m_seams.enableAutostart(m_folder.consoleProgram(), &error))
        return stop(error);

    registry.writeconsoleoptions(m_folder, record, interfaceName);
    if (!save())
        return false;

    progress(90);
    installsnortservice(interfaceName);
    progress(100);

    m_seams.information(QString::fromLatin1(SetupDoneMessage));
    m_seams.startConsole(m_folder.consoleProgram());
    return true;
}

bool SetupRun::stop(const QString &message)
{
    // Always returns false, so "return stop(...)" shows the message and ends run with a failed
    // result.
    m_seams.information(message);
    return false;
}

bool SetupRun::save()
{
    QString error;
    if (m_tree.save(&error))
        return true;
    return stop(error);
}

void SetupRun::stopRunningServices()
{
    const QString snort = snortServiceName();
    // When none of the three services is running, nothing is stopped or reported. Otherwise Apache
    // and MySQL are stopped and the Snort service is uninstalled before any file changes.
    if (!servicerunning({}, BundleServices::apacheQueried()) &&
        !servicerunning({}, BundleServices::mysql()) && !servicerunning({}, snort))
        return;
    servicestop({}, BundleServices::apache());
    servicestop({}, BundleServices::mysql());
    serviceuninstall({}, snort);
    wait(AfterInstallWait);
    m_seams.information(QString::fromLatin1(ServicesStoppedMessage));
}

void SetupRun::installService(const ServiceDefinition &definition)
{
    serviceinstall({}, definition);
    wait(AfterInstallWait);
}

void SetupRun::installsnortservice(const QString &interfaceName)
{
    m_seams.serviceConsole(QString::fromLatin1(SnortServiceConsoleLine));
    // The service gets the same command line that writeconsoleoptions stores for the console.
    // Without a definition nothing is installed, and a default-constructed result is used. The
    // empty line sent at the end hides the console window.
    const std::optional<ServiceDefinition> definition = snortServiceDefinition(
        m_folder.snortProgram(), SetupRegistry::commandline(m_folder, interfaceName));
    const ServiceCommandResult result =
        definition ? serviceinstall({}, *definition) : ServiceCommandResult{};
    for (const QString &line : result.lines)
        m_seams.serviceConsole(line);
    if (result.outcome != ServiceCommandResult::Done)
        m_seams.information(QString::fromLatin1(SnortServiceFailedMessage));
    m_seams.serviceConsole({});
    wait(AfterSnortServiceWait);
    serviceautostart({}, snortServiceName());
}

} // namespace qv
