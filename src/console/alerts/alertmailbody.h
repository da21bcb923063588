#pragma once

#include "console/alerts/addresshelpers.h"
#include "console/alerts/alertcellformatter.h"
#include "console/alerts/queryresult.h"
#include "console/base/consolesettings.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

struct TAlertMailBody
{
    QStringList lines;
    bool html = false;
};

// Where a mail's body comes from besides the settings.
struct TAlertMailSources
{
    QString programfolder; // holds "alertmail.ids"; with a trailing separator
    QueryRunner runner;    // the queries of the directives
    ResolvePool resolvepool;
    TCellLinks links;
};

// The body of one AlertMail: the operator's template, its directives turned into tables, the
// last lines of the alert log and the footer. Runs on the mail worker's thread.
TAlertMailBody buildalertmail(const TConsoleSettings &settings, const TAlertMailSources &sources);

// The last count lines of a text file, older first, without their line ends. Reads only the end
// of the file, however long it is. Nothing when it cannot be read.
std::optional<QStringList> lastlines(const QString &path, int count);

// The lines of a text file (UTF-8), empty when it does not exist.
QStringList readtextlines(const QString &path);

} // namespace qv
