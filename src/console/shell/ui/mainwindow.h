#pragma once

#include "console/base/consolesettings.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace qv {

class ConfigPage;
class ConsoleTray;
class NavigationBar;
class Taboutform;
class TitleStrip;

// The console's main window: toolbar, navigation bar, title strip, the fourteen page panels,
// status bar and the tray icon. It owns the console's settings. The work of other parts of the
// console reaches it through the signals below (user commands) and the hooks (steps inside its
// own operations), which are empty until something is put there.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    // Steps of the window's own operations that other parts of the console provide.
    struct Hooks
    {
        // Shown pages: refresh adapters and addresses (pages 1 and 3), refresh the address list
        // (page 21), set the rotation calendar to today (page 4).
        std::function<void()> updateips;
        std::function<void()> IPupdatebuttonClick;
        std::function<void()> setRotationCalendarToday;
        // Pages 11-13: show the alert log viewer on its web page at this folder or address.
        std::function<void(const QString &)> showViewerWebPage;
        // Closing after Exit, and the end of the desktop session.
        std::function<void()> releaseAutoBlockPlugin;
        // The end of the desktop session leaves a Snort process running.
        std::function<void()> leavesnortrunning;
        std::function<void()> disconnectDatabase;
        std::function<void()> terminateMailThread;
        std::function<void(const QString &fileName)> saveSmtpLog;
        std::function<void(const QString &event, const QString &details)> addactivity;
        std::function<void()> stopDetection;
        std::function<void()> stopsnort;
        std::function<void()> stopSound;
        // Whether a notification area is there to hide the window into; by default the
        // desktop is asked.
        std::function<bool()> trayAvailable;
    };

    static constexpr int ClientWidth = 686;
    static constexpr int ClientHeight = 481;
    static constexpr qreal MaxPointSize = 9.0;

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    Hooks &hooks();
    TConsoleSettings &settings();
    const TConsoleSettings &settings() const;

    // The page numbers that have a panel, in the order of the navigation bar's table.
    static QList<int> pageNumbers();
    // The panel of a page, or nullptr for a number without one.
    QWidget *pagePanel(int page) const;
    // Puts a page's content into its panel (the panel takes ownership).
    void setPageContent(int page, QWidget *content);
    // The page whose panel is visible, 0 when none is.
    int currentPage() const;
    ConfigPage *configPage() const;
    NavigationBar *navigationBar() const;
    ConsoleTray *tray() const;
    Taboutform *aboutWindow() const;

    void showpanel(int page);
    void menuURLClick(const QString &pageText);
    void settrayicon(int state);
    void enableapply();
    void setApplyEnabled(bool enabled);
    void shownotapplied();
    void changetoabout();
    void setStatusText(const QString &text);
    QString statusText(int panel) const;
    QString titleText() const;

    // Snort's state as the toolbar button and the tray menu show it: the button reads
    // "&Stop Snort" while Snort runs and "&Start Snort" while it is stopped.
    void showSnortRunning(bool running);
    // The caption alone, for the commands that set it before they run the start/stop toggle.
    QString snortControlCaption() const;
    void setSnortControlCaption(const QString &caption);
    // The console-wide running flag.
    bool snortrunning() const;
    void setSnortrunning(bool running);

    // Restores, shows and raises the window (the tray's "Settings"), when it is enabled.
    void showFromTray();
    void formexit();
    // The desktop session ends: leave at once, Snort keeps running.
    void sessionEnding();
    bool exitRequested() const;
    // Whether a notification area is there to hide the window into.
    bool trayAvailable() const;

signals:
    // User commands whose handlers live elsewhere in the console.
    void snortcontrol();
    void changetoviewlog();
    void resetalarm();
    void starttestconfig();
    void resetconfigbuttonClick();
    void applyclick();
    // The window has closed for good; the program ends.
    void ended();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildToolbar();
    QWidget *buildPageArea();
    QToolButton *addToolButton(const QString &name, const QString &caption, const QString &hint,
                               const QIcon &icon);
    void buildStatusBar();
    void connectTray();
    void showExplorerPage(bool applied, const QString &folder);
    bool closeQuery();
    void formClose();

    Hooks m_hooks;
    TConsoleSettings m_settings;
    NavigationBar *m_navigation = nullptr;
    TitleStrip *m_title = nullptr;
    QHash<int, QWidget *> m_panels;
    ConfigPage *m_configPage = nullptr;
    QToolButton *m_snortcontrolbutton = nullptr;
    QToolButton *m_applybutton = nullptr;
    QLabel *m_statusPanels[2] = {nullptr, nullptr};
    ConsoleTray *m_tray = nullptr;
    std::unique_ptr<Taboutform> m_about;
    bool m_exitRequested = false;
    bool m_snortrunning = false;
    bool m_ended = false;
};

} // namespace qv
