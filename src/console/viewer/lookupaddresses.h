#pragma once

#include "console/base/consolesettings.h"

#include <QString>
#include <QUrl>

namespace qv {

// The web pages the viewer looks things up on, each an address with "%1" where the looked-up
// text goes. They are settings (Lookups: "CVESearch", "Whois"); an empty value uses the
// built-in address.
struct LookupAddresses
{
    QString cvesearch = QStringLiteral("https://cve.mitre.org/cgi-bin/cvekey.cgi?keyword=%1");
    QString whois = QStringLiteral("https://apps.db.ripe.net/db-web-ui/query?searchtext=%1");
};

LookupAddresses lookupAddressesOf(const TConsoleSettings &settings);

// The look-up address with the text put in as one query value: percent-encoded, so that "&",
// "#", "=" or blanks in a selected keyword cannot add parameters or cut the address short.
QUrl lookupurl(const QString &address, const QString &text);

// The pages of the "Links" menu, in menu order (an empty entry is the separator).
struct ViewerLink
{
    QString caption;
    QString address;
};
QList<ViewerLink> viewerlinks();

} // namespace qv
