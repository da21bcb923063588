/*
 * Checks TForm1, the console main window, covering its toolbar, navigation bar, page panels, tray
 * icon and menu, close and exit handling, and About window. Each test function gets a fresh hidden
 * window whose trayAvailable hook answers true. recordHooks replaces the window's side-effect
 * hooks with closures that append a name to m_calls, so tests can compare the exact order of those
 * calls. Commands from the toolbar and the tray surface as window signals, watched with
 * QSignalSpy. The PanelPages table ties each navigation caption to its page number, panel object
 * name, status text and title, and drives the navigation rows.
 */
#include "console/base/ui/messagebox.h"
#include "console/shell/ui/aboutform.h"
#include "console/shell/ui/configpage.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/emblem.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/navigationbar.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <stdexcept>

using namespace qv;

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowFrame();
    void toolbarButtons();
    void toolbarCommands_data();
    void toolbarCommands();
    void navigationItemShowsPage_data();
    void navigationItemShowsPage();
    void navigationGroupsCollapse();
    void extraStepsRunBeforeTheTexts_data();
    void extraStepsRunBeforeTheTexts();
    void unknownPageHidesEveryPanel_data();
    void unknownPageHidesEveryPanel();
    void explorerPages_data();
    void explorerPages();
    void pageContentGoesIntoItsPanel();
    void editsEnableApply();
    void shownotappliedText();

    void settrayicon_data();
    void settrayicon();
    void settrayiconIgnoresOtherStates();
    void trayImagesAreDistinguishable();
    void trayCyclingSteps();
    void trayMenuItems();
    void trayMenuFollowsSnortState();
    void trayMenuCommands_data();
    void trayMenuCommands();
    void doubleClickRunsDefaultItem();
    void settingsShowsOnlyAnEnabledWindow();

    void closeBoxHidesToTray();
    void closeBoxMinimisesWithoutTray();
    void minimisingHidesToTray();
    void exitSteps_data();
    void exitSteps();
    void exitProceedsWhenStepsFail();
    void sessionEndLeavesSnortAlone();
    void aboutDisablesUntilClosed();

private:
    void recordHooks();

    // Fresh for every test function and created hidden.
    std::unique_ptr<TForm1> m_window;
    // Names of the hooks that ran, in call order; cleared in init.
    QStringList m_calls;
};

namespace {

// One navigation row: the item's caption, its page number, the panel that page shows, the text of
// status field 1, and the title text.
struct PageRow
{
    const char *caption;
    int page;
    const char *panel;
    const char *status;
    const char *title;
};

// Only pages with a panel are listed; pages 11, 12 and 13 open no panel and are covered by
// explorerPages.
const PageRow PanelPages[] = {
    {"Configuration", 1, "configpan", "General", "General - Configuration"},
    {"Snort options", 2, "idsrulepan", "Snort options", "General - Snort options"},
    {"Options", 3, "parameterpan", "Parameters", "Logs - Parameters"},
    {"Log rotation", 4, "logrotatepan", "Log rotation", "Logs - Log rotation"},
    {"Alert detection", 5, "alertdetectionpan", "Alert detection", "Alerts - Alert detection"},
    {"Alert notification", 6, "alertnotifypan", "Alert notification",
     "Alerts - Alert notification"},
    {"AlertMail", 7, "emailpan", "AlertMail configuration", "Alerts - AlertMail configuration"},
    {"Overview", 9, "overviewpan", "Overview", "Overview - Configuration errors"},
    {"Network variables", 21, "idsnetvarpan", "Variable configuration wizard",
     "Wizards - Variable configuration wizard"},
    {"Preprocessors", 22, "idspreprocpan", "Preprocessor configuration wizard",
     "Wizards - Preprocessor configuration wizard"},
    {"Output plugins", 23, "idsoutputpanel", "Output plugins configuration wizard",
     "Wizards - Output plugins configuration wizard"},
    {"Rules/Signatures", 24, "idsrulewizardpanel", "Rules configuration wizard",
     "Wizards - Rules configuration wizard"},
    {"Online update", 25, "updatepanel", "Online update", "Wizards - Online update"},
    {"Activity log", 91, "activitypan", "Activity log", "General - Activity log"},
};

// The information text that shownotapplied puts up; pages and commands that need an applied
// configuration show it too.
const QString NotApplied = QStringLiteral("Setup a configuration first by clicking on \"Apply\"");

// Collects the panels not explicitly hidden, over every page number TForm1 knows; isHidden is used
// instead of isVisible so the check also works while the window itself is not shown.
QStringList visiblePanels(const TForm1 &window)
{
    QStringList names;
    for (int page : TForm1::pageNumbers()) {
        if (!window.pagePanel(page)->isHidden())
            names.append(window.pagePanel(page)->objectName());
    }
    return names;
}

// Converting both images to one format keeps the comparison about pixels, not about how each icon
// was stored.
QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Only the texts of the recorded message boxes, for comparing against a plain list.
QStringList shownTexts()
{
    QStringList texts;
    for (const MessageBox::Shown &shown : MessageBox::shown())
        texts.append(shown.text);
    return texts;
}

} // namespace

void TestMainWindow::initTestCase()
{
    MessageBox::setTestMode(true);
}

void TestMainWindow::init()
{
    MessageBox::setTestMode(true);
    m_calls.clear();
    m_window = std::make_unique<TForm1>();
    // With a tray reported available, close and minimise hide the window unless a test switches
    // this hook.
    m_window->hooks().trayAvailable = [] { return true; };
}

void TestMainWindow::cleanup()
{
    m_window.reset();
}

void TestMainWindow::recordHooks()
{
    TForm1::Hooks &hooks = m_window->hooks();
    // note builds one closure per hook name; capturing name by value keeps each closure's label
    // after note returns.
    auto note = [this](const QString &name) { return [this, name] { m_calls.append(name); }; };
    hooks.updateips = note(QStringLiteral("updateips"));
    hooks.IPupdatebuttonClick = note(QStringLiteral("IPupdatebuttonClick"));
    hooks.setRotationCalendarToday = note(QStringLiteral("calendar"));
    hooks.releaseAutoBlockPlugin = note(QStringLiteral("releasePlugin"));
    hooks.disconnectDatabase = note(QStringLiteral("disconnectDatabase"));
    hooks.terminateMailThread = note(QStringLiteral("terminateMailThread"));
    hooks.stopDetection = note(QStringLiteral("stopDetection"));
    hooks.stopsnort = note(QStringLiteral("stopsnort"));
    hooks.stopSound = note(QStringLiteral("stopSound"));
    hooks.saveSmtpLog = [this](const QString &file) {
        m_calls.append(QStringLiteral("saveSmtpLog ") + file);
    };
    hooks.addactivity = [this](const QString &event, const QString &details) {
        m_calls.append(QStringLiteral("addactivity ") + event + QLatin1Char('|') + details);
    };
    hooks.showViewerWebPage = [this](const QString &address) {
        m_calls.append(QStringLiteral("viewer ") + address);
    };
}

void TestMainWindow::windowFrame()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Quorvane 1.1 RC4"));
    QCOMPARE(m_window->size(), QSize(686, 481));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->navigationBar()->width(), 121);
    QCOMPARE(m_window->statusText(0), QStringLiteral("Quorvane"));
    // Creation shows page 1 and the stopped tray image.
    QCOMPARE(m_window->currentPage(), 1);
    QVERIFY(m_window->tray()->showsStoppedImage());
    QVERIFY(!m_window->isVisible());
}

void TestMainWindow::toolbarButtons()
{
    auto *toolbar = m_window->findChild<QToolBar *>();
    QVERIFY(toolbar);
    QStringList seen;
    // Separators become "|" so the list also checks where they sit between the buttons.
    for (QAction *action : toolbar->actions()) {
        if (action->isSeparator()) {
            seen.append(QStringLiteral("|"));
            continue;
        }
        auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(action));
        QVERIFY(button);
        seen.append(button->objectName() + QLatin1Char('=') + button->text() + QLatin1Char('/') +
                    button->toolTip());
    }
    // The About button carries no text, only a tooltip and an icon.
    const QStringList expected = {
        QStringLiteral("snortcontrolbutton=&Start Snort/Start Snort"),
        QStringLiteral("|"),
        QStringLiteral("viewbutton=&View alerts/View alerts"),
        QStringLiteral("|"),
        QStringLiteral("alarmresetbutton=&Reset alarm/Reset alarm"),
        QStringLiteral("|"),
        QStringLiteral("testconfigbutton=&Test settings/Test settings"),
        QStringLiteral("|"),
        QStringLiteral("resetconfigbutton=R&eload/Reload"),
        QStringLiteral("|"),
        QStringLiteral("applybutton=&Apply/Apply"),
        QStringLiteral("|"),
        QStringLiteral("aboutbutton=/About"),
    };
    QCOMPARE(seen, expected);
    auto *about = m_window->findChild<QToolButton *>(QStringLiteral("aboutbutton"));
    QCOMPARE(about->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(!about->icon().isNull());
}

void TestMainWindow::toolbarCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("start") << "snortcontrolbutton" << QByteArray(SIGNAL(snortcontrol()));
    QTest::newRow("view") << "viewbutton" << QByteArray(SIGNAL(changetoviewlog()));
    QTest::newRow("alarm") << "alarmresetbutton" << QByteArray(SIGNAL(resetalarm()));
    QTest::newRow("test") << "testconfigbutton" << QByteArray(SIGNAL(starttestconfig()));
    QTest::newRow("reload") << "resetconfigbutton" << QByteArray(SIGNAL(resetconfigbuttonClick()));
    QTest::newRow("apply") << "applybutton" << QByteArray(SIGNAL(applyclick()));
}

void TestMainWindow::toolbarCommands()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, signal);
    // All command signals are spied at once, so a click must emit its own signal and none of the
    // others.
    const QList<QByteArray> all = {
        SIGNAL(snortcontrol()),    SIGNAL(changetoviewlog()),        SIGNAL(resetalarm()),
        SIGNAL(starttestconfig()), SIGNAL(resetconfigbuttonClick()), SIGNAL(applyclick())};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QByteArray &each : all)
        spies.push_back(std::make_unique<QSignalSpy>(m_window.get(), each.constData()));
    // Apply starts disabled, so it is enabled first; otherwise its click would emit nothing.
    m_window->enableapply();
    m_window->show();
    // Mouse clicks need the window to be mapped on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTest::mouseClick(m_window->findChild<QToolButton *>(button), Qt::LeftButton);
    for (size_t i = 0; i < spies.size(); ++i)
        QCOMPARE(spies[i]->count(), all[int(i)] == signal ? 1 : 0);
}

void TestMainWindow::navigationItemShowsPage_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("title");
    // Each row is named after its caption, which is also the text findItem looks up.
    for (const PageRow &row : PanelPages)
        QTest::newRow(row.caption)
            << QString::fromLatin1(row.caption) << row.page << QString::fromLatin1(row.panel)
            << QString::fromLatin1(row.status) << QString::fromLatin1(row.title);
}

void TestMainWindow::navigationItemShowsPage()
{
    QFETCH(QString, caption);
    QFETCH(int, page);
    QFETCH(QString, panel);
    QFETCH(QString, status);
    QFETCH(QString, title);

    // Start from another page so that every row changes something.
    m_window->showpanel(page == 9 ? 1 : 9);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    NavigationBar *bar = m_window->navigationBar();
    QTreeWidgetItem *item = bar->findItem(caption);
    QVERIFY(item);
    // The page number is stored on the item as a string under PageRole.
    QCOMPARE(item->data(0, NavigationBar::PageRole).toString(), QString::number(page));
    // Scrolling first gives the item a visible rectangle to click in.
    bar->scrollToItem(item);
    QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, bar->visualItemRect(item).center());

    // Exactly one panel, the row's own, is left visible.
    QCOMPARE(visiblePanels(*m_window), QStringList{panel});
    QCOMPARE(m_window->pagePanel(page)->objectName(), panel);
    QCOMPARE(m_window->currentPage(), page);
    QCOMPARE(m_window->statusText(1), status);
    QCOMPARE(m_window->statusText(0), QStringLiteral("Quorvane"));
    QCOMPARE(m_window->titleText(), title);
    QCOMPARE(bar->currentItem(), item);
}

void TestMainWindow::navigationGroupsCollapse()
{
    NavigationBar *bar = m_window->navigationBar();
    QStringList groups;
    for (int i = 0; i < bar->topLevelItemCount(); ++i)
        groups.append(bar->topLevelItem(i)->text(0));
    QCOMPARE(groups, (QStringList{QStringLiteral("General"), QStringLiteral("Wizards"),
                                  QStringLiteral("Logs"), QStringLiteral("Alerts"),
                                  QStringLiteral("Explorer")}));
    // There are 17 page items across the five groups, three more than the panel pages in
    // PanelPages.
    QCOMPARE(bar->pageItems().size(), 17);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTreeWidgetItem *wizards = bar->topLevelItem(1);
    // Groups start expanded, and a click on a header toggles it.
    QVERIFY(wizards->isExpanded());
    const QPoint header = bar->visualItemRect(wizards).center();
    QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, header);
    QVERIFY(!wizards->isExpanded());
    // A group header is no page: the shown page stays.
    QCOMPARE(m_window->currentPage(), 1);
    QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, header);
    QVERIFY(wizards->isExpanded());
}

void TestMainWindow::extraStepsRunBeforeTheTexts_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("statusSetBefore");
    // step names the hook each page runs, and statusSetBefore marks the page that sets its status
    // text before that hook.
    QTest::newRow("configuration") << 1 << "updateips" << false;
    QTest::newRow("parameters") << 3 << "updateips" << false;
    QTest::newRow("log rotation") << 4 << "calendar" << false;
    // Page 21 refreshes the addresses between the status text and the title.
    QTest::newRow("variables") << 21 << "IPupdatebuttonClick" << true;
    QTest::newRow("overview has none") << 9 << "" << false;
}

void TestMainWindow::extraStepsRunBeforeTheTexts()
{
    QFETCH(int, page);
    QFETCH(QString, step);
    QFETCH(bool, statusSetBefore);
    // Page 2 runs no extra step and supplies known texts to compare against at the moment of the
    // step.
    m_window->showpanel(2);
    QStringList steps;
    QString statusAtStep;
    QString titleAtStep;
    // The closure records what status field 1 and the title held when the hook ran.
    auto note = [&](const QString &name) {
        return [&, name] {
            steps.append(name);
            statusAtStep = m_window->statusText(1);
            titleAtStep = m_window->titleText();
        };
    };
    m_window->hooks().updateips = note(QStringLiteral("updateips"));
    m_window->hooks().IPupdatebuttonClick = note(QStringLiteral("IPupdatebuttonClick"));
    m_window->hooks().setRotationCalendarToday = note(QStringLiteral("calendar"));

    m_window->showpanel(page);
    if (step.isEmpty()) {
        QVERIFY(steps.isEmpty());
        return;
    }
    QCOMPARE(steps, QStringList{step});
    // The title is still page 2's at the step, so every step runs before the title changes.
    QCOMPARE(titleAtStep, QStringLiteral("General - Snort options"));
    // The status is still page 2's unless the page sets its own first: for page 21 the status has
    // already changed when IPupdatebuttonClick runs, so the equality is false there.
    QCOMPARE(statusAtStep == QStringLiteral("Snort options"), !statusSetBefore);
    QCOMPARE(m_window->currentPage(), page);
}

void TestMainWindow::unknownPageHidesEveryPanel_data()
{
    QTest::addColumn<int>("page");
    // Page numbers with neither a panel nor special handling, including neighbours of real pages
    // and a negative number.
    for (int page : {0, 8, 10, 14, 20, 26, 90, 92, -1})
        QTest::newRow(qPrintable(QString::number(page))) << page;
}

void TestMainWindow::unknownPageHidesEveryPanel()
{
    QFETCH(int, page);
    recordHooks();
    m_window->showpanel(5);
    QCOMPARE(m_window->currentPage(), 5);
    // An unknown page hides every panel, sets currentPage to 0, and runs no hook and no message.
    m_window->showpanel(page);
    QCOMPARE(visiblePanels(*m_window), QStringList());
    QCOMPARE(m_window->currentPage(), 0);
    QVERIFY(m_calls.isEmpty());
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestMainWindow::explorerPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<bool>("viewerOpened");
    // Folder pages 11 and 12 need an applied configuration and an existing folder; page 13 opens
    // its address even before Apply.
    QTest::newRow("log folder before apply") << 11 << false << true << true << false;
    QTest::newRow("backup folder before apply") << 12 << false << true << true << false;
    QTest::newRow("log folder") << 11 << true << true << false << true;
    QTest::newRow("backup folder") << 12 << true << true << false << true;
    QTest::newRow("missing log folder") << 11 << true << false << false << false;
    QTest::newRow("missing backup folder") << 12 << true << false << false << false;
    QTest::newRow("explorer before apply") << 13 << false << false << false << true;
}

void TestMainWindow::explorerPages()
{
    QFETCH(int, page);
    QFETCH(bool, applied);
    QFETCH(bool, folderExists);
    QFETCH(bool, notice);
    QFETCH(bool, viewerOpened);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The missing variant points into a subfolder that is never created.
    const QString folder =
        folderExists ? dir.path() + QLatin1Char('/') : dir.path() + QStringLiteral("/missing/");
    recordHooks();
    // Both folder settings get the same path, so one expected address serves pages 11 and 12.
    m_window->settings().configapplied = applied;
    m_window->settings().logfolder = folder;
    m_window->settings().Rotatedir = folder;
    m_window->showpanel(7);

    m_window->showpanel(page);
    QCOMPARE(shownTexts(), notice ? QStringList{NotApplied} : QStringList());
    // Page 13 has a fixed address; the folder pages pass the folder path, trailing slash included.
    const QString address = page == 13 ? QStringLiteral("https://www.snort.org/") : folder;
    QCOMPARE(m_calls,
             viewerOpened ? QStringList{QStringLiteral("viewer ") + address} : QStringList());
    // These pages have no panel: the page shown stays.
    QCOMPARE(m_window->currentPage(), 7);
    QCOMPARE(m_window->titleText(), QStringLiteral("Alerts - AlertMail configuration"));
}

void TestMainWindow::pageContentGoesIntoItsPanel()
{
    // Created without a parent: setPageContent reparents it into the panel, which then deletes it
    // along with the window.
    auto *content = new QLineEdit;
    content->setObjectName(QStringLiteral("logerrors"));
    m_window->setPageContent(9, content);
    QCOMPARE(content->parentWidget(), m_window->pagePanel(9));
    QCOMPARE(m_window->pagePanel(9)->findChild<QLineEdit *>(QStringLiteral("logerrors")), content);
    QCOMPARE(m_window->configPage()->parentWidget(), m_window->pagePanel(1));
    // pagePanel returns null for a page without a panel, such as 11.
    QVERIFY(!m_window->pagePanel(11));
}

void TestMainWindow::editsEnableApply()
{
    auto *apply = m_window->findChild<QToolButton *>(QStringLiteral("applybutton"));
    // Apply starts disabled, and an edit to snortexeedit enables it.
    QVERIFY(!apply->isEnabled());
    auto *edit = m_window->findChild<QLineEdit *>(QStringLiteral("snortexeedit"));
    edit->setText(QStringLiteral("/usr/sbin/snort"));
    QVERIFY(apply->isEnabled());
    m_window->setApplyEnabled(false);
    QVERIFY(!apply->isEnabled());
    m_window->enableapply();
    QVERIFY(apply->isEnabled());
}

void TestMainWindow::shownotappliedText()
{
    m_window->shownotapplied();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().kind, MessageBox::Kind::Information);
    QCOMPARE(MessageBox::shown().first().title, QStringLiteral("Quorvane"));
    QCOMPARE(MessageBox::shown().first().text, NotApplied);
}

void TestMainWindow::settrayicon_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("frame"); // -1: the stopped image
    // States 0 to 6 show running frames 1 to 7, each frame being the state plus one; for example,
    // state 3 shows frame 4.
    for (int state = 0; state <= 6; ++state)
        QTest::newRow(qPrintable(QStringLiteral("state %1").arg(state))) << state << state + 1;
    // State 7 goes back to frame 0, and state 8 shows the stopped image with currentFrame -1.
    QTest::newRow("state 7 running") << 7 << 0;
    QTest::newRow("state 8 stopped") << 8 << -1;
}

void TestMainWindow::settrayicon()
{
    QFETCH(int, state);
    QFETCH(int, frame);
    ConsoleTray *tray = m_window->tray();
    // The icon is first set to a different state so the checked call must change something: 7
    // before the stopped state, 8 before any other.
    m_window->settrayicon(state == 8 ? 7 : 8);
    m_window->settrayicon(state);
    QCOMPARE(tray->currentFrame(), frame);
    QCOMPARE(tray->showsStoppedImage(), frame < 0);
    const QImage expected = frame < 0 ? tray->stoppedImage() : tray->frameImage(frame);
    // The tray icon and the window icon must both show the expected image, rendered at 64x64 and
    // compared in ARGB32.
    QCOMPARE(argb(tray->trayIcon()->icon().pixmap(64, 64).toImage()), argb(expected));
    QCOMPARE(argb(m_window->windowIcon().pixmap(64, 64).toImage()), argb(expected));
}

void TestMainWindow::settrayiconIgnoresOtherStates()
{
    m_window->settrayicon(3);
    m_window->settrayicon(9);
    m_window->settrayicon(-1);
    // States 9 and -1 are ignored, so the frame set by state 3 stays at 4.
    QCOMPARE(m_window->tray()->currentFrame(), 4);
}

void TestMainWindow::trayImagesAreDistinguishable()
{
    ConsoleTray *tray = m_window->tray();
    // Every pair of frames, and each frame against the stopped image, must still differ when
    // smoothly scaled down to 22 pixels.
    for (int size : {64, 22}) {
        QList<QImage> images;
        for (int i = 0; i < emblem::RunningFrameCount; ++i)
            images.append(argb(tray->frameImage(i).scaled(size, size, Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation)));
        images.append(argb(tray->stoppedImage().scaled(size, size, Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation)));
        for (int i = 0; i < images.size(); ++i) {
            for (int j = i + 1; j < images.size(); ++j)
                QVERIFY2(
                    images[i] != images[j],
                    qPrintable(QStringLiteral("images %1 and %2 at %3").arg(i).arg(j).arg(size)));
        }
    }
}

void TestMainWindow::trayCyclingSteps()
{
    ConsoleTray *tray = m_window->tray();
    QVERIFY(!tray->isCycling());
    // A tick works while cycling is off: from the stopped image it moves to frame 0, and after
    // state 6 sets frame 7 the next tick wraps back to 0.
    tray->cycleTick();
    QCOMPARE(tray->currentFrame(), 0);
    m_window->settrayicon(6);
    QCOMPARE(tray->currentFrame(), 7);
    tray->cycleTick();
    QCOMPARE(tray->currentFrame(), 0);
    tray->setCycling(true);
    QVERIFY(tray->isCycling());
    // With cycling on, the timer has to reach frame 2 from frame 0 within 2 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(tray->currentFrame(), 2, 2000);
    tray->setCycling(false);
    QVERIFY(!tray->isCycling());
}

void TestMainWindow::trayMenuItems()
{
    ConsoleTray *tray = m_window->tray();
    QCOMPARE(tray->trayIcon()->objectName(), QStringLiteral("idstaskicon"));
    QCOMPARE(tray->trayIcon()->toolTip(), QStringLiteral("Quorvane"));
    QCOMPARE(tray->trayIcon()->contextMenu(), tray->menu());
    QCOMPARE(tray->menu()->objectName(), QStringLiteral("popupmain"));
    QStringList items;
    for (QAction *action : tray->menu()->actions())
        items.append(action->isSeparator()
                         ? QStringLiteral("|")
                         : action->objectName() + QLatin1Char('=') + action->text());
    const QStringList expected = {
        QStringLiteral("Settings1=Settings"),
        QStringLiteral("|"),
        QStringLiteral("StartSnort1=Start Snort"),
        QStringLiteral("StopSnort1=Stop Snort"),
        QStringLiteral("|"),
        QStringLiteral("Resetalarm1=Reset alarm"),
        QStringLiteral("Openlogsfolder1=Open logs folder"),
        QStringLiteral("ViewAlertids1=View alerts"),
        QStringLiteral("|"),
        QStringLiteral("Exit1=Exit"),
    };
    QCOMPARE(items, expected);
    // Settings is the default item, the one a double click runs.
    QCOMPARE(tray->defaultAction(), tray->settingsAction());
}

void TestMainWindow::trayMenuFollowsSnortState()
{
    ConsoleTray *tray = m_window->tray();
    auto *button = m_window->findChild<QToolButton *>(QStringLiteral("snortcontrolbutton"));
    QVERIFY(tray->startSnortAction()->isEnabled());
    QVERIFY(!tray->stopSnortAction()->isEnabled());

    // showSnortRunning(true) enables only Stop and sets the button to its stop caption; false
    // reverses both.
    m_window->showSnortRunning(true);
    QVERIFY(!tray->startSnortAction()->isEnabled());
    QVERIFY(tray->stopSnortAction()->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("&Stop Snort"));

    m_window->showSnortRunning(false);
    QVERIFY(tray->startSnortAction()->isEnabled());
    QVERIFY(!tray->stopSnortAction()->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("&Start Snort"));

    // The caption alone leaves the menu as it is.
    m_window->setSnortControlCaption(QStringLiteral("&Stop Snort"));
    QCOMPARE(m_window->snortControlCaption(), QStringLiteral("&Stop Snort"));
    QCOMPARE(button->text(), QStringLiteral("&Stop Snort"));
    QVERIFY(tray->startSnortAction()->isEnabled());
}

void TestMainWindow::trayMenuCommands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("signal");
    QTest::newRow("start") << "StartSnort1" << QByteArray(SIGNAL(snortcontrol()));
    QTest::newRow("stop") << "StopSnort1" << QByteArray(SIGNAL(snortcontrol()));
    QTest::newRow("reset alarm") << "Resetalarm1" << QByteArray(SIGNAL(resetalarm()));
    QTest::newRow("view alerts") << "ViewAlertids1" << QByteArray(SIGNAL(changetoviewlog()));
    QTest::newRow("exit") << "Exit1" << QByteArray(SIGNAL(ended()));
}

void TestMainWindow::trayMenuCommands()
{
    QFETCH(QString, item);
    QFETCH(QByteArray, signal);
    QSignalSpy spy(m_window.get(), signal.constData());
    // QAction::trigger does nothing on a disabled action, and Stop is only enabled while running,
    // so the state is set to match the item first.
    m_window->showSnortRunning(item == QLatin1String("StopSnort1"));
    auto *action = m_window->tray()->menu()->findChild<QAction *>(item);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(spy.count(), 1);
}

void TestMainWindow::doubleClickRunsDefaultItem()
{
    ConsoleTray *tray = m_window->tray();
    QSignalSpy view(m_window.get(), &TForm1::changetoviewlog);
    // Emitting activated directly acts as a double click; with Settings as the default item it
    // shows the window and emits nothing.
    emit tray->trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QVERIFY(m_window->isVisible());
    QCOMPARE(view.count(), 0);

    m_window->hide();
    // With View alerts as the default item, a double click emits changetoviewlog and leaves the
    // hidden window hidden.
    tray->setDefaultAction(tray->viewAlertsAction());
    emit tray->trayIcon()->activated(QSystemTrayIcon::DoubleClick);
    QCOMPARE(view.count(), 1);
    QVERIFY(!m_window->isVisible());
    // The context menu's own click does not run the default item.
    emit tray->trayIcon()->activated(QSystemTrayIcon::Context);
    QCOMPARE(view.count(), 1);
}

void TestMainWindow::settingsShowsOnlyAnEnabledWindow()
{
    // The Settings item does nothing on a disabled window, as during an open About window.
    m_window->setEnabled(false);
    m_window->tray()->settingsAction()->trigger();
    QVERIFY(!m_window->isVisible());
    m_window->setEnabled(true);
    m_window->tray()->settingsAction()->trigger();
    QVERIFY(m_window->isVisible());
    // The window must come back in normal state, not minimised.
    QVERIFY(!m_window->isMinimized());
}

void TestMainWindow::closeBoxHidesToTray()
{
    recordHooks();
    QSignalSpy ended(m_window.get(), &TForm1::ended);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // close() returns false because the close becomes a hide; no exit request, no ended signal and
    // no exit hook follow.
    QVERIFY(!m_window->close());
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_window->exitRequested());
    QCOMPARE(ended.count(), 0);
    QVERIFY(m_calls.isEmpty());
    // It comes back from the tray as it was.
    m_window->tray()->settingsAction()->trigger();
    QVERIFY(m_window->isVisible());
}

void TestMainWindow::closeBoxMinimisesWithoutTray()
{
    m_window->hooks().trayAvailable = [] { return false; };
    QSignalSpy ended(m_window.get(), &TForm1::ended);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isMinimized());
    QCOMPARE(ended.count(), 0);
    // A short wait confirms that the minimise does not later hide the window, as it would with a
    // tray.
    QTest::qWait(20);
    QVERIFY(m_window->isVisible());
}

void TestMainWindow::minimisingHidesToTray()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->showMinimized();
    // The hide happens after the minimise, so QTRY_VERIFY polls for it; the window ends hidden in
    // normal state.
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(!m_window->isMinimized());
}

void TestMainWindow::exitSteps_data()
{
    QTest::addColumn<bool>("activity");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("service");
    QTest::addColumn<QString>("smtpLog");
    QTest::addColumn<QStringList>("steps");
    const QString release = QStringLiteral("releasePlugin");
    const QString disconnect = QStringLiteral("disconnectDatabase");
    const QString mail = QStringLiteral("terminateMailThread");
    const QString stopped = QStringLiteral("addactivity Quorvane stopped|Quorvane terminated");
    const QString detection = QStringLiteral("stopDetection");
    const QString snort = QStringLiteral("stopsnort");
    const QString sound = QStringLiteral("stopSound");
    // saveSmtpLog runs only with a file name, the stopped entry only with ActLogStart,
    // stopDetection only while running, and stopsnort only while running outside service mode;
    // stopSound always comes last.
    QTest::newRow("running as a process")
        << true << true << false << "/tmp/smtp.log"
        << QStringList{release, disconnect, mail,  QStringLiteral("saveSmtpLog /tmp/smtp.log"),
                       stopped, detection,  snort, sound};
    QTest::newRow("service keeps running")
        << true << true << true << ""
        << QStringList{release, disconnect, mail, stopped, detection, sound};
    QTest::newRow("stopped, no activity entry")
        << false << false << false << "" << QStringList{release, disconnect, mail, sound};
}

void TestMainWindow::exitSteps()
{
    QFETCH(bool, activity);
    QFETCH(bool, running);
    QFETCH(bool, service);
    QFETCH(QString, smtpLog);
    QFETCH(QStringList, steps);
    recordHooks();
    TConsoleSettings &settings = m_window->settings();
    settings.ActivityLog = true;
    settings.ActLogStart = activity;
    settings.Snortservice = service;
    settings.SMTPlogging = true;
    settings.SMTPlogfile = smtpLog;
    m_window->setSnortrunning(running);
    QSignalSpy ended(m_window.get(), &TForm1::ended);
    m_window->show();

    m_window->formexit();
    QVERIFY(m_window->exitRequested());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(m_calls, steps);
    // Exit clears the running flag even in service mode, where stopsnort was not called.
    QVERIFY(!m_window->snortrunning());
    QVERIFY(!m_window->isVisible());
}

void TestMainWindow::exitProceedsWhenStepsFail()
{
    // Every hook throws, yet formexit must still emit ended, so a throwing step must not stop the
    // exit.
    auto fail = [] { throw std::runtime_error("refused"); };
    m_window->hooks().releaseAutoBlockPlugin = fail;
    m_window->hooks().disconnectDatabase = fail;
    m_window->hooks().terminateMailThread = fail;
    m_window->hooks().saveSmtpLog = [](const QString &) { throw std::runtime_error("disk full"); };
    m_window->settings().SMTPlogging = true;
    m_window->settings().SMTPlogfile = QStringLiteral("/tmp/smtp.log");
    QSignalSpy ended(m_window.get(), &TForm1::ended);
    m_window->formexit();
    QCOMPARE(ended.count(), 1);
}

void TestMainWindow::sessionEndLeavesSnortAlone()
{
    recordHooks();
    m_window->settings().ActivityLog = true;
    m_window->settings().ActLogStart = true;
    m_window->setSnortrunning(true);
    QSignalSpy ended(m_window.get(), &TForm1::ended);
    m_window->show();
    // A session end runs only the plugin release, with no database, mail, activity or stop steps,
    // yet it still hides the window and emits ended.
    m_window->sessionEnding();
    QVERIFY(m_window->exitRequested());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(m_calls, QStringList{QStringLiteral("releasePlugin")});
    QVERIFY(!m_window->isVisible());
    // A close that follows does not run the exit steps again.
    m_window->close();
    QCOMPARE(ended.count(), 1);
    QCOMPARE(m_calls.size(), 1);
}

void TestMainWindow::aboutDisablesUntilClosed()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QList<QUrl> opened;
    // The opener is replaced so the logo and about images record their addresses instead of
    // opening a browser.
    m_window->aboutWindow()->setUrlOpener([&opened](const QUrl &url) { opened.append(url); });
    QTest::mouseClick(m_window->findChild<QToolButton *>(QStringLiteral("aboutbutton")),
                      Qt::LeftButton);
    QVERIFY(!m_window->isEnabled());
    QVERIFY(m_window->aboutWindow()->isVisible());
    QCOMPARE(m_window->aboutWindow()->windowTitle(), QStringLiteral("About Quorvane"));
    // Repaints while the About window is open leave the main window disabled.
    m_window->update();
    QTest::qWait(50);
    QVERIFY(!m_window->isEnabled());

    QTest::mouseClick(
        m_window->aboutWindow()->findChild<QToolButton *>(QStringLiteral("logoimage")),
        Qt::LeftButton);
    QTest::mouseClick(
        m_window->aboutWindow()->findChild<QToolButton *>(QStringLiteral("aboutimage")),
        Qt::LeftButton);
    QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("https://quorvane.example/")),
                                  QUrl(QStringLiteral("https://quorvane.example/about/"))}));

    // The main window is hidden first, to show that closing About both re-enables it and shows it
    // again.
    m_window->hide();
    m_window->aboutWindow()->close();
    QVERIFY(m_window->isEnabled());
    QVERIFY(m_window->isVisible());

    // An About window that went away without closing: the next repaint makes the window usable.
    m_window->changetoabout();
    QVERIFY(!m_window->isEnabled());
    m_window->aboutWindow()->hide();
    // QTRY_VERIFY gives the queued repaint time to be processed before the check.
    m_window->update();
    QTRY_VERIFY(m_window->isEnabled());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
