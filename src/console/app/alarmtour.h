#pragma once

#include "console/app/installalerts.h"

#include <QString>

class QPixmap;

namespace qv {

class TForm1;

// Pictures of an alarm for scripts/screenshots: the screen while the tray icon cycles, the
// desktop notice naming a sample alert, the tray menu with "View alerts" as its default entry,
// and the tray icon's frames over the first second. Resets the alarm at the end.
class AlarmTour
{
public:
    AlarmTour(TForm1 *window, AlertParts alerts, QString folder);
    bool run(QString *error);

private:
    bool save(const QPixmap &picture, const QString &name, QString *error);
    void useSampleAlertLog(const QString &path);

    TForm1 *m_window;
    AlertParts m_alerts;
    QString m_folder;
};

} // namespace qv
