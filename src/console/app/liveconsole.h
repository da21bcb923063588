#pragma once

#include <QString>

class QWidget;

namespace qv {

class ActivityLog;

// For a console watched from a terminal (a run on a virtual screen): every new activity log row
// is printed to standard output as it comes.
void echoActivity(ActivityLog *log);

// Saves a picture of the window to path at once and then every intervalMs, written whole each
// time; a failure is printed to standard error once.
void saveWindowPictures(QWidget *window, const QString &path, int intervalMs);

} // namespace qv
