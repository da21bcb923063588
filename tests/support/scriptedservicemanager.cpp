/*
 * Fakes the platform service manager for tests, keeping services in a hash keyed by lower-cased
 * name so every lookup ignores case. Each request is recorded and the hook run before it is
 * answered; a request naming a machine always fails. A start or stop request installs a script and
 * resets the query count, and each later query asks that script for its status and stores it, so
 * the next start or stop is judged by the last stored status.
 */
#include "scriptedservicemanager.h"

namespace qv {

// Installing itself as the ServiceManager instance is what routes the service functions here; the
// destructor clears it again.
ScriptedServiceManager::ScriptedServiceManager()
{
    ServiceManager::setInstance(this);
}

ScriptedServiceManager::~ScriptedServiceManager()
{
    ServiceManager::setInstance(nullptr);
}

ScriptedServiceManager::Script ScriptedServiceManager::steps(QList<ServiceStatus> statuses)
{
    Q_ASSERT(!statuses.isEmpty());
    // The query number is clamped to the last index: with two statuses, query 0 answers the first
    // and queries 1, 5 or 50 the second.
    return [statuses](int query) { return statuses.at(qMin(query, int(statuses.size()) - 1)); };
}

ScriptedServiceManager::Script ScriptedServiceManager::neverSettles(int pendingState,
                                                                    quint32 waitHint)
{
    return [pendingState, waitHint](int query) {
        // The check point is query + 1, so query 0 reports 1 and every query raises it, while the
        // state never changes.
        return ServiceStatus{pendingState, quint32(query + 1), waitHint};
    };
}

void ScriptedServiceManager::addService(const QString &name, int state)
{
    Service service;
    service.status.state = state;
    // Adding an existing name replaces it with a fresh entry, dropping its scripts, counts and
    // definition.
    m_services.insert(name.toLower(), service);
}

void ScriptedServiceManager::removeService(const QString &name)
{
    m_services.remove(name.toLower());
}

bool ScriptedServiceManager::exists(const QString &name) const
{
    return find(name) != nullptr;
}

void ScriptedServiceManager::setStatus(const QString &name, const ServiceStatus &status)
{
    if (Service *service = find(name)) {
        service->status = status;
        // Clearing the running script makes the set status stand until the next start or stop
        // request.
        service->running = {};
    }
}

void ScriptedServiceManager::setStartScript(const QString &name, Script script)
{
    if (Service *service = find(name))
        service->startScript = std::move(script);
}

void ScriptedServiceManager::setStopScript(const QString &name, Script script)
{
    if (Service *service = find(name))
        service->stopScript = std::move(script);
}

void ScriptedServiceManager::failQueriesFrom(const QString &name, int query)
{
    if (Service *service = find(name))
        service->failFrom = query;
}

void ScriptedServiceManager::setRefuseStart(bool refuse)
{
    m_refuseStart = refuse;
}

void ScriptedServiceManager::setRefuseStop(bool refuse)
{
    m_refuseStop = refuse;
}

void ScriptedServiceManager::setInstallFails(bool fails)
{
    m_installFails = fails;
}

void ScriptedServiceManager::setUninstallFails(bool fails)
{
    m_uninstallFails = fails;
}

bool ScriptedServiceManager::autoStart(const QString &name) const
{
    const Service *service = find(name);
    return service && service->autoStart;
}

ServiceDefinition ScriptedServiceManager::definition(const QString &name) const
{
    const Service *service = find(name);
    return service ? service->definition : ServiceDefinition();
}

QStringList ScriptedServiceManager::calls() const
{
    return m_calls;
}

void ScriptedServiceManager::clearCalls()
{
    m_calls.clear();
}

void ScriptedServiceManager::setOnCall(std::function<void(const QString &)> onCall)
{
    m_onCall = std::move(onCall);
}

ScriptedServiceManager::Service *ScriptedServiceManager::find(const QString &name)
{
    const auto it = m_services.find(name.toLower());
    return it == m_services.end() ? nullptr : &it.value();
}

const ScriptedServiceManager::Service *ScriptedServiceManager::find(const QString &name) const
{
    const auto it = m_services.find(name.toLower());
    return it == m_services.end() ? nullptr : &it.value();
}

void ScriptedServiceManager::record(const QString &request, const QString &name)
{
    const QString call = request + QLatin1Char(' ') + name;
    m_calls << call;
    // The hook sees the call already in the list, and runs even for requests that then fail.
    if (m_onCall)
        m_onCall(call);
}

bool ScriptedServiceManager::queryStatus(const QString &machine, const QString &name,
                                         ServiceStatus &status)
{
    record(QStringLiteral("query"), name);
    Service *service = find(name);
    // Unknown names and remote machines fail before the counter moves, but after the call was
    // recorded.
    if (!machine.isEmpty() || !service)
        return false;
    // The counter advances on every query that reaches here, failing ones included, so
    // failQueriesFrom(name, 2) lets queries 0 and 1 answer and fails all later ones until the next
    // request.
    const int query = service->queries++;
    if (service->failFrom >= 0 && query >= service->failFrom)
        return false;
    if (service->running)
        service->status = service->running(query);
    status = service->status;
    return true;
}

bool ScriptedServiceManager::requestStart(const QString &machine, const QString &name)
{
    record(QStringLiteral("start"), name);
    Service *service = find(name);
    // Judged by the stored status, which only a query updates: a start right after a stop request,
    // with no query between, sees the earlier state and is refused unless that was already
    // stopped.
    if (!machine.isEmpty() || !service || m_refuseStart || service->status.state != ServiceStopped)
        return false;
    // Without a start script the first query after this reports running with zero check point and
    // wait hint.
    service->running =
        service->startScript ? service->startScript : steps({ServiceStatus{ServiceRunning, 0, 0}});
    service->queries = 0;
    return true;
}

bool ScriptedServiceManager::requestStop(const QString &machine, const QString &name)
{
    record(QStringLiteral("stop"), name);
    Service *service = find(name);
    // A stop is refused only when the stored state already says stopped; any pending state is
    // accepted.
    if (!machine.isEmpty() || !service || m_refuseStop || service->status.state == ServiceStopped)
        return false;
    service->running =
        service->stopScript ? service->stopScript : steps({ServiceStatus{ServiceStopped, 0, 0}});
    service->queries = 0;
    return true;
}

bool ScriptedServiceManager::setAutoStart(const QString &machine, const QString &name)
{
    record(QStringLiteral("autostart"), name);
    Service *service = find(name);
    if (!machine.isEmpty() || !service)
        return false;
    service->autoStart = true;
    return true;
}

ServiceCommandResult ScriptedServiceManager::install(const QString &machine,
                                                     const ServiceDefinition &definition)
{
    record(QStringLiteral("install"), definition.name);
    ServiceCommandResult result;
    // A failed install leaves the outcome as ServiceCommandResult constructs it and registers
    // nothing.
    if (!machine.isEmpty() || m_installFails) {
        result.lines << QStringLiteral("Cannot install %1").arg(definition.name);
        return result;
    }
    // An existing entry keeps its status and scripts; only its definition is overwritten.
    if (!exists(definition.name))
        addService(definition.name);
    find(definition.name)->definition = definition;
    result.outcome = ServiceCommandResult::Done;
    result.lines << QStringLiteral("Service %1 installed").arg(definition.name);
    return result;
}

ServiceCommandResult ScriptedServiceManager::uninstall(const QString &machine, const QString &name)
{
    record(QStringLiteral("uninstall"), name);
    ServiceCommandResult result;
    if (!machine.isEmpty() || m_uninstallFails) {
        result.lines << QStringLiteral("Cannot remove %1").arg(name);
        return result;
    }
    // Removal drops the whole entry, so a later install starts from a stopped state with no
    // scripts.
    if (!exists(name)) {
        result.outcome = ServiceCommandResult::NotInstalled;
        result.lines << QStringLiteral("Service %1 is not installed").arg(name);
        return result;
    }
    removeService(name);
    result.outcome = ServiceCommandResult::Done;
    result.lines << QStringLiteral("Service %1 removed").arg(name);
    return result;
}

} // namespace qv
