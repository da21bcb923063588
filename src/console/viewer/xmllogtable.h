#pragma once

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>

namespace qv {

// Snort's XML log as rows and named columns, made by the transformation file "xmlparse.ids"
// (an XSLT stylesheet run by libxslt). The stylesheet writes text: the column names on the first
// line, then one line per alert, fields separated by tabs (text output costs the transformation
// far less than building a result document of 100,000 rows).
struct XmlLogTable
{
    QStringList columns;
    QList<QStringList> rows;
};

struct XmlLogLoad
{
    bool ok = false;
    XmlLogTable table;
    // Why the table could not be made (the log or the stylesheet unreadable, not well-formed,
    // declaring entities, or the transformation failing).
    QString error;
};

// The transformation file "xmlparse.ids": in the program folder, else beside the executable (a
// build tree), else in the installed share folder; empty when there is none.
QString xmlstylesheetpath(const QString &programFolder);

// Neither file is trusted: nothing is fetched from the network, no external entity or DTD is
// loaded, a document that declares entities is refused (entity expansion, local or external, is
// how XML is turned against its reader), and the transformation may neither read nor write files
// nor reach the network. The log is read from where the device stands to its end; when cancel is
// set while it is read, the load stops early and fails.
XmlLogLoad loadxmllog(const QString &stylesheetPath, const QString &xmlPath,
                      const std::atomic_bool *cancel = nullptr);
XmlLogLoad loadxmllog(const QString &stylesheetPath, QIODevice &log,
                      const std::atomic_bool *cancel = nullptr);

} // namespace qv
