#pragma once

#include <QStringList>
#include <functional>

namespace qv {

class TForm1;

// The monitored-file list that choosing the alert log file edits; by default the window's
// settings until the alert detection page provides its list.
struct MonitoredFileList
{
    std::function<QStringList()> files;
    std::function<void(const QStringList &)> setFiles;
};

// The "..." buttons of page 1: the alert log file, the external viewer and the HTML address.
void connectConfigPageButtons(TForm1 *window, const MonitoredFileList &list);

} // namespace qv
