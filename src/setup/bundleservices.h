#pragma once

#include "common/platform/servicemanager.h"
#include "setup/bundlefolder.h"

#include <QString>

namespace qv {

// The bundle's own services. The service layer maps each name to a systemd unit
// (Apache_Marshlight -> apache_marshlight.service, MySql -> mysql.service,
// SnortSvc -> snortsvc.service).
class BundleServices
{
public:
    static QString apache() { return QStringLiteral("Apache_Marshlight"); }
    // The spelling the running-services query uses; names are not case-sensitive.
    static QString apacheQueried() { return QStringLiteral("Apache_marshlight"); }
    static QString mysql() { return QStringLiteral("MySql"); }

    // The bundle's Apache in the foreground on the setup's httpd.conf.
    static ServiceDefinition apacheDefinition(const BundleFolder &folder);
    // The bundle's MySQL server on the bundle's my.ini.
    static ServiceDefinition mysqlDefinition(const BundleFolder &folder);
};

} // namespace qv
