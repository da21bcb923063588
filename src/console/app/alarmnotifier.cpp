#include "console/app/alarmnotifier.h"

#include "console/alerts/alarmnotice.h"
#include "console/alerts/alertdetection.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/mainwindow.h"

#include <QSystemTrayIcon>

namespace qv {

namespace {

constexpr int NoticeShownMs = 15000;

// The alert that raised the alarm: the newest of Snort's alert log, else of the first monitored
// file that holds one.
std::optional<AlertSummary> newestAlert(const DetectionSettings &settings)
{
    if (!settings.Logtodir)
        return std::nullopt;
    if (auto alert = lastalert(settings.alertLog))
        return alert;
    for (const QString &file : settings.monitoredFiles) {
        if (auto alert = lastalert(file))
            return alert;
    }
    return std::nullopt;
}

} // namespace

AlarmNotifier::AlarmNotifier(TForm1 *window, AlertDetection *detection, QObject *parent)
    : QObject(parent), m_window(window), m_detection(detection)
{}

void AlarmNotifier::notify()
{
    const AlarmNotice notice = alarmnotice(newestAlert(m_detection->settings()));
    m_window->tray()->trayIcon()->showMessage(notice.title, notice.text, QSystemTrayIcon::Warning,
                                              NoticeShownMs);
    emit noticeShown(notice.title, notice.text);
}

} // namespace qv
