#pragma once

#include <QString>

namespace qv {

// Pictures of the alert log viewer for scripts/screenshots: its text page on a sample alert
// log with an address picked out, its table page on a sample XML log, and its web page on a
// sample report. It uses a window of its own on sample files, never the console's settings.
class ViewerTour
{
public:
    explicit ViewerTour(QString folder);
    bool run(QString *error);

private:
    QString m_folder;
};

} // namespace qv
