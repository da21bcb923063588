/*
 * Drives a live alarm to take pictures. It points alert detection at a sample alert log in a
 * temporary folder, shows the main window on the overview page and starts the alarm. It then saves
 * the whole screen, the tray notice when one is shown, the tray menu and a strip of the cycling
 * tray icon into the folder given at construction. The first save that fails ends the run, with
 * its reason left in error.
 */
#include "console/app/alarmtour.h"

#include "console/alerts/alarm.h"
#include "console/alerts/alertdetection.h"
#include "console/base/pagenumbers.h"
#include "console/base/ui/picturefile.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

namespace qv {

namespace {

// The notice is Qt's own balloon beside an XEmbed notification area.
QWidget *shownBalloon()
{
    // A notice is found only as a visible top-level widget of Qt's balloon class. When the
    // platform shows notices some other way, nothing is found and no notice picture is saved.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() &&
            QLatin1String(widget->metaObject()->className()) == QLatin1String("QBalloonTip"))
            return widget;
    }
    return nullptr;
}

} // namespace

AlarmTour::AlarmTour(TForm1 *window, AlertParts alerts, QString folder)
    : m_window(window), m_alerts(alerts), m_folder(std::move(folder))
{}

void AlarmTour::useSampleAlertLog(const QString &path)
{
    QFile log(path);
    if (log.open(QIODevice::WriteOnly))
        log.write("12/16-13:52:55.123456  [**] [1:1228:7] SCAN nmap XMAS [**] [Classification: "
                  "Attempted Information Leak] [Priority: 2] {TCP} 203.0.113.7:4444 -> "
                  "10.1.1.2:80\n");
    // The current detection settings are read back and applied again with only directory logging
    // and the alert log changed, so every other detection setting stays as it was.
    DetectionSettings settings = m_alerts.detection->settings();
    settings.Logtodir = true;
    settings.alertLog = path;
    m_alerts.detection->apply(settings);
}

bool AlarmTour::run(QString *error)
{
    // The scratch folder and the sample log inside it are removed when run returns.
    QTemporaryDir scratch;
    useSampleAlertLog(scratch.filePath(QStringLiteral("alert.ids")));
    m_window->showFromTray();
    m_window->showpanel(pagenumber::Overview);
    m_alerts.alarm->start();
    settle(1000);
    // The whole screen: the window, the notification area with the cycling icon and the notice.
    if (!save(QGuiApplication::primaryScreen()->grabWindow(0), QStringLiteral("alarm-screen.png"),
              error))
        return false;
    if (QWidget *balloon = shownBalloon();
        balloon && !save(balloon->grab(), QStringLiteral("alarm-notice.png"), error))
        return false;

    ConsoleTray *tray = m_window->tray();
    QMenu *menu = tray->menu();
    // The menu pops up at a fixed point inside the main window. It is hidden whether or not its
    // picture was saved, and only after that is a failure returned.
    menu->popup(m_window->mapToGlobal(QPoint(200, 120)));
    settle(150);
    const bool menuSaved = save(menu->grab(), QStringLiteral("alarm-tray-menu.png"), error);
    menu->hide();
    if (!menuSaved)
        return false;

    // The tray icon as it cycles: one picture per cycle step over a little more than a second.
    constexpr int steps = 5;
    constexpr int size = 48;
    // Five 48-pixel frames with 8-pixel gaps and borders give a strip 5 × 56 + 8 = 288 pixels wide
    // and 48 + 16 = 64 high. Frame i is drawn at x = 8 + 56i.
    QPixmap strip(steps * (size + 8) + 8, size + 16);
    strip.fill(QColor(60, 60, 60));
    QPainter painter(&strip);
    for (int i = 0; i < steps; ++i) {
        painter.drawPixmap(8 + i * (size + 8), 8, tray->currentIcon().pixmap(size, size));
        // Each frame is taken one cycle interval after the one before, so the five pictures follow
        // the icon's successive states.
        settle(ConsoleTray::CycleIntervalMs);
    }
    painter.end();
    m_alerts.alarm->resetalarm();
    return save(strip, QStringLiteral("alarm-tray-icon.png"), error);
}

bool AlarmTour::save(const QPixmap &picture, const QString &name, QString *error)
{
    return savepicture(picture, m_folder, name, error);
}

} // namespace qv
