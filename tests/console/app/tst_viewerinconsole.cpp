// The assembled console's alert log viewer: "View alerts" from the toolbar and the tray shows the
// alert log and ends the alarm with "Settings" as the tray's default entry again; a viewer that
// cannot start lands in the error overview; the folder pages open the viewer's web page; "Open
// rule" opens the ruleset management on the alert's rule.

#include "console/alerts/alarm.h"
#include "console/alerts/ui/alarmsoundfactory.h"
#include "console/app/consoleassembly.h"
#include "console/ruletools/ui/idsmanageform.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/snortconfig.h"
#include "console/viewer/ui/alertlogview.h"
#include "console/viewer/ui/tform4.h"
#include "support/consolefixture.h"
#include "support/recordingsound.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace qv;

// Each test builds a fresh console with all parts assembled and an alert log that holds one alert
// line.
class TestViewerInConsole : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void viewAlertsShowsTheLogAndEndsTheAlarm();
    void viewerThatCannotStartIsAConfigurationError();
    void folderPagesOpenTheWebPage();
    void openRuleFindsTheRuleOfTheAlert();
    void reportIsWrittenBeforeViewing();

private:
    void write(const QString &name, const QByteArray &bytes);

    std::unique_ptr<ConsoleFixture> m_console;
    ConsoleParts m_parts;
};

// Creates or truncates the file under the fixture's folder and checks that every byte was written;
// openRuleFindsTheRuleOfTheAlert uses the truncation to replace the alert log.
void TestViewerInConsole::write(const QString &name, const QByteArray &bytes)
{
    QFile file(m_console->path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestViewerInConsole::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    // Redirects XDG_CONFIG_HOME into the fixture's folder so configuration written during the test
    // stays inside it; cleanup unsets it again.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_console->path(QStringLiteral("config"))));
    // Set before the console is restarted and assembled, so the assembled alarm is built with this
    // factory in place.
    setalarmsoundfactory([] { return std::make_unique<test::RecordingSound>(); });
    m_console->restart();
    m_parts =
        assembleConsole(m_console->window.get(), m_console->session.get(), m_console->treePath());
    QVERIFY(QDir(m_console->dir.path()).mkpath(QStringLiteral("log")));
    TConsoleSettings &settings = m_console->window->settings();
    settings.configapplied = true;
    settings.Logtodir = true;
    settings.logfolder = m_console->path(QStringLiteral("log/"));
    settings.alertfilename = QStringLiteral("alert.ids");
    // The alert carries sid 1390, rev 4, which the second rule written in
    // openRuleFindsTheRuleOfTheAlert matches.
    write(QStringLiteral("log/alert.ids"),
          "12/16-13:52:55.100000  [**] [1:1390:4] SHELLCODE x86 inc ebx NOOP [**] "
          "[Priority: 1] {TCP} 10.0.0.7:80 -> 192.168.1.5:1047\n");
}

// Session, window and parts go first, in that order; then the factory set in init is cleared, the
// fixture with its folder is destroyed, and the environment variable is removed last.
void TestViewerInConsole::cleanup()
{
    m_console->session.reset();
    m_console->window.reset();
    m_parts = ConsoleParts();
    setalarmsoundfactory({});
    m_console.reset();
    qunsetenv("XDG_CONFIG_HOME");
}

void TestViewerInConsole::viewAlertsShowsTheLogAndEndsTheAlarm()
{
    ConsoleTray *tray = m_console->window->tray();
    // Commands without handlers are disabled first, so the view button and the tray's view and
    // folder actions still being enabled shows the assembly handles them.
    m_console->window->disableUnhandledCommands();
    auto *view = m_console->control<QToolButton>("viewbutton");
    QVERIFY(view->isEnabled());
    QVERIFY(tray->viewAlertsAction()->isEnabled());
    QVERIFY(tray->openLogsFolderAction()->isEnabled());

    // A running alarm makes "view alerts" the tray's default entry; viewing stops the alarm and
    // makes Settings the default again.
    m_parts.alerts.alarm->start();
    QVERIFY(m_parts.alerts.alarm->running());
    QCOMPARE(tray->defaultAction(), tray->viewAlertsAction());
    view->click();
    TForm4 *viewer = m_parts.viewer;
    QVERIFY(viewer->isVisible());
    QVERIFY(!m_parts.alerts.alarm->running());
    QCOMPARE(tray->defaultAction(), tray->settingsAction());
    // The alert line begins with its timestamp, so the message is found after position 0 in the
    // shown log.
    QVERIFY(viewer->alertlog()->text().find("SHELLCODE", 0) > 0);

    viewer->close();
    // The second round uses the tray instead of the toolbar, starting with the viewer closed.
    m_parts.alerts.alarm->start();
    tray->viewAlertsAction()->trigger();
    QVERIFY(viewer->isVisible());
    QVERIFY(!m_parts.alerts.alarm->running());
    // The working copy lives only during an update.
    QVERIFY(!QFile::exists(m_console->path(QStringLiteral("quorvane.ids"))));
}

// An external viewer path that does not exist must not open the built-in viewer: the error text
// goes to the logerrors box, and the main window is shown on the page checked.
void TestViewerInConsole::viewerThatCannotStartIsAConfigurationError()
{
    TConsoleSettings &settings = m_console->window->settings();
    settings.ExternViewerRun = true;
    settings.ExternalViewer = m_console->path(QStringLiteral("no-such-viewer"));
    // The main window is hidden first so the visibility check shows that the failure brought it
    // up.
    m_console->window->hide();
    m_console->control<QToolButton>("viewbutton")->click();
    QVERIFY(m_console->control<QPlainTextEdit>("logerrors")
                ->toPlainText()
                .contains(QStringLiteral("|> External viewer couldn\u00B4t be started")));
    QCOMPARE(m_console->window->currentPage(), 9);
    QVERIFY(m_console->window->isVisible());
    QVERIFY(!m_parts.viewer->isVisible());
}

void TestViewerInConsole::folderPagesOpenTheWebPage()
{
    // The viewer opens on its web page, with the address line holding the log folder exactly as
    // set, trailing slash included.
    m_console->window->showpanel(11);
    TForm4 *viewer = m_parts.viewer;
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->activepage(), LogPage::Web);
    QCOMPARE(viewer->findChild<QLineEdit *>(QStringLiteral("webpanaddress"))->text(),
             m_console->path(QStringLiteral("log/")));
}

void TestViewerInConsole::openRuleFindsTheRuleOfTheAlert()
{
    // The second rule has sid 1390 and matches the alert written by init; the first rule has
    // another sid.
    write(QStringLiteral("local.rules"),
          "alert tcp any any -> any 80 (msg:\"WEB probe\"; sid:1000001; rev:1;)\n"
          "alert tcp any any -> any any (msg:\"SHELLCODE x86 inc ebx NOOP\"; "
          "content:\"|43 43 43|\"; sid:1390; rev:4;)\n");
    m_console->session->snortConfig()->idsrulefilelist = {
        {m_console->path(QStringLiteral("local.rules")), true}};
    m_console->control<QToolButton>("viewbutton")->click();
    TForm4 *viewer = m_parts.viewer;
    std::unique_ptr<QMenu> menu(viewer->alertmenu(10));
    auto *open = menu->findChild<QAction *>(QStringLiteral("openruleaction"));
    QVERIFY(open && open->isEnabled());
    open->trigger();
    Tidsmanageform *manage = m_parts.ruletools.manageform;
    QVERIFY(manage->isVisible());
    // Index 1 is the second rule written above, the one matching the alert.
    QCOMPARE(manage->selectedrules(), QList<int>{1});

    // A sid no rule file holds is told, not silently ignored.
    manage->hide();
    // The alert log is overwritten with one alert whose sid no rule holds, and updateviewClick
    // reloads it; shown boxes are cleared after the reload so only the open-rule message is
    // counted.
    write(QStringLiteral("log/alert.ids"), "[**] [1:424242:1] unknown [**]\n");
    viewer->updateviewClick();
    MessageBox::clearShown();
    std::unique_ptr<QMenu> other(viewer->alertmenu(3));
    other->findChild<QAction *>(QStringLiteral("openruleaction"))->trigger();
    QVERIFY(!manage->isVisible());
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(MessageBox::shown().first().text.contains(QStringLiteral("424242")));
}

// Viewing writes the HTML report from the template and shows no message box.
void TestViewerInConsole::reportIsWrittenBeforeViewing()
{
    TConsoleSettings &settings = m_console->window->settings();
    write(QStringLiteral("report.tpl"), "<html><body>Alert report</body></html>\n");
    settings.SQLHTMLDoReport = true;
    settings.SQLReportTemplate = m_console->path(QStringLiteral("report.tpl"));
    settings.SQLReportHTML = m_console->path(QStringLiteral("report.html"));
    m_console->control<QToolButton>("viewbutton")->click();
    QFile report(settings.SQLReportHTML);
    QVERIFY(report.open(QIODevice::ReadOnly));
    QVERIFY(report.readAll().contains("Alert report"));
    QVERIFY(MessageBox::shown().isEmpty());

    // A report that cannot be written is told, and the alerts are still shown.
    write(QStringLiteral("blocked"), "a file, not a folder");
    // "blocked" was written as a plain file, so no folder can exist at this path and writing the
    // report fails.
    settings.SQLReportHTML = m_console->path(QStringLiteral("blocked/report.html"));
    // The viewer is hidden so its visibility afterwards shows that viewing went ahead despite the
    // error.
    m_parts.viewer->hide();
    m_console->control<QToolButton>("viewbutton")->click();
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY2(MessageBox::shown().first().text.startsWith(
                 QStringLiteral("HTML report couldn\u00B4t be written: ")),
             qPrintable(MessageBox::shown().first().text));
    QVERIFY(m_parts.viewer->isVisible());
}

QTEST_MAIN(TestViewerInConsole)
#include "tst_viewerinconsole.moc"
