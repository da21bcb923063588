/*
 * Installs alert detection, the alarm, its sound and desktop notice, and the two alert pages on a
 * console. installAlerts creates the parts, then wireDetection and wireAlarm fill their hooks with
 * calls into the window, the tray, the session and Apply. The two page installers show the pages
 * and register load and collect callbacks with the session. Settings reach detection and the alarm
 * through applySettings, both when the detection page loads and when Apply sets the database
 * connection. The attack check timer and the Snort runner drive detection through the hooks set at
 * the end.
 */
#include "console/app/installalerts.h"

#include "console/alerts/alarm.h"
#include "console/alerts/alertdetection.h"
#include "console/alerts/attackchecktimer.h"
#include "console/alerts/detectionsettings.h"
#include "console/alerts/ui/alarmsoundfactory.h"
#include "console/alerts/ui/alertdetectionpage.h"
#include "console/alerts/ui/alertnotifypage.h"
#include "console/app/alarmnotifier.h"
#include "console/base/pagenumbers.h"
#include "console/runner/snortrunner.h"
#include "console/shell/configerrors.h"
#include "console/shell/ui/applycontroller.h"
#include "console/shell/ui/configpage.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>

namespace qv {

namespace {

// quorvane-cli is installed beside the console; it calls the plugin in a process of its own.
QString helperProgram()
{
    // The helper's path is built from the running executable's folder, not from the session's
    // program folder.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quorvane-cli"));
}

// Keeps the audio output as long as the window that plays it.
class SoundHolder : public QObject
{
public:
    // As a child of the window the holder is deleted with it, and the unique_ptr then deletes the
    // sound. The raw pointers and references given to the alarm and the notify page are usable
    // only as long as the window exists.
    SoundHolder(std::unique_ptr<AlarmSound> sound, QObject *parent)
        : QObject(parent), m_sound(std::move(sound))
    {}
    AlarmSound *sound() const { return m_sound.get(); }

private:
    std::unique_ptr<AlarmSound> m_sound;
};

AlertDetectionFields detectionFields(const TConsoleSettings &s)
{
    // The database fields are grouped into one connection, and collectDetectionFields unpacks
    // host, port, database, user and password in that same order.
    return {s.Logtodir, s.Logistodb, s.monitoredFiles,
            DatabaseConnection{s.DBServer, s.DBPort, s.DBName, s.DBUser, s.DBPass}};
}

void collectDetectionFields(const AlertDetectionFields &f, TConsoleSettings &s)
{
    s.Logtodir = f.Logtodir;
    s.Logistodb = f.Logistodb;
    s.monitoredFiles = f.monitoredFiles;
    s.DBServer = f.database.host;
    s.DBPort = f.database.port;
    s.DBName = f.database.database;
    s.DBUser = f.database.user;
    s.DBPass = f.database.password;
}

AlertNotifyFields notifyFields(const TConsoleSettings &s)
{
    return {s.Soundtype, s.AlarmWAV, s.AlertExeRun, s.AlertEXE, s.AutoBlock, s.Firewallplugin};
}

void collectNotifyFields(const AlertNotifyFields &f, TConsoleSettings &s)
{
    s.Soundtype = f.Soundtype;
    s.AlarmWAV = f.AlarmWAV;
    s.AlertExeRun = f.AlertExeRun;
    s.AlertEXE = f.AlertEXE;
    s.AutoBlock = f.AutoBlock;
    s.Firewallplugin = f.Firewallplugin;
}

void wireDetection(const AlertParts &parts, TForm1 *window, ConsoleSession *session,
                   ApplyController *apply)
{
    AlertDetection::Hooks &hooks = parts.detection->hooks();
    hooks.addactivity = [session](const QString &event, const QString &details) {
        session->addactivity(event, details);
    };
    hooks.addconfigerror = [apply](const QString &message) { apply->addconfigerror(message); };
    hooks.errorseen = [apply] { return apply->configErrors()->errorseen(); };
    // The overview page is selected before the window is shown from the tray.
    hooks.showOverview = [window] {
        window->showpanel(pagenumber::Overview);
        window->showFromTray();
    };
    Alarm *alarm = parts.alarm;
    hooks.alarmrunning = [alarm] { return alarm->running(); };
    hooks.startalarm = [alarm] { alarm->start(); };
}

void wireAlarm(const AlertParts &parts, TForm1 *window)
{
    ConsoleTray *tray = window->tray();
    Alarm::Tray &hooks = parts.alarm->tray();
    hooks.makeViewAlertsDefault = [tray] { tray->setDefaultAction(tray->viewAlertsAction()); };
    hooks.setCycling = [tray](bool on) { tray->setCycling(on); };
    hooks.frame = [tray] { return tray->currentFrame(); };
    // State 7 of the tray icon is running frame 0, states 0-6 the frames 1-7.
    hooks.setFrame = [tray](int frame) { tray->settrayicon(frame == 0 ? 7 : frame - 1); };
    hooks.showResting = [tray](bool snortRunning) { tray->settrayicon(snortRunning ? 7 : 8); };
    hooks.snortrunning = [window] { return window->snortrunning(); };

    Alarm *alarm = parts.alarm;
    AlertDetection *detection = parts.detection;
    // With this chain, one reset from the window resets the alarm, and the alarm's reset signal in
    // turn clears detection's last count.
    QObject::connect(window, &TForm1::resetalarm, alarm, &Alarm::resetalarm);
    QObject::connect(alarm, &Alarm::reset, detection, &AlertDetection::clearlastcount);
    // The notice is shown each time the alarm emits started.
    QObject::connect(alarm, &Alarm::started, parts.notifier, &AlarmNotifier::notify);
    AlarmSound *sound = parts.sound;
    window->hooks().stopSound = [sound] { sound->stop(); };
}

// The applied settings reach detection and the alarm at every load and apply.
void applySettings(const AlertParts &parts, const TConsoleSettings &settings,
                   const DetectionSettings &detection)
{
    parts.detection->apply(detection);
    // The sound type and the WAV file come from the full console settings, because
    // DetectionSettings carries neither.
    parts.alarm->setSound(settings.Soundtype, settings.AlarmWAV);
}

void installDetectionPage(const AlertParts &parts, TForm1 *window, ConsoleSession *session,
                          ApplyController *apply, AttackCheckTimer *attackcheck)
{
    AlertDetectionPage *page = parts.detectionPage;
    window->setPageContent(pagenumber::AlertDetection, page);
    QObject::connect(page, &AlertDetectionPage::changed, window, &TForm1::enableapply);
    // The log directory is read by object name from the options page's field, and the result is
    // empty when that field is not found.
    page->hooks().alertLogFile = [window] {
        const auto *edit =
            window->configPage()->findChild<QLineEdit *>(QStringLiteral("directorylogedit"));
        return edit ? edit->text() : QString();
    };
    // The page learns whether alerts are being watched from the attack check timer's enabled
    // state.
    page->hooks().watchRunning = [attackcheck] { return attackcheck->isEnabled(); };
    // The page starts as a first start has it: a settings load keeps what a tree leaves out.
    page->setFields(detectionFields(window->settings()));
    session->addSettingsPage(
        {[parts](const TConsoleSettings &s) {
             parts.detectionPage->setFields(detectionFields(s));
             // Loading settings also applies them to detection and the alarm, besides showing them
             // on the page.
             applySettings(parts, s, detectionsettings(s));
         },
         [page](TConsoleSettings &s) { collectDetectionFields(page->fields(), s); }});
    // Choosing the alert log file on the options page adds it to this page's list.
    apply->sources().monitoredFiles = [page] { return page->fields().monitoredFiles; };
    // Only the file list is replaced; the page's other fields are read back and set again
    // unchanged.
    apply->sources().setMonitoredFiles = [page](const QStringList &files) {
        AlertDetectionFields fields = page->fields();
        fields.monitoredFiles = files;
        page->setFields(fields);
    };
    session->seams().removeduplicatefiles = [page] { page->setFields(page->fields()); };
}

void installNotifyPage(const AlertParts &parts, TForm1 *window, ConsoleSession *session)
{
    AlertNotifyPage *page = parts.notifyPage;
    window->setPageContent(pagenumber::AlertNotification, page);
    QObject::connect(page, &AlertNotifyPage::changed, window, &TForm1::enableapply);
    Alarm *alarm = parts.alarm;
    AlertDetection *detection = parts.detection;
    page->hooks().alarmRunning = [alarm] { return alarm->running(); };
    page->hooks().snortrunning = [window] { return window->snortrunning(); };
    page->setFields(notifyFields(window->settings()));
    page->hooks().autoblocksetup = [detection](const QString &plugin) {
        // The plugin's setup runs through the helper program as a detached process, so the console
        // neither waits for it nor sees how it ends.
        QProcess::startDetached(detection->helperProgram(), {QStringLiteral("loadsetup"), plugin});
    };
    session->addSettingsPage(
        {[page](const TConsoleSettings &s) { page->setFields(notifyFields(s)); },
         [page](TConsoleSettings &s) { collectNotifyFields(page->fields(), s); }});
}

} // namespace

AlertParts installAlerts(TForm1 *window, ConsoleSession *session, ApplyController *apply,
                         SnortRunner *runner, AttackCheckTimer *attackcheck)
{
    AlertParts parts;
    // The holder is parented to the window and owns the sound, so parts.sound only borrows it.
    parts.sound = (new SoundHolder(makealarmsound(), window))->sound();
    parts.detection = new AlertDetection(session->programFolder(), helperProgram(), session);
    // The alarm and the notify page take the sound by reference, so the sound has to be created
    // before either of them.
    parts.alarm = new Alarm(*parts.sound, session);
    parts.notifier = new AlarmNotifier(window, parts.detection, session);
    parts.detectionPage = new AlertDetectionPage;
    parts.notifyPage = new AlertNotifyPage(*parts.sound);

    // The wiring comes after every part exists, because the hooks capture pointers to the parts
    // just created.
    wireDetection(parts, window, session, apply);
    wireAlarm(parts, window);
    installDetectionPage(parts, window, session, apply, attackcheck);
    installNotifyPage(parts, window, session);

    AlertDetection *detection = parts.detection;
    // Each tick of the attack check asks detection to look for new alerts.
    attackcheck->steps().checkalerts = [detection] { detection->checkalerts(); };
    SnortRunner::Hooks &hooks = runner->hooks();
    hooks.clearLastcount = [detection] { detection->clearlastcount(); };
    hooks.snapshotlogfiles = [detection] { detection->snapshotlogfiles(); };
    AlertNotifyPage *notifyPage = parts.notifyPage;
    // The runner asks the notify page whether a sound test is playing.
    hooks.soundTestRunning = [notifyPage] { return notifyPage->soundtestrunning(); };
    // Apply has committed the settings into the window's when it sets the connection.
    apply->seams().databaseconnection =
        [parts, window](const QString &host, const QString &port, const QString &database,
                        const QString &user, const QString &password) {
            // Detection settings are rebuilt from the window's settings, and only the database
            // connection is replaced with the values Apply passes in. The alarm's sound is set
            // again at the same time.
            DetectionSettings detection = detectionsettings(window->settings());
            detection.database = {host, port, database, user, password};
            applySettings(parts, window->settings(), detection);
        };
    return parts;
}

} // namespace qv
