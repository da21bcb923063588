#pragma once

#include "console/alerts/addresshelpers.h"
#include "console/alerts/queryresult.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// One cell on its way into the table. CellData is HTML: it starts as the value made safe for
// HTML ("&nbsp" for an empty value) and the formatter may replace it; value is the text as the
// database gave it, for formatters that decode or link it (and must escape what they show).
struct THTMLCell
{
    int CellRow = 1; // 1 for the header row, 2 for the first data row
    int CellColumn = 1;
    QString FieldName;
    QString CustomAttrs;
    QString CellData;
    QString value;
};

using THTMLFormatCellEvent = std::function<void(THTMLCell &cell)>;

// Writes the rows of a query result as an HTML table, one line per list entry; every cell passes
// through the formatter. With resolution on, the source and destination address columns get a
// second cell with the host name of the address.
class TDatasetToHTML
{
public:
    const TQueryResult *DataSet = nullptr;
    QStringList Header;
    QStringList Footer;
    THTMLFormatCellEvent OnFormatCell;
    ResolvePool resolvepool;

    // Appends the table of DataSet to lines. False when there is no result to write (a query
    // that did not run); the lines appended up to then stay.
    bool writetable(bool resolve, QStringList &lines);
};

} // namespace qv
