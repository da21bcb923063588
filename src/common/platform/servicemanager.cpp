#include "servicemanager.h"

#include "systemdservicemanager.h"

namespace qv {

namespace {

ServiceManager *g_override = nullptr;

} // namespace

ServiceManager::~ServiceManager() = default;

ServiceManager &ServiceManager::instance()
{
    static SystemdServiceManager system;
    return g_override ? *g_override : system;
}

void ServiceManager::setInstance(ServiceManager *manager)
{
    g_override = manager;
}

} // namespace qv
