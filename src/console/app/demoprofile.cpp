#include "console/app/demoprofile.h"

#include "common/platform/wholefilewrite.h"
#include "console/base/consolesettings.h"
#include "console/shell/settingsstore.h"
#include "console/shell/snortcommandline.h"

#include <QDir>
#include <QFileInfo>

namespace qv::demoprofile {

namespace {

const QString ControlName = QStringLiteral("snortsim.control");

} // namespace

QString folderIn(const QString &programFolder)
{
    // Plain concatenation, so programFolder must end with a separator: "/opt/q/" gives
    // "/opt/q/demo/".
    return programFolder + QStringLiteral("demo/");
}

QString findStandIn(const QString &executableFolder)
{
    const QDir here(executableFolder);
    // Both paths are relative to the executable's folder, and the build-tree path is tried first.
    // The first regular, executable file is returned, with its ".." parts resolved by the
    // canonical path.
    for (const QString &candidate :
         {here.filePath(QStringLiteral("../tools/snortsim/snortsim")),
          here.filePath(QStringLiteral("../libexec/quorvane/snortsim"))}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return {};
}

bool create(const QString &folder, const QString &standIn, SettingsStore &store, QString *error)
{
    const QDir dir(folder);
    // mkpath also creates folder itself and succeeds when a path already exists, so create can run
    // again over an existing profile.
    if (!dir.mkpath(QStringLiteral("etc")) || !dir.mkpath(QStringLiteral("log"))) {
        *error = QStringLiteral("%1: the demo folder cannot be created").arg(folder);
        return false;
    }
    const QString conf = dir.filePath(QStringLiteral("etc/snort.conf"));
    const QString classification = dir.filePath(QStringLiteral("etc/classification.config"));
    const QString rules = dir.filePath(QStringLiteral("etc/local.rules"));
    const QString log = dir.filePath(QStringLiteral("log"));
    const QByteArray control =
        QStringLiteral("# The demo profile's simulated Snort.\n"
                       "alerts=1000000\ninterval=%1\nalertfile=alert\nmessage=%2\n")
            .arg(AlertIntervalMs)
            .arg(AlertMessage)
            .toUtf8();
    // The four files are written in order, and the first failure stops the rest and returns
    // writeWholeFile's error. Files written before that failure stay on disk.
    if (!writeWholeFile(conf,
                        "# Demo profile: Snort is simulated by the Snort stand-in.\n"
                        "var HOME_NET any\nvar EXTERNAL_NET any\n"
                        "include " +
                            classification.toUtf8() + "\ninclude " + rules.toUtf8() + "\n",
                        error) ||
        !writeWholeFile(classification,
                        "config classification: demo,Simulated alert of the demo profile,3\n",
                        error) ||
        !writeWholeFile(rules, "# Demo profile: the stand-in writes its alerts without rules.\n",
                        error) ||
        !writeWholeFile(dir.filePath(ControlName), control, error))
        return false;

    TConsoleSettings settings;
    settings.Snortexeedit = standIn;
    settings.Rulefile = conf;
    settings.Classification = classification;
    // The trailing slash lets the alert file name be appended directly, which makes
    // "<folder>/log/alert" the only monitored file.
    settings.logfolder = log + QLatin1Char('/');
    settings.alertfilename = QStringLiteral("alert");
    settings.monitoredFiles = {settings.logfolder + settings.alertfilename};
    settings.Logtodir = true;
    settings.Alertmodeset = true;
    settings.Alertmodefast = true;
    settings.AutostartSnort = true;
    settings.ActivityLog = true;
    settings.ActLogStart = settings.ActLogSnort = settings.ActLogScript = true;
    settings.ActLogFile = settings.ActLogSQL = settings.ActLogAlertMail = true;
    settings.ActLogAutoBlock = settings.ActLogRotation = settings.ActLogOnlineupdate = true;
    settings.ActLogExternal = true;
    // Built from the settings filled in above, so it has to come after them.
    settings.Commandline = buildcommandline(settings);
    settings.configapplied = true;
    return store.save(settings, error);
}

void useIfPresent(const QString &folder)
{
    const QString control = QDir(folder).filePath(ControlName);
    // A SNORTSIM_CONTROL already present in the environment is kept. Otherwise the variable is set
    // only when the profile's control file exists, with the path in the file system's encoding.
    if (QFileInfo(control).isFile() && qEnvironmentVariableIsEmpty("SNORTSIM_CONTROL"))
        qputenv("SNORTSIM_CONTROL", QFile::encodeName(control));
}

} // namespace qv::demoprofile
