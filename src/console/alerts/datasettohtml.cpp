/*
 * Renders a query result as an HTML table, appending one string per line to lines. When resolve is
 * set, each ip_src or ip_dst column gets an extra cell with the host name of its address. Those
 * values are converted to dotted form, gathered into a ResolveList and resolved in one resolveall
 * pass before any data row is written, then looked up per cell. OnFormatCell, when set, may
 * rewrite each header and data cell before it is written.
 */
#include "console/alerts/datasettohtml.h"

namespace qv {

namespace {

bool isaddressfield(const QString &name)
{
    return name == QLatin1String("ip_src") || name == QLatin1String("ip_dst");
}

QString dottedaddress(const QString &value)
{
    // A value that numbertoip cannot convert becomes an empty address.
    return numbertoip(value).value_or(QString());
}

} // namespace

bool TDatasetToHTML::writetable(bool resolve, QStringList &lines)
{
    if (!DataSet)
        return false;
    const TQueryResult &data = *DataSet;
    lines.append(QStringLiteral("<table border = \"1\" rows = \"%1\" bordercolor=\"#000000\" "
                                "cellspacing=\"0\" cellpadding=\"2\">")
                     .arg(data.rows.size()));
    lines.append(QStringLiteral("<tr>"));

    const qsizetype columns = data.fieldnames.size();
    QList<bool> addresscolumn(columns, false);
    ResolveList resolvelist;
    for (qsizetype c = 0; c < columns; ++c) {
        const QString &name = data.fieldnames.at(c);
        // The header is row 1 and columns count from 1, so data rows start at row 2.
        THTMLCell cell{1, int(c + 1), name, QString(), name.toHtmlEscaped(), name};
        if (resolve && isaddressfield(name)) {
            addresscolumn[c] = true;
            // The header spans both the value cell and the host-name cell written after it.
            cell.CustomAttrs = QStringLiteral(" colspan=\"2\"");
            for (const QStringList &row : data.rows) {
                const QString &value = row.at(c);
                if (!isaddressfield(value))
                    resolvelist.addresolve(dottedaddress(value));
            }
        }
        if (OnFormatCell)
            OnFormatCell(cell);
        lines.append(QStringLiteral("<th bgcolor=\"#666666\"") + cell.CustomAttrs +
                     QStringLiteral(" ><font color=\"#FFFFFF\">") + cell.CellData +
                     QStringLiteral("</font> </th>"));
    }
    lines.append(QStringLiteral("</tr>"));

    resolveall(resolvelist, resolvepool);

    int r = 2;
    QString line;
    for (const QStringList &row : data.rows) {
        lines.append(QStringLiteral("<tr>"));
        for (qsizetype c = 0; c < columns; ++c) {
            const QString &value = row.at(c);
            THTMLCell cell{r,
                           int(c + 1),
                           data.fieldnames.at(c),
                           QString(),
                           value.isEmpty() ? QStringLiteral("&nbsp") : value.toHtmlEscaped(),
                           value};
            if (OnFormatCell)
                OnFormatCell(cell);
            line.clear();
            line += QLatin1String("<td nowrap ");
            line += cell.CustomAttrs;
            line += QLatin1String(" >");
            line += cell.CellData;
            line += QLatin1String(" </td>");
            lines.append(line);
            if (addresscolumn.at(c)) {
                // This uses the same conversion as the header pass, so the lookup key matches what
                // was queued for resolving.
                const QString name = resolvelist.findhostname(dottedaddress(value));
                lines.append(QStringLiteral("<td nowrap  >") +
                             (name.isEmpty() ? QStringLiteral("&nbsp;") : name.toHtmlEscaped()) +
                             QStringLiteral(" </td>"));
            }
        }
        lines.append(QStringLiteral("</tr>"));
        ++r;
    }
    lines.append(QStringLiteral("</table>"));
    return true;
}

} // namespace qv
