#pragma once

#include "console/alerts/datasettohtml.h"

#include <QString>

namespace qv {

// The look-up pages the tables link to; the query texts after these addresses are fixed.
struct TCellLinks
{
    // The simple whois search; the query follows.
    QString whois = QStringLiteral("https://apps.db.ripe.net/db-web-ui/query?");
    // The CVE keyword search, ending in its query key.
    QString cve = QStringLiteral("https://cve.mitre.org/cgi-bin/cvekey.cgi?keyword=");
};

// The cell formatter of AlertMail's tables and of the HTML report: readable column names,
// addresses as dotted text with a whois link, signatures linked to the CVE search, protocol
// names, TCP flag letters and decoded payloads. One instance per mail or report: it remembers the
// encoding of the row it formats for the payload that follows.
class TAlertCellFormatter
{
public:
    explicit TAlertCellFormatter(TCellLinks links = {});

    void logemailquerytohtmlFormatCell(THTMLCell &cell);
    qint32 lastencoding() const { return m_lastencoding; }

    // The display name of a column, or the name itself when it has none.
    static QString displayname(const QString &fieldname);
    // The keyword of the CVE search for a signature name.
    static QString cvekeyword(const QString &signature);
    // "U", "A", "P", "R", "S", "F" of the set flags of a flags byte, "none" without any.
    static QString tcpflags(int flags);
    static QString protocolname(int number);

private:
    TCellLinks m_links;
    qint32 m_lastencoding = 0;
};

} // namespace qv
