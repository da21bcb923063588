/*
 * The main window builds its whole widget tree in the constructor. It has a toolbar whose buttons
 * only emit signals, a navigation bar beside a page area where every panel shares one grid cell
 * and is shown one at a time, a two-label status bar, and a tray icon. Steps it does not carry out
 * itself go to the Hooks, and an unset hook quietly skips its step. Closing without an exit
 * request only hides or minimises the window. formexit sets that request, so closeQuery and
 * formClose run their shutdown hooks; sessionEnding runs its own shorter shutdown. m_ended makes
 * each shutdown path run at most once.
 */
#include "mainwindow.h"

#include "aboutform.h"
#include "configpage.h"
#include "console/base/pagenumbers.h"
#include "console/base/productinfo.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/consolepages.h"
#include "consoletray.h"
#include "navigationbar.h"
#include "titlestrip.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Runs the hook only when one has been set, so an empty hook skips its step silently.
void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

// For the steps whose failure must not stop closing.
void callIgnoringErrors(const std::function<void()> &hook)
{
    // Any exception from the hook is swallowed, so a failing step does not stop the shutdown steps
    // that follow.
    try {
        call(hook);
    } catch (...) {
    }
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                              Qt::WindowCloseButtonHint),
      m_about(std::make_unique<Taboutform>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(productName() + QLatin1Char(' ') + productVersion());
    setContextMenuPolicy(Qt::NoContextMenu);
    buildToolbar();
    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_navigation = new NavigationBar(central);
    m_navigation->setObjectName(QStringLiteral("menuURL"));
    m_navigation->setFixedWidth(121);
    layout->addWidget(m_navigation);
    // Stretch 1 gives all extra width to the page area, while the navigation bar keeps its fixed
    // 121 pixels.
    layout->addWidget(buildPageArea(), 1);
    setCentralWidget(central);
    buildStatusBar();
    // itemChosen delivers the page number as text, and menuURLClick parses it.
    connect(m_navigation, &NavigationBar::itemChosen, this, &TForm1::menuURLClick);

    m_tray = new ConsoleTray(this);
    connectTray();
    // changetoabout disables this window while About is open; when About closes, this window is
    // enabled and shown again.
    connect(m_about.get(), &Taboutform::closed, this, [this] {
        setEnabled(true);
        show();
    });

    // The designed size; a larger font makes the layouts ask for more, and the window grows to
    // that. The window can be resized and maximised, never below what its pages need.
    resize(ClientWidth, ClientHeight);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // These calls come last because they need m_tray and the page panels, which are created above.
    settrayicon(8);
    showpanel(pagenumber::Configuration);
}

TForm1::~TForm1() = default;

TForm1::Hooks &TForm1::hooks()
{
    return m_hooks;
}

TConsoleSettings &TForm1::settings()
{
    return m_settings;
}

const TConsoleSettings &TForm1::settings() const
{
    return m_settings;
}

QList<int> TForm1::pageNumbers()
{
    QList<int> pages;
    // The function is static, so it reads the page table rather than this window's panels.
    for (const TConsolePage &info : consolepages())
        pages.append(info.page);
    return pages;
}

QWidget *TForm1::pagePanel(int page) const
{
    return m_panels.value(page);
}

void TForm1::setPageContent(int page, QWidget *content)
{
    // For a page without a panel, the content is not added anywhere and stays unparented;
    // otherwise the panel's layout reparents it.
    if (QWidget *panel = pagePanel(page))
        panel->layout()->addWidget(content);
}

int TForm1::currentPage() const
{
    for (const TConsolePage &info : consolepages()) {
        // isHidden reads the panel's own hidden flag, so this still answers while the main window
        // sits hidden in the tray. showpanel hides every panel before showing one.
        if (!m_panels.value(info.page)->isHidden())
            return info.page;
    }
    return 0;
}

ConfigPage *TForm1::configPage() const
{
    return m_configPage;
}

NavigationBar *TForm1::navigationBar() const
{
    return m_navigation;
}

ConsoleTray *TForm1::tray() const
{
    return m_tray;
}

Taboutform *TForm1::aboutWindow() const
{
    return m_about.get();
}

void TForm1::buildToolbar()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, toolbar);

    QStyle *s = style();
    m_snortcontrolbutton =
        addToolButton(QStringLiteral("snortcontrolbutton"), QStringLiteral("&Start Snort"),
                      QStringLiteral("Start Snort"), s->standardIcon(QStyle::SP_MediaPlay));
    connect(m_snortcontrolbutton, &QToolButton::clicked, this, &TForm1::snortcontrol);
    toolbar->addWidget(m_snortcontrolbutton);
    toolbar->addSeparator();

    QToolButton *view = addToolButton(QStringLiteral("viewbutton"), QStringLiteral("&View alerts"),
                                      QStringLiteral("View alerts"),
                                      s->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(view, &QToolButton::clicked, this, &TForm1::changetoviewlog);
    toolbar->addWidget(view);
    toolbar->addSeparator();

    QToolButton *alarm =
        addToolButton(QStringLiteral("alarmresetbutton"), QStringLiteral("&Reset alarm"),
                      QStringLiteral("Reset alarm"), s->standardIcon(QStyle::SP_DialogResetButton));
    connect(alarm, &QToolButton::clicked, this, &TForm1::resetalarm);
    toolbar->addWidget(alarm);
    toolbar->addSeparator();

    QToolButton *test = addToolButton(
        QStringLiteral("testconfigbutton"), QStringLiteral("&Test settings"),
        QStringLiteral("Test settings"), s->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(test, &QToolButton::clicked, this, &TForm1::starttestconfig);
    toolbar->addWidget(test);
    toolbar->addSeparator();

    QToolButton *reload =
        addToolButton(QStringLiteral("resetconfigbutton"), QStringLiteral("R&eload"),
                      QStringLiteral("Reload"), s->standardIcon(QStyle::SP_BrowserReload));
    connect(reload, &QToolButton::clicked, this, &TForm1::resetconfigbuttonClick);
    toolbar->addWidget(reload);
    toolbar->addSeparator();

    m_applybutton =
        addToolButton(QStringLiteral("applybutton"), QStringLiteral("&Apply"),
                      QStringLiteral("Apply"), s->standardIcon(QStyle::SP_DialogApplyButton));
    // Apply starts disabled. ConfigPage::changed enables it through enableapply, and only
    // setApplyEnabled disables it again.
    m_applybutton->setEnabled(false);
    connect(m_applybutton, &QToolButton::clicked, this, &TForm1::applyclick);
    toolbar->addWidget(m_applybutton);
    toolbar->addSeparator();

    QToolButton *about =
        addToolButton(QStringLiteral("aboutbutton"), QString(), QStringLiteral("About"),
                      s->standardIcon(QStyle::SP_MessageBoxInformation));
    // The About button has no caption, so it shows its icon only.
    about->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(about, &QToolButton::clicked, this, &TForm1::changetoabout);
    toolbar->addWidget(about);
    // Commands never hide in an overflow menu: the window is at least as wide as the toolbar.
    toolbar->setMinimumWidth(toolbar->sizeHint().width());
}

QToolButton *TForm1::addToolButton(const QString &name, const QString &caption, const QString &hint,
                                   const QIcon &icon)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    // The & in a caption marks the mnemonic letter; for example, "&Start Snort" gives Alt+S.
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

QWidget *TForm1::buildPageArea()
{
    auto *area = new QWidget(this);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title = new TitleStrip(area);
    m_title->setObjectName(QStringLiteral("idstitle"));
    layout->addWidget(m_title);

    auto *pages = new QWidget(area);
    pages->setObjectName(QStringLiteral("pagearea"));
    auto *stack = new QGridLayout(pages);
    stack->setContentsMargins(0, 0, 0, 0);
    for (const TConsolePage &info : consolepages()) {
        auto *panel = new QWidget(pages);
        panel->setObjectName(QLatin1String(info.panel));
        auto *panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        panel->hide();
        // Every panel goes into cell (0, 0), so the panels overlap and whichever is not hidden is
        // the one on screen; hide and show act as a page stack.
        stack->addWidget(panel, 0, 0);
        m_panels.insert(info.page, panel);
    }
    layout->addWidget(pages, 1);

    // ConfigPage is created without a parent and is reparented into the Configuration panel by
    // setPageContent.
    m_configPage = new ConfigPage;
    setPageContent(pagenumber::Configuration, m_configPage);
    connect(m_configPage, &ConfigPage::changed, this, &TForm1::enableapply);
    return area;
}

void TForm1::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("statusbar"));
    bar->setSizeGripEnabled(false);
    // Panel 0 holds the product name at a fixed 100 pixels. Panel 1 takes the remaining width and
    // shows the page status set through setStatusText.
    for (int i = 0; i < 2; ++i) {
        m_statusPanels[i] = new QLabel(bar);
        m_statusPanels[i]->setObjectName(QStringLiteral("statuspanel%1").arg(i));
        m_statusPanels[i]->setFrameShape(QFrame::StyledPanel);
        m_statusPanels[i]->setFrameShadow(QFrame::Sunken);
        m_statusPanels[i]->setContentsMargins(4, 0, 4, 0);
    }
    m_statusPanels[0]->setText(productName());
    m_statusPanels[0]->setFixedWidth(100);
    bar->addWidget(m_statusPanels[0]);
    bar->addWidget(m_statusPanels[1], 1);
}

void TForm1::connectTray()
{
    connect(m_tray->settingsAction(), &QAction::triggered, this, &TForm1::showFromTray);
    connect(m_tray->startSnortAction(), &QAction::triggered, this, &TForm1::snortcontrol);
    // Start and Stop both lead to the same snortcontrol toggle signal.
    connect(m_tray->stopSnortAction(), &QAction::triggered, this, &TForm1::snortcontrol);
    connect(m_tray->resetAlarmAction(), &QAction::triggered, this, &TForm1::resetalarm);
    connect(m_tray->openLogsFolderAction(), &QAction::triggered, this,
            [this] { showpanel(pagenumber::LogFolder); });
    connect(m_tray->viewAlertsAction(), &QAction::triggered, this, &TForm1::changetoviewlog);
    connect(m_tray->exitAction(), &QAction::triggered, this, &TForm1::formexit);
    connect(m_tray, &ConsoleTray::clicked, this, &TForm1::toggleFromTray);
}

void TForm1::disableUnhandledCommands()
{
    const QString unavailable = QStringLiteral("Not available in this build");
    // A command may be a tool button, a tray action or both, and a null one is skipped. Properties
    // are set through QObject, so one lambda serves QWidget and QAction alike.
    const auto follow = [&unavailable](bool handled, QWidget *button, QAction *action) {
        for (QObject *command : {static_cast<QObject *>(button), static_cast<QObject *>(action)}) {
            if (!command)
                continue;
            command->setProperty("enabled", handled);
            if (!handled)
                command->setProperty("toolTip", unavailable);
        }
    };
    // A command counts as handled only when something is connected to its signal, so this must run
    // after those connections are made or the commands stay disabled.
    follow(isSignalConnected(QMetaMethod::fromSignal(&TForm1::changetoviewlog)),
           findChild<QToolButton *>(QStringLiteral("viewbutton")), m_tray->viewAlertsAction());
    follow(isSignalConnected(QMetaMethod::fromSignal(&TForm1::resetalarm)),
           findChild<QToolButton *>(QStringLiteral("alarmresetbutton")),
           m_tray->resetAlarmAction());
    // Open logs folder has no toolbar button; it depends on the showViewerWebPage hook rather than
    // on a signal.
    follow(bool(m_hooks.showViewerWebPage), nullptr, m_tray->openLogsFolderAction());
}

void TForm1::toggleFromTray()
{
    // A minimised window counts as not shown, so a tray click restores it instead of hiding it.
    if (isVisible() && !isMinimized())
        hide();
    else
        showFromTray();
}

void TForm1::showpanel(int page)
{
    switch (page) {
    // The folder and web pages go to the viewer hook and return before any panel is hidden, so the
    // current panel stays on screen.
    case pagenumber::LogFolder:
        showExplorerPage(m_settings.configapplied, m_settings.logfolder);
        return;
    case pagenumber::BackupFolder:
        showExplorerPage(m_settings.configapplied, m_settings.Rotatedir);
        return;
    case pagenumber::Explorer:
        // Unlike the two folder pages, Explorer needs no applied configuration.
        if (m_hooks.showViewerWebPage)
            m_hooks.showViewerWebPage(snortHomePageAddress());
        return;
    default:
        break;
    }

    for (QWidget *panel : std::as_const(m_panels))
        panel->hide();
    // Panels are hidden before the lookup, so an unknown page number leaves no panel visible and
    // leaves the title and status text unchanged.
    const TConsolePage *info = consolepage(page);
    if (!info)
        return;
    m_panels.value(page)->show();
    // The navigation bar's selection follows pages shown from code as well as those chosen by
    // clicks.
    m_navigation->selectPage(page);
    const QString status = QLatin1String(info->status);
    const QString title = QLatin1String(info->title);
    switch (page) {
    case pagenumber::Configuration:
    case pagenumber::Parameters:
        call(m_hooks.updateips);
        break;
    case pagenumber::LogRotation:
        call(m_hooks.setRotationCalendarToday);
        break;
    case pagenumber::Variables:
        // The address list is refreshed between the two texts.
        setStatusText(status);
        call(m_hooks.IPupdatebuttonClick);
        m_title->setText(title);
        return;
    default:
        break;
    }
    setStatusText(status);
    m_title->setText(title);
}

void TForm1::showExplorerPage(bool applied, const QString &folder)
{
    if (!applied) {
        shownotapplied();
        return;
    }
    // An empty folder, a path that is not an existing directory, or an unset hook does nothing and
    // shows no message.
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && m_hooks.showViewerWebPage)
        m_hooks.showViewerWebPage(folder);
}

void TForm1::menuURLClick(const QString &pageText)
{
    bool ok = false;
    // Text that is not a number is ignored; "3" shows page 3.
    const int page = pageText.toInt(&ok);
    if (ok)
        showpanel(page);
}

void TForm1::settrayicon(int state)
{
    m_tray->settrayicon(state);
}

void TForm1::enableapply()
{
    m_applybutton->setEnabled(true);
}

void TForm1::setApplyEnabled(bool enabled)
{
    m_applybutton->setEnabled(enabled);
}

void TForm1::shownotapplied()
{
    MessageBox::information(this, QStringLiteral("Setup a configuration first by clicking on "
                                                 "\"Apply\""));
}

void TForm1::changetoabout()
{
    // The window stays disabled while About is open; About's closed signal, or a later paintEvent,
    // enables it again.
    setEnabled(false);
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

void TForm1::setStatusText(const QString &text)
{
    m_statusPanels[1]->setText(text);
}

QString TForm1::statusText(int panel) const
{
    // Only panels 0 and 1 exist; any other index returns an empty string instead of reading
    // outside the array.
    return panel == 0 || panel == 1 ? m_statusPanels[panel]->text() : QString();
}

QString TForm1::titleText() const
{
    return m_title->text();
}

void TForm1::showSnortRunning(bool running)
{
    // This changes only what is displayed; m_snortrunning is set separately through
    // setSnortrunning.
    m_snortcontrolbutton->setText(running ? QStringLiteral("&Stop Snort")
                                          : QStringLiteral("&Start Snort"));
    m_snortcontrolbutton->setToolTip(running ? QStringLiteral("Stop Snort")
                                             : QStringLiteral("Start Snort"));
    m_snortcontrolbutton->setIcon(
        style()->standardIcon(running ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    m_tray->showSnortRunning(running);
}

QString TForm1::snortControlCaption() const
{
    return m_snortcontrolbutton->text();
}

void TForm1::setSnortControlCaption(const QString &caption)
{
    m_snortcontrolbutton->setText(caption);
}

bool TForm1::snortrunning() const
{
    return m_snortrunning;
}

void TForm1::setSnortrunning(bool running)
{
    m_snortrunning = running;
}

void TForm1::showFromTray()
{
    // While the window is disabled, for example with About open, the tray cannot bring it forward.
    if (!isEnabled())
        return;
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm1::formexit()
{
    // The once-a-second watch goes first: a tick while a slow Snort ends would start a new one.
    call(m_hooks.stopDetection);
    // Setting the flag before close lets closeQuery accept the close instead of hiding to the
    // tray.
    m_exitRequested = true;
    close();
}

void TForm1::sessionEnding()
{
    // After formClose or an earlier call, this does nothing.
    if (m_ended)
        return;
    call(m_hooks.stopDetection);
    m_exitRequested = true;
    // Unlike formClose, this path does not stop Snort or the sound, and an error in either hook
    // does not stop the steps after it.
    callIgnoringErrors(m_hooks.releaseAutoBlockPlugin);
    callIgnoringErrors(m_hooks.leavesnortrunning);
    m_ended = true;
    // The window is hidden rather than closed, so closeEvent and formClose do not run; ended is
    // emitted here instead.
    hide();
    m_tray->trayIcon()->hide();
    emit ended();
}

bool TForm1::exitRequested() const
{
    return m_exitRequested;
}

bool TForm1::trayAvailable() const
{
    // A trayAvailable hook, when set, overrides the desktop's answer.
    return m_hooks.trayAvailable ? m_hooks.trayAvailable()
                                 : QSystemTrayIcon::isSystemTrayAvailable();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // A refused query keeps the window open, because event->ignore stops Qt from closing it.
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    formClose();
    event->accept();
}

bool TForm1::closeQuery()
{
    // After sessionEnding, a close passes without running any further steps.
    if (m_ended)
        return true;
    if (!m_exitRequested) {
        // Without a notification area a hidden window could not be brought back: minimise it.
        if (trayAvailable())
            hide();
        else
            showMinimized();
        return false;
    }
    // Only an exit request reaches here. These two hooks run before formClose, and their errors
    // are ignored.
    callIgnoringErrors(m_hooks.releaseAutoBlockPlugin);
    callIgnoringErrors(m_hooks.disconnectDatabase);
    return true;
}

void TForm1::formClose()
{
    if (m_ended)
        return;
    callIgnoringErrors(m_hooks.terminateMailThread);
    // The SMTP log is saved only when logging is on, a file name is set and the hook exists.
    if (m_settings.SMTPlogging && !m_settings.SMTPlogfile.isEmpty() && m_hooks.saveSmtpLog) {
        const QString fileName = m_settings.SMTPlogfile;
        callIgnoringErrors([this, fileName] { m_hooks.saveSmtpLog(fileName); });
    }
    if (m_settings.ActivityLog && m_settings.ActLogStart && m_hooks.addactivity)
        m_hooks.addactivity(QStringLiteral("Quorvane stopped"),
                            QStringLiteral("Quorvane terminated"));
    // m_snortrunning is cleared whether or not Snort was actually stopped.
    if (m_snortrunning) {
        // A Snort service keeps running after the console ends.
        if (!m_settings.Snortservice)
            call(m_hooks.stopsnort);
        m_snortrunning = false;
    }
    call(m_hooks.stopSound);
    // m_ended is set before ended is emitted, so any later close or session end skips these steps.
    m_ended = true;
    m_tray->trayIcon()->hide();
    emit ended();
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Minimised with a notification area to return from, the window goes to the tray.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !m_exitRequested &&
        trayAvailable())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) {
                hide();
                setWindowState(windowState() & ~Qt::WindowMinimized);
            }
        });
}

void TForm1::paintEvent(QPaintEvent *event)
{
    // A repaint makes the window usable again, so it never stays disabled behind a lost About
    // window; while the About window is open it stays disabled.
    if (!isEnabled() && !m_about->isVisible())
        setEnabled(true);
    QMainWindow::paintEvent(event);
}

} // namespace qv
