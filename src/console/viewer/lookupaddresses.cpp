/*
 * Builds the look-up addresses from the settings, fills their "%1" marker with the encoded text,
 * and lists the pages of the Links menu.
 */
#include "console/viewer/lookupaddresses.h"

#include "console/base/productinfo.h"

namespace qv {

LookupAddresses lookupAddressesOf(const TConsoleSettings &settings)
{
    LookupAddresses addresses;
    // A blank setting keeps the built-in default; a set one is stored trimmed.
    if (!settings.Lookupcvesearch.trimmed().isEmpty())
        addresses.cvesearch = settings.Lookupcvesearch.trimmed();
    if (!settings.Lookupwhois.trimmed().isEmpty())
        addresses.whois = settings.Lookupwhois.trimmed();
    return addresses;
}

QUrl lookupurl(const QString &address, const QString &text)
{
    // Example: "a&b c" becomes "a%26b%20c", so it stays one query value.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text));
    QString filled = address;
    // Replacing the marker directly: QString::arg would also read "%1" inside the encoded text.
    filled.replace(QStringLiteral("%1"), encoded);
    // StrictMode makes a malformed filled address an invalid QUrl rather than one that Qt
    // corrects.
    return QUrl(filled, QUrl::StrictMode);
}

QList<ViewerLink> viewerlinks()
{
    return {
        {QStringLiteral("snort.org - Snort rules (snortrules.tar.gz)"),
         QStringLiteral("https://www.snort.org/downloads#rules")},
        {QStringLiteral("snort.org - Snort downloads"),
         QStringLiteral("https://www.snort.org/downloads")},
        {QString(), QString()},
        {productName() + QStringLiteral(" - home page"), homePageAddress()},
        {QStringLiteral("SecurityFocus - Bugtraq vulnerability database"),
         QStringLiteral("https://web.archive.org/web/2019/https://www.securityfocus.com/bid")},
    };
}

} // namespace qv
