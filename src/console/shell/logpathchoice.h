#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// What choosing a new alert log file did to the monitored-file list.
enum class TLogPathChoice
{
    added,   // the chosen file is monitored (duplicates removed)
    full,    // the list already holds the most files it may; the file was not added
    missing, // the chosen file does not exist yet; it is monitored for its creation
};

inline constexpr int maxmonitoredfiles = 100;

// The log path changes from current to chosen: an entry for the current path leaves the list,
// and the chosen file, existing or not, joins it while there is room.
TLogPathChoice chooselogpath(QStringList &monitored, const QString &current, const QString &chosen,
                             bool chosenExists);

// Page 1's single log path field: the log folder keeps its final "/"; a path without one is
// all file name.
struct TLogPathParts
{
    QString folder;
    QString filename;
};

TLogPathParts splitlogpath(const QString &path);

} // namespace qv
