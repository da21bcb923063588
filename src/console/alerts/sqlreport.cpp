/*
 * Builds the HTML report by expanding the template's directive lines into tables, with each cell
 * passed through the alert cell formatter. The text goes through a QSaveFile, which replaces the
 * target only on commit. The second overload only builds its sources from the settings' database
 * fields.
 */
#include "console/alerts/sqlreport.h"

#include "console/alerts/alertmailbody.h"
#include "console/alerts/directiveexpansion.h"

#include <QFileInfo>
#include <QSaveFile>

namespace qv {

bool generatereport(const TConsoleSettings &s, const TReportSources &sources, QString *error)
{
    if (!QFileInfo(s.SQLReportTemplate).isFile())
        return true;
    QStringList lines = readtextlines(s.SQLReportTemplate);
    TAlertCellFormatter formatter(sources.links);
    TDatasetToHTML writer;
    writer.OnFormatCell = [&formatter](THTMLCell &cell) {
        formatter.logemailquerytohtmlFormatCell(cell);
    };
    writer.resolvepool = sources.resolvepool;
    expanddirectives(lines, {sources.runner, &writer, true, s.SQLDNSResolve, nullptr});

    QSaveFile file(s.SQLReportHTML);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // Lines are joined with CRLF, one more CRLF ends the last line, and the whole text is encoded
    // as UTF-8.
    file.write(lines.join(QStringLiteral("\r\n")).append(QStringLiteral("\r\n")).toUtf8());
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool generatereport(const TConsoleSettings &s, const QString &connectionName, QString *error)
{
    const DatabaseConnection connection{s.DBServer, s.DBPort, s.DBName, s.DBUser, s.DBPass};
    return generatereport(s, {databasequeryrunner(connectionName, connection), {}, {}}, error);
}

} // namespace qv
