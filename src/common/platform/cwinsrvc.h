#pragma once

#include "servicemanager.h"

#include <QString>

namespace qv {

// The service functions that the console and the setup tool share. Each takes a machine name
// (empty: the local machine) and a service name, goes through ServiceManager::instance() and
// reports failure as a result (0 or false), never as an error.

// The service's current state (a ServiceState), 0 when it cannot be queried or does not exist.
int servicestatus(const QString &machine, const QString &name);
bool servicerunning(const QString &machine, const QString &name);
// Starts the service and waits, serving pending events, until it runs, its check point goes
// down, or the abort clock has ticked (about ten seconds). True when it ended up running.
bool servicestart(const QString &machine, const QString &name);
// Stops the service and waits until it has stopped or its check point goes down. True when it
// ended up stopped.
bool servicestop(const QString &machine, const QString &name);
// Sets the service to start automatically. False when the service does not exist.
bool serviceautostart(const QString &machine, const QString &name);
ServiceCommandResult serviceinstall(const QString &machine, const ServiceDefinition &definition);
ServiceCommandResult serviceuninstall(const QString &machine, const QString &name);

} // namespace qv
