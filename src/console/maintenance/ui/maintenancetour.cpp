/*
 * Produces pictures by running one real log rotation on throwaway files and then grabbing each tab
 * of the online update page. run builds settings that point into a QTemporaryDir, fills it with
 * sample logs, and lets a LogRotator rotate them while a LogRotateProgress listens. A local event
 * loop waits up to 30 seconds for rotationended, and then the progress window is grabbed.
 * saveupdatetabs then loads sample Oinkmaster options into the window's OnlineUpdatePage, switches
 * updates on and grabs each tab in turn. Every picture goes through savepicture into m_folder, and
 * the first failure ends the chain with its message in error.
 */
#include "console/maintenance/ui/maintenancetour.h"

#include "console/base/ui/picturefile.h"
#include "console/maintenance/daycount.h"
#include "console/maintenance/logrotator.h"
#include "console/maintenance/ui/logrotateprogress.h"
#include "console/maintenance/ui/onlineupdatepage.h"

#include <QAbstractButton>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace qv {

namespace {

// Writes alert.ids plus the numbered logs 1 to 39 under tcpdump, each the same line repeated 200 +
// i times so the sizes differ; e.g. snort.log.39 holds 239 copies. It returns false at the first
// failed mkpath, open or write.
bool writesamplelogs(const QString &logfolder)
{
    if (!QDir().mkpath(logfolder + QStringLiteral("/tcpdump")))
        return false;
    const QByteArray alert = "12/16-10:41:07.123456 [**] [1:1328:5] WEB-ATTACKS /bin/ps command "
                             "attempt [**] [Priority: 1] {TCP} 10.0.0.7:3345 -> 192.168.0.1:80\n";
    for (int i = 0; i < 40; ++i) {
        QFile file(logfolder + (i == 0 ? QStringLiteral("/alert.ids")
                                       : QStringLiteral("/tcpdump/snort.log.%1").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(alert.repeated(200 + i)) < 0)
            return false;
    }
    return true;
}

} // namespace

MaintenanceTour::MaintenanceTour(QWidget *window, QString folder)
    : m_window(window), m_folder(std::move(folder))
{}

bool MaintenanceTour::save(const QPixmap &picture, const QString &name, QString *error)
{
    return savepicture(picture, m_folder, name, error);
}

bool MaintenanceTour::run(QString *error)
{
    QTemporaryDir scratch;
    TConsoleSettings settings;
    settings.logfolder = scratch.filePath(QStringLiteral("log")) + QLatin1Char('/');
    settings.alertfilename = QStringLiteral("alert.ids");
    settings.Rotatedir = scratch.filePath(QStringLiteral("archive"));
    settings.ShowRotation = true;
    // Nextrotate is taken from one second before now, so the scheduled moment has already passed
    // when rotationcheck runs.
    settings.Nextrotate = todaycount(QDateTime::currentDateTime().addSecs(-1));
    // Validity is checked only here, after the paths were built from scratch; any of the three
    // failures gives the same message.
    if (!scratch.isValid() || !writesamplelogs(settings.logfolder) ||
        !QDir().mkpath(settings.Rotatedir)) {
        if (error)
            *error = QStringLiteral("Cannot write the sample log folder");
        return false;
    }
    LogRotator rotator(&settings);
    rotator.hooks().homefolder = [] { return QStringLiteral("/nonexistent-home"); };
    LogRotateProgress progress(&rotator, m_window);
    bool ended = false;
    QEventLoop loop;
    // Connected before rotationcheck because the rotation may end inside that call; ended then
    // skips the wait entirely.
    QObject::connect(&rotator, &LogRotator::rotationended, &loop, [&] {
        ended = true;
        loop.quit();
    });
    rotator.rotationcheck();
    if (!ended) {
        // The timer quits the loop without setting ended, so a run longer than 30 seconds is
        // reported as a failure below.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!ended) {
        if (error)
            *error = QStringLiteral("The sample rotation did not end");
        return false;
    }
    settle(200);
    const bool ok = save(progress.grab(), QStringLiteral("logrotate-progress.png"), error);
    progress.hide();
    // The update tabs are grabbed only if the progress picture was saved.
    return ok && saveupdatetabs(error);
}

bool MaintenanceTour::saveupdatetabs(QString *error)
{
    auto *page = m_window->findChild<OnlineUpdatePage *>();
    auto *tabs = page ? page->findChild<QTabWidget *>(QStringLiteral("updatetabs")) : nullptr;
    auto *active = page ? page->findChild<QAbstractButton *>(QStringLiteral("Oinkcheck")) : nullptr;
    // A window without the page, its tab widget or its activation box yields no pictures but still
    // counts as success.
    if (!tabs || !active)
        return true;
    // The page as an operator who switched updates on sees it, with sample options; the tour
    // ends the console without Apply, so nothing of this is kept.
    TOinkmasterOptions sample;
    sample.url = QStringLiteral("https://rules.example.org/snortrules-snapshot-2.9.tar.gz");
    sample.path = QStringLiteral("/bin:/usr/bin:/usr/local/bin");
    sample.updatefiles = QStringLiteral("\\.(rules|config|conf|txt|map)$");
    sample.tmpdir = QStringLiteral("/var/tmp/oinkmaster/");
    sample.skipfiles = {QStringLiteral("local.rules"), QStringLiteral("deleted.rules")};
    sample.modifysids = {{QStringLiteral("1325"), QStringLiteral("\"sid:1325;\""),
                          QStringLiteral("\"sid:1325; tag:session,300,seconds;\"")}};
    sample.disablesids = {QStringLiteral("1854"), QStringLiteral("2003")};
    page->loadoptions(sample);
    // click() rather than setChecked, because only clicked reaches OinkcheckClick, which enables
    // the page's controls.
    if (!active->isChecked())
        active->click();
    bool ok = true;
    const QStringList names{QStringLiteral("oinkmaster"), QStringLiteral("configuration"),
                            QStringLiteral("rule-changes")};
    // Stops at the first failed save and at the shorter of the tab count and names; three tabs
    // give page-25-updatepanel-oinkmaster.png, -configuration.png and -rule-changes.png.
    for (int i = 0; ok && i < tabs->count() && i < names.size(); ++i) {
        tabs->setCurrentIndex(i);
        settle(200);
        ok = save(page->grab(), QStringLiteral("page-25-updatepanel-%1.png").arg(names.at(i)),
                  error);
    }
    // The first tab is selected again, but the sample options and the checked activation box stay
    // in the page.
    tabs->setCurrentIndex(0);
    return ok;
}

} // namespace qv
