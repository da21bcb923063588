#pragma once

#include "console/base/consolesettings.h"

#include <QString>

namespace qv {

// The look-up pages of rule references, each an address with "%1" where the id goes. They are
// settings (docs/reference-lookups.md); the defaults point at pages that answer today, archived
// copies where a site is gone.
struct TReferenceHosts
{
    QString bugtraq =
        QStringLiteral("https://web.archive.org/web/2019/https://www.securityfocus.com/bid/%1");
    QString cve = QStringLiteral("https://cve.mitre.org/cgi-bin/cvename.cgi?name=%1");
    QString arachnids =
        QStringLiteral("https://web.archive.org/web/2003/http://www.whitehats.com/info/IDS%1");
    QString mcafee =
        QStringLiteral("https://web.archive.org/web/2005/http://vil.nai.com/vil/content/v_%1.htm");
    QString nessus =
        QStringLiteral("https://www.tenable.com/plugins/search?search=%1&search_query=id");

    bool operator==(const TReferenceHosts &) const = default;
};

// The look-up address for a reference text "system,id": a known system gives its look-up page,
// any other system (url ...) gives the id alone; a text without "," comes back as it is.
QString referencetourl(const QString &reference, const TReferenceHosts &hosts = TReferenceHosts());

// The look-up addresses of the settings: each one that is not empty replaces the built-in address.
TReferenceHosts referenceHostsOf(const TConsoleSettings &settings);

} // namespace qv
