#pragma once

#include "console/alerts/addresshelpers.h"
#include "console/alerts/alertcellformatter.h"
#include "console/alerts/queryresult.h"
#include "console/base/consolesettings.h"

#include <QString>

namespace qv {

struct TReportSources
{
    QueryRunner runner;
    ResolvePool resolvepool;
    TCellLinks links;
};

// The HTML report of the alert database: the template SQLReportTemplate with its directives
// turned into tables, written whole and atomically to SQLReportHTML, so that a viewer reading the
// report never sees half of it. A missing template writes nothing and is no error; database
// errors become lines of the report. False, with the reason, when the report cannot be written.
bool generatereport(const TConsoleSettings &settings, const TReportSources &sources,
                    QString *error);

// The same with queries on the console's alert database, on the calling thread's connection of
// that name.
bool generatereport(const TConsoleSettings &settings, const QString &connectionName,
                    QString *error);

} // namespace qv
