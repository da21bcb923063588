#pragma once

#include "console/alerts/datasettohtml.h"
#include "console/alerts/queryresult.h"

#include <QStringList>
#include <functional>

namespace qv {

// What a template's "[db:" + SQL + "]" lines are turned into.
struct TDirectiveContext
{
    QueryRunner runner;
    TDatasetToHTML *writer = nullptr;
    // Write tables (HTML); without, a directive leaves only its error lines.
    bool tables = true;
    bool resolve = false;
    // The date and time in the "Database is down" line.
    std::function<QString()> now;
};

// Walks the lines from the first: each directive line is replaced by the table of its query (or
// by the lines that say why there is none) and every other line gets "<br>" appended.
void expanddirectives(QStringList &lines, const TDirectiveContext &context);

// The current date and time as the console shows it (short date, long time).
QString localnowtext();

} // namespace qv
