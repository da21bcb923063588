/*
 * Hands out the service manager the service functions use: the systemd manager made on first call,
 * or the double set by setInstance while it is not null.
 */
#include "servicemanager.h"

#include "systemdservicemanager.h"

namespace qv {

namespace {

ServiceManager *g_managerOverride = nullptr;

} // namespace

ServiceManager::~ServiceManager() = default;

ServiceManager &ServiceManager::instance()
{
    static SystemdServiceManager system;
    return g_managerOverride ? *g_managerOverride : system;
}

void ServiceManager::setInstance(ServiceManager *manager)
{
    g_managerOverride = manager;
}

} // namespace qv
