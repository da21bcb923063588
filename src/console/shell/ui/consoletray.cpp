/*
 * Builds the tray icon, its popup menu and the icon images, and switches between them as the
 * console's state changes. The constructor creates the menu actions under fixed object names and
 * renders each running frame and the stopped image once into multi-size icons. It also wires a
 * double-click to the menu's default action and the cycle timer to cycleTick. settrayicon,
 * cycleTick and showFrame all end in showImage, which keeps the tray icon, the window icon and
 * m_currentIcon identical. m_frame records the frame shown, or -1 for the stopped image.
 */
#include "consoletray.h"

#include "console/base/productinfo.h"
#include "emblem.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

namespace qv {

namespace {

// Each image is scaled once to six square sizes, from 16 to 64 pixels, so the platform can pick
// the size it needs.
QIcon iconOf(const QImage &image)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(
            image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

QAction *addItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace

ConsoleTray::ConsoleTray(QWidget *window)
    : QObject(window), m_window(window), m_icon(new QSystemTrayIcon(this)), m_menu(new QMenu)
{
    m_icon->setObjectName(QStringLiteral("idstaskicon"));
    m_icon->setToolTip(productName());
    m_menu->setObjectName(QStringLiteral("popupmain"));

    m_settings = addItem(m_menu, QStringLiteral("Settings1"), QStringLiteral("Settings"));
    m_menu->addSeparator();
    m_startSnort = addItem(m_menu, QStringLiteral("StartSnort1"), QStringLiteral("Start Snort"));
    m_stopSnort = addItem(m_menu, QStringLiteral("StopSnort1"), QStringLiteral("Stop Snort"));
    // Stop starts disabled, matching showSnortRunning(false).
    m_stopSnort->setEnabled(false);
    m_menu->addSeparator();
    m_resetAlarm = addItem(m_menu, QStringLiteral("Resetalarm1"), QStringLiteral("Reset alarm"));
    m_openLogsFolder =
        addItem(m_menu, QStringLiteral("Openlogsfolder1"), QStringLiteral("Open logs folder"));
    m_viewAlerts = addItem(m_menu, QStringLiteral("ViewAlertids1"), QStringLiteral("View alerts"));
    m_menu->addSeparator();
    m_exit = addItem(m_menu, QStringLiteral("Exit1"), QStringLiteral("Exit"));
    // Settings is the default item, so a double-click opens it until another default is set.
    m_menu->setDefaultAction(m_settings);
    m_icon->setContextMenu(m_menu);

    // Both lists are filled in step, so frame i has the same index in m_frames and m_frameIcons.
    for (int i = 0; i < emblem::RunningFrameCount; ++i) {
        m_frames.append(emblem::runningFrame(i));
        m_frameIcons.append(iconOf(m_frames.last()));
    }
    m_stoppedImage = emblem::stoppedImage();
    m_stoppedIcon = iconOf(m_stoppedImage);

    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A double-click runs the default item only when one is set and enabled. Other activation
        // reasons are ignored here.
        if (r == QSystemTrayIcon::DoubleClick && m_menu->defaultAction() &&
            m_menu->defaultAction()->isEnabled())
            m_menu->defaultAction()->trigger();
    });
    m_cycleTimer.setInterval(CycleIntervalMs);
    connect(&m_cycleTimer, &QTimer::timeout, this, &ConsoleTray::cycleTick);
}

ConsoleTray::~ConsoleTray()
{
    delete m_menu;
}

QSystemTrayIcon *ConsoleTray::trayIcon() const
{
    return m_icon;
}

QMenu *ConsoleTray::menu() const
{
    return m_menu;
}

QAction *ConsoleTray::settingsAction() const
{
    return m_settings;
}

QAction *ConsoleTray::startSnortAction() const
{
    return m_startSnort;
}

QAction *ConsoleTray::stopSnortAction() const
{
    return m_stopSnort;
}

QAction *ConsoleTray::resetAlarmAction() const
{
    return m_resetAlarm;
}

QAction *ConsoleTray::openLogsFolderAction() const
{
    return m_openLogsFolder;
}

QAction *ConsoleTray::viewAlertsAction() const
{
    return m_viewAlerts;
}

QAction *ConsoleTray::exitAction() const
{
    return m_exit;
}

void ConsoleTray::settrayicon(int state)
{
    // For example, state 0 shows frame 1, state 6 shows frame 7 and state 7 shows frame 0. m_frame
    // follows each of these, so the next tick continues from that frame.
    if (state >= 0 && state <= 6)
        showFrame(state + 1);
    else if (state == 7)
        showFrame(0);
    else if (state == 8) {
        // -1 marks the stopped image, so the next cycle tick computes (-1 + 1) % RunningFrameCount
        // and shows frame 0.
        m_frame = -1;
        showImage(m_stoppedIcon);
    }
}

int ConsoleTray::currentFrame() const
{
    return m_frame;
}

bool ConsoleTray::showsStoppedImage() const
{
    // A null current icon means nothing has been shown yet. m_frame is also -1 at that point, so
    // both conditions are needed.
    return m_frame < 0 && !m_currentIcon.isNull();
}

QImage ConsoleTray::frameImage(int frame) const
{
    // value returns a null image for an index outside the list.
    return m_frames.value(frame);
}

QImage ConsoleTray::stoppedImage() const
{
    return m_stoppedImage;
}

QIcon ConsoleTray::currentIcon() const
{
    return m_currentIcon;
}

void ConsoleTray::setCycling(bool on)
{
    if (on)
        m_cycleTimer.start();
    else
        m_cycleTimer.stop();
}

bool ConsoleTray::isCycling() const
{
    return m_cycleTimer.isActive();
}

void ConsoleTray::cycleTick()
{
    // From the last frame the step wraps to frame 0, and from the stopped image it also lands on
    // frame 0.
    showFrame((m_frame + 1) % emblem::RunningFrameCount);
}

void ConsoleTray::showSnortRunning(bool running)
{
    m_startSnort->setEnabled(!running);
    m_stopSnort->setEnabled(running);
}

void ConsoleTray::setDefaultAction(QAction *action)
{
    m_menu->setDefaultAction(action);
}

QAction *ConsoleTray::defaultAction() const
{
    return m_menu->defaultAction();
}

void ConsoleTray::showFrame(int frame)
{
    m_frame = frame;
    // at does no range check, so frame must lie in 0..RunningFrameCount-1.
    showImage(m_frameIcons.at(frame));
}

void ConsoleTray::showImage(const QIcon &icon)
{
    m_currentIcon = icon;
    m_icon->setIcon(icon);
    m_window->setWindowIcon(icon);
}

} // namespace qv
