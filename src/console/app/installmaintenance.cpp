/*
 * Creates the log rotation and online update pages, the LogRotator and RuleUpdate workers, the
 * Oinkmaster test console and two timers. It ties them to the window, the session and the apply
 * controller through hook and seam callbacks. A Wiring triple is copied into those callbacks, so a
 * rotation or an update can press the Snort button, report errors and activity, and store values
 * without other access to the window. wireLoad and wireApply each chain onto any seam already
 * installed, calling the previous one first, and then start or stop the timers. The update timer's
 * interval is always clamped to the minimum and maximum below, and its timeouts are skipped while
 * the test console is open.
 */
#include "console/app/installmaintenance.h"

#include "console/base/pagenumbers.h"
#include "console/base/ui/messagebox.h"
#include "console/maintenance/daycount.h"
#include "console/maintenance/logrotator.h"
#include "console/maintenance/oinkmasterconf.h"
#include "console/maintenance/oinkmastertest.h"
#include "console/maintenance/ruleupdate.h"
#include "console/maintenance/ui/logrotatepage.h"
#include "console/maintenance/ui/logrotateprogress.h"
#include "console/maintenance/ui/onlineupdatepage.h"
#include "console/runner/snortrunner.h"
#include "console/runner/ui/consolewindow.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/applycontroller.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>

namespace qv {

namespace {

// The update interval's range in minutes, whatever the stored value says: a timer of 0 ms would
// ask the rule site without pause.
constexpr qint32 minIntervalMs = 15 * 60000;
// 35791 minutes is 2,147,460,000 ms, the largest whole number of minutes that still fits a qint32
// (35792 minutes would be 2,147,520,000 ms).
constexpr qint32 maxIntervalMs = 35791 * 60000;

// QTimer::start on a timer that is already running restarts its interval, so re-arming also resets
// the countdown.
void setRunning(QTimer *timer, bool running)
{
    if (running)
        timer->start();
    else
        timer->stop();
}

// Three pointers bundled so the helpers and lambdas below can capture them together by value.
struct Wiring
{
    TForm1 *window;
    ConsoleSession *session;
    ApplyController *apply;
};

// As by pressing the toolbar's "&Stop Snort" or "&Start Snort" (also when Snort is not running).
void pressSnortButton(const Wiring &w, const QString &caption)
{
    // The caption is set before the session's toggle runs, the same order as a real press of the
    // toolbar button.
    w.window->setSnortControlCaption(caption);
    w.session->snortcontrol();
}

void showErrors(TForm1 *window)
{
    // Errors are shown on the Overview page, and the window is brought back from the tray so they
    // are seen.
    window->showpanel(pagenumber::Overview);
    window->showFromTray();
}

// Values that background work records between two Applies; a failed write is reported.
void storeValues(const Wiring &w, const QStringList &names)
{
    QString error;
    // Only the named values are passed to saveValues; a failure's text goes to the apply
    // controller's configuration errors.
    if (!w.session->store()->saveValues(w.window->settings(), names, &error))
        w.apply->addconfigerror(error);
}

// During a rotation: the tray's "Exit", "Start Snort" and "Stop Snort" and the Snort button.
// Unlocking always enables "Exit" (the 5-second check does it when nothing is due); the Snort
// controls are given back once, matching Snort's state then.
std::function<void(bool)> lockControls(TForm1 *window)
{
    // locked is shared by every copy of the returned function, so an unlock can tell whether a
    // lock came before it; each lockControls call makes its own flag.
    auto locked = std::make_shared<bool>(false);
    return [window, locked](bool lock) {
        ConsoleTray *tray = window->tray();
        auto *button = window->findChild<QToolButton *>(QStringLiteral("snortcontrolbutton"));
        // Locking disables all three tray actions, and the toolbar button if the window has one by
        // that name.
        if (lock) {
            *locked = true;
            for (QAction *action :
                 {tray->exitAction(), tray->startSnortAction(), tray->stopSnortAction()})
                action->setEnabled(false);
            if (button)
                button->setEnabled(false);
            return;
        }
        // Exit is enabled on every unlock, even one with no lock before it.
        tray->exitAction()->setEnabled(true);
        // Without a lock before it, the Snort controls are left as they are, so a repeated unlock
        // does not overwrite their state.
        if (!*locked)
            return;
        *locked = false;
        // The tray's Snort actions follow whether Snort runs at the moment of unlocking, not the
        // state before the lock.
        tray->showSnortRunning(window->snortrunning());
        if (button)
            button->setEnabled(true);
    };
}

LogRotator *createRotator(const Wiring &w, LogRotatePage *page, std::function<bool()> mailpending)
{
    // The rotator gets a pointer to the window's settings object, so it reads the live values
    // rather than a copy.
    auto *rotator = new LogRotator(&w.window->settings(), w.session);
    LogRotator::Hooks &hooks = rotator->hooks();
    TForm1 *window = w.window;
    hooks.mailpending = std::move(mailpending);
    hooks.snortrunning = [window] { return window->snortrunning(); };
    // Stopping and starting Snort go through the same button path a user press takes.
    hooks.stopsnort = [w] { pressSnortButton(w, SnortRunner::StopCaption); };
    hooks.startsnort = [w] { pressSnortButton(w, SnortRunner::StartCaption); };
    // Each rotator gets its own lock flag from lockControls.
    hooks.lockcontrols = lockControls(window);
    ApplyController *apply = w.apply;
    hooks.addconfigerror = [apply](const QString &text) { apply->addconfigerror(text); };
    ConsoleSession *session = w.session;
    hooks.addactivity = [session](const QString &event, const QString &details) {
        session->addactivity(event, details);
    };
    hooks.showerrors = [window] { showErrors(window); };
    // The stored Nextrotate and Lastrotate come from the window's settings; the next and last
    // arguments feed only the page.
    hooks.storeschedule = [w, page](double next, double last) {
        storeValues(w, {QStringLiteral("Nextrotate"), QStringLiteral("Lastrotate")});
        page->showschedule(next, last);
    };
    hooks.proposedrotation = [page] { return page->proposedrotation(); };
    // The progress window is parented to the main window and attached to the rotator; its pointer
    // is not kept.
    new LogRotateProgress(rotator, window);
    return rotator;
}

RuleUpdate *createRuleUpdate(const Wiring &w)
{
    auto *update = new RuleUpdate(&w.window->settings(), w.session);
    RuleUpdate::Hooks &hooks = update->hooks();
    TForm1 *window = w.window;
    hooks.snortrunning = [window] { return window->snortrunning(); };
    hooks.stopsnort = [w] { pressSnortButton(w, SnortRunner::StopCaption); };
    hooks.startsnort = [w] { pressSnortButton(w, SnortRunner::StartCaption); };
    ApplyController *apply = w.apply;
    hooks.addconfigerror = [apply](const QString &text) { apply->addconfigerror(text); };
    ConsoleSession *session = w.session;
    hooks.addactivity = [session](const QString &event, const QString &details) {
        session->addactivity(event, details);
    };
    hooks.showerrors = [window] { showErrors(window); };
    // The stamp argument is ignored; OinkLastModified is saved from the window's settings.
    hooks.storelastmodified = [w](const QString &) {
        storeValues(w, {QStringLiteral("OinkLastModified")});
    };
    return update;
}

// "Test online update": Oinkmaster in a text console of its own, closed by Enter.
OinkmasterTest *createOinkmasterTest(TForm1 *window, ConsoleSession *session,
                                     OnlineUpdatePage *page, RuleUpdate *update)
{
    auto *test = new OinkmasterTest(session);
    // Parented to the main window; one console window is reused for every test run.
    auto *console = new ConsoleWindow(window);
    console->setObjectName(QStringLiteral("oinkmasterconsole"));
    // Each opening clears the text of the previous run before the window is shown.
    QObject::connect(test, &OinkmasterTest::opened, console, [console](const QString &title) {
        console->clear();
        console->setWindowTitle(title);
        console->display(ConsoleDisplay::Shown);
    });
    QObject::connect(test, &OinkmasterTest::output, console, &ConsoleWindow::appendText);
    // Enter and a close request both end the test, and the test's closed signal hides the console,
    // so the window hides only after the test has closed.
    QObject::connect(test, &OinkmasterTest::closed, console, &QWidget::hide);
    QObject::connect(console, &ConsoleWindow::enterPressed, test, &OinkmasterTest::close);
    QObject::connect(console, &ConsoleWindow::closeRequested, test, &OinkmasterTest::close);
    QObject::connect(page, &OnlineUpdatePage::testrequested, test, [window, test, update] {
        const TConsoleSettings &settings = window->settings();
        // The Perl path is read from the window's settings at each press.
        if (!QFileInfo(settings.OinkPerl).isFile()) {
            MessageBox::information(window, QStringLiteral("Perl interpreter not found"));
            return;
        }
        // Two Oinkmasters would write the same rules folder at once.
        if (update->updaterunning()) {
            MessageBox::information(window, QStringLiteral("An online update is running, please "
                                                           "wait until it has ended"));
            return;
        }
        test->start(settings);
    });
    return test;
}

// The options of the page written into Oinkmaster's configuration (while updates are on) and
// read back, so the page and the update show what the file holds.
bool writeOinkmasterConf(OnlineUpdatePage *page, RuleUpdate *update,
                         const TConsoleSettings &settings, QString *error)
{
    // With online updates off, nothing is written and the step counts as successful.
    if (!settings.OinkActive)
        return true;
    // A failed write returns false with the error filled in, which stops the apply step.
    if (!saveoinkmasterconf(settings.Oinkconf, page->options(), error))
        return false;
    TOinkmasterOptions written;
    QString readerror;
    // A failed read-back is not reported: the file was written, so the call still succeeds, the
    // page keeps its own options and readerror is dropped.
    if (loadoinkmasterconf(settings.Oinkconf, &written, &readerror)) {
        page->loadoptions(written);
        update->seturl(written.url);
    }
    return true;
}

void wireApply(const Wiring &w, MaintenanceParts &parts)
{
    LogRotatePage *rotatepage = parts.rotatepage;
    OnlineUpdatePage *updatepage = parts.updatepage;
    RuleUpdate *update = parts.update;
    QTimer *rotatetimer = parts.rotatecheckingtimer;
    QTimer *updatetimer = parts.oinkupdatetimer;
    TForm1 *window = w.window;

    // Apply takes the update fields from the page's current options.
    w.apply->sources().onlineUpdateFields = [updatepage] {
        const TOinkmasterOptions options = updatepage->options();
        return TOnlineUpdateFields{options.url, options.path, options.tmpdir, options.updatefiles};
    };
    TApplyConfig::Seams &seams = w.apply->seams();
    // The settings argument is unused; the schedule is todaycount of the page's proposed rotation.
    seams.rotationschedule = [rotatepage](const TConsoleSettings &) {
        return todaycount(rotatepage->proposedrotation());
    };
    seams.writeoinkmasterconf = [updatepage, update](const TConsoleSettings &settings,
                                                     QString *error) {
        return writeOinkmasterConf(updatepage, update, settings, error);
    };
    // Example: 0 ms becomes 900,000 ms (15 minutes); anything above maxIntervalMs is cut down to
    // it.
    seams.updatetimerinterval = [updatetimer](qint32 intervalMs) {
        updatetimer->setInterval(std::clamp(intervalMs, minIntervalMs, maxIntervalMs));
    };
    // The seam already present is captured and called first, so whatever it arms keeps working and
    // these timers are set after it.
    seams.armtimers = [previous = seams.armtimers, rotatetimer, updatetimer, rotatepage,
                       window](bool rotation, bool onlineupdate) {
        if (previous)
            previous(rotation, onlineupdate);
        setRunning(rotatetimer, rotation);
        setRunning(updatetimer, onlineupdate);
        // The page's schedule and log folder are read from the window's settings at the time of
        // this call.
        const TConsoleSettings &applied = window->settings();
        rotatepage->showschedule(applied.Nextrotate, applied.Lastrotate);
        rotatepage->setlogfolder(applied.logfolder);
    };
}

void wireLoad(const Wiring &w, MaintenanceParts &parts)
{
    LogRotatePage *rotatepage = parts.rotatepage;
    OnlineUpdatePage *updatepage = parts.updatepage;
    RuleUpdate *update = parts.update;
    QTimer *rotatetimer = parts.rotatecheckingtimer;
    QTimer *updatetimer = parts.oinkupdatetimer;
    ApplyController *apply = w.apply;

    // Load fills the rotation page before the update page, and store writes them back in the same
    // order.
    w.session->addSettingsPage({[rotatepage, updatepage](const TConsoleSettings &settings) {
                                    rotatepage->load(settings);
                                    updatepage->load(settings);
                                },
                                [rotatepage, updatepage](TConsoleSettings &settings) {
                                    rotatepage->store(settings);
                                    updatepage->store(settings);
                                }});
    ConsoleSession::Seams &seams = w.session->seams();
    // Chained like armTimers, with the previous reader called first. A read that fails with an
    // empty error string adds no configuration error.
    seams.readOinkmasterConf = [previous = seams.readOinkmasterConf, update,
                                apply](const QString &oinkconf) {
        if (previous)
            previous(oinkconf);
        TOinkmasterOptions options;
        QString error;
        if (loadoinkmasterconf(oinkconf, &options, &error))
            update->seturl(options.url);
        else if (!error.isEmpty())
            apply->addconfigerror(QStringLiteral("Online update: ") + error);
    };
    // The minutes are multiplied in qint64 so that large values cannot overflow before the clamp:
    // 100,000 minutes is 6,000,000,000 ms and is clamped to maxIntervalMs, while 0 minutes becomes
    // 15 minutes.
    seams.armTimers = [previous = seams.armTimers, rotatetimer,
                       updatetimer](const TConsoleSettings &settings) {
        if (previous)
            previous(settings);
        setRunning(rotatetimer, settings.Logrotator);
        updatetimer->setInterval(std::clamp(qint64(settings.OinkInterval) * 60000,
                                            qint64(minIntervalMs), qint64(maxIntervalMs)));
        setRunning(updatetimer, settings.OinkActive);
    };
}

// The timer is parented to the window and not started; load and Apply decide whether it runs.
QTimer *createTimer(TForm1 *window, const char *name, int intervalMs)
{
    auto *timer = new QTimer(window);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

MaintenanceParts installMaintenance(TForm1 *window, ConsoleSession *session, SnortRunner *runner,
                                    ApplyController *apply, std::function<bool()> mailpending)
{
    const Wiring w{window, session, apply};
    MaintenanceParts parts;
    parts.rotatepage = new LogRotatePage;
    window->setPageContent(pagenumber::LogRotation, parts.rotatepage);
    parts.updatepage = new OnlineUpdatePage;
    window->setPageContent(pagenumber::OnlineUpdate, parts.updatepage);
    // Edits on either page enable Apply.
    QObject::connect(parts.rotatepage, &LogRotatePage::changed, window, &TForm1::enableapply);
    QObject::connect(parts.updatepage, &OnlineUpdatePage::changed, window, &TForm1::enableapply);

    // mailpending is moved into the rotator's hooks; parts keeps no copy of it.
    parts.rotator = createRotator(w, parts.rotatepage, std::move(mailpending));
    parts.update = createRuleUpdate(w);
    parts.oinkmastertest = createOinkmasterTest(window, session, parts.updatepage, parts.update);
    // The rotation check runs every 5 seconds. The update timer starts at the minimum interval
    // until load or Apply sets its real one.
    parts.rotatecheckingtimer = createTimer(window, "rotatecheckingtimer", 5000);
    parts.oinkupdatetimer = createTimer(window, "oinkupdatetimer", minIntervalMs);
    QObject::connect(parts.rotatecheckingtimer, &QTimer::timeout, parts.rotator,
                     &LogRotator::rotationcheck);
    // No check while the test console runs Oinkmaster on the same rules folder.
    RuleUpdate *update = parts.update;
    OinkmasterTest *test = parts.oinkmastertest;
    QObject::connect(parts.oinkupdatetimer, &QTimer::timeout, update, [update, test] {
        if (!test->isopen())
            update->oinkupdatetimerTimer();
    });
    // wireApply and wireLoad read parts, so they run only after every object in it has been
    // created.
    wireApply(w, parts);
    wireLoad(w, parts);

    // Snort's configuration test pauses the rotation check.
    QTimer *rotatetimer = parts.rotatecheckingtimer;
    // Re-enabling still honours the Logrotator setting, so the timer restarts only when rotation
    // is on.
    runner->hooks().setRotationTimerEnabled = [window, rotatetimer](bool enabled) {
        setRunning(rotatetimer, enabled && window->settings().Logrotator);
    };
    // The hook lives on the window, so the QPointer makes it do nothing once the page has been
    // deleted.
    const QPointer<LogRotatePage> rotatepage(parts.rotatepage);
    window->hooks().setRotationCalendarToday = [rotatepage] {
        if (rotatepage)
            rotatepage->showtoday();
    };
    // Exit while an update runs: Oinkmaster is ended, the previous rules are put back and the
    // stamp stays unstored, so the first check of the next run installs the archive again.
    QObject::connect(window, &TForm1::ended, parts.update, &RuleUpdate::abandon);
    // Closing also ends an open test console's Oinkmaster when the console ends.
    QObject::connect(window, &TForm1::ended, parts.oinkmastertest, &OinkmasterTest::close);
    return parts;
}

} // namespace qv
