#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QTimer>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace qv {

// The console's notification-area icon `idstaskicon` with its popup menu `popupmain`, the eight
// running frames `centerimage`, the stopped image `stopimage` and the frame cycling of the alarm.
class ConsoleTray : public QObject
{
    Q_OBJECT

public:
    static constexpr int CycleIntervalMs = 300;

    // window: the main window, whose icon follows the tray icon.
    explicit ConsoleTray(QWidget *window);
    ~ConsoleTray() override;

    QSystemTrayIcon *trayIcon() const;
    QMenu *menu() const;
    QAction *settingsAction() const;
    QAction *startSnortAction() const;
    QAction *stopSnortAction() const;
    QAction *resetAlarmAction() const;
    QAction *openLogsFolderAction() const;
    QAction *viewAlertsAction() const;
    QAction *exitAction() const;

    // States 0..6 show running frame state + 1, 7 frame 0 (the running icon), 8 the stopped
    // image. Other numbers change nothing.
    void settrayicon(int state);
    // The running frame shown, or -1 while the stopped image shows.
    int currentFrame() const;
    bool showsStoppedImage() const;
    QImage frameImage(int frame) const;
    QImage stoppedImage() const;
    QIcon currentIcon() const;

    // The alarm animation: while on, the icon steps to the next running frame every 300 ms.
    void setCycling(bool on);
    bool isCycling() const;
    // One step of the animation (what the cycle timer runs).
    void cycleTick();

    // "Start Snort" is enabled only while Snort is stopped, "Stop Snort" only while it runs.
    void showSnortRunning(bool running);

    // The item a double-click on the icon runs ("Settings", or "View alerts" during an alarm).
    void setDefaultAction(QAction *action);
    QAction *defaultAction() const;

signals:
    // A single click on the icon: the desktop's way to show or hide the window.
    void clicked();

private:
    void showFrame(int frame);
    void showImage(const QIcon &icon);

    QWidget *m_window;
    QSystemTrayIcon *m_icon;
    QMenu *m_menu;
    QAction *m_settings;
    QAction *m_startSnort;
    QAction *m_stopSnort;
    QAction *m_resetAlarm;
    QAction *m_openLogsFolder;
    QAction *m_viewAlerts;
    QAction *m_exit;
    QList<QImage> m_frames;
    QList<QIcon> m_frameIcons;
    QImage m_stoppedImage;
    QIcon m_stoppedIcon;
    QIcon m_currentIcon;
    int m_frame = -1;
    QTimer m_cycleTimer;
};

} // namespace qv
