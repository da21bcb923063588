/*
 * Apply runs in two phases: applyconfig first gathers every problem from checkconfiguration into
 * the error list, then commits only when no error was seen. The commit probes every target file,
 * writes the INI suffix and hands the edited settings to the seams in a fixed order. Each failing
 * step goes through fail, which keeps its message for error() and returns Result::failed; the
 * steps before it stay done. An empty seam is skipped, either through callifset or through an
 * explicit test before the call.
 */
#include "console/shell/applyconfig.h"

#include "common/platform/autostart.h"
#include "console/base/callifset.h"
#include "console/shell/configerrors.h"
#include "console/shell/inisuffix.h"
#include "console/shell/snortcommandline.h"
#include "console/snortconf/snortconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdlib>

namespace qv {

namespace {

// The databaseconnection seam gets each field cut to its first 255 characters, so a 300-character
// password reaches it as 255.
constexpr qsizetype DatabaseFieldLimit = 255;

} // namespace

TApplyConfig::TApplyConfig(TConfigErrors *errors, Context context)
    : m_errors(errors), m_context(std::move(context))
{}

TApplyConfig::Seams &TApplyConfig::seams()
{
    return m_seams;
}

// Appended files are probed on every later Apply, after the INI file; a file added twice is probed
// twice.
void TApplyConfig::addwrittenfile(const QString &file)
{
    m_context.writtenfiles.append(file);
}

QString TApplyConfig::error() const
{
    return m_error;
}

QString TApplyConfig::inifilepath() const
{
    return inisuffixpath(m_context.programfolder);
}

// applyconfig clears m_error at its start, so error() is empty after a run that did not fail.
TApplyConfig::Result TApplyConfig::fail(const QString &error)
{
    m_error = error;
    return Result::failed;
}

TApplyConfig::Result TApplyConfig::applyconfig(TApplyState &state, TConsoleSettings &applied)
{
    m_error.clear();
    m_errors->clear();
    const QStringList problems = checkconfiguration(state);
    // This runs before the errorseen test, so these fields reach applied even when Apply returns
    // checkfailed.
    takecheckedvalues(state.settings, applied);
    for (const QString &problem : problems)
        m_errors->addconfigerror(problem);
    if (m_errors->errorseen())
        return Result::checkfailed;

    const TConsoleSettings &edited = state.settings;
    TSnortConfig *config = state.config;
    // The configuration file is written only when a saveconf seam and a model exist and one of
    // three holds: the wizard changed the model, Inlineconfig is set, or a new file is to be
    // created.
    const bool writeconf = m_seams.saveconf && config &&
                           (config->wizardchanged() || edited.Inlineconfig || state.createconffile);

    // Refuse before the first write rather than leave half a configuration behind.
    QStringList targets = m_context.writtenfiles;
    // Probe order is the INI file, then writtenfiles, then the files of the later steps; the first
    // refused target ends Apply with its message.
    targets.prepend(inifilepath());
    if (m_seams.savealertmailtemplate)
        targets.append(m_context.programfolder + QStringLiteral("alertmail.ids"));
    if (m_seams.writeoinkmasterconf && !edited.Oinkconf.isEmpty())
        targets.append(edited.Oinkconf);
    if (writeconf)
        targets.append(edited.Rulefile);
    if (const QString refused = unwritabletarget(targets); !refused.isEmpty())
        return fail(refused);

    QString error;
    const QString suffix = state.registrysuffix;
    callifset(m_seams.setregistrysuffix, suffix);
    if (!writeinisuffix(m_context.programfolder, suffix, &error))
        return fail(error);

    // Asked before the commit, so Snort is stopped and started around the configuration write only
    // when it was running.
    const bool wasrunning = m_seams.snortrunning && m_seams.snortrunning();

    // Below version 18 the stored Snortservice survives commitfields; with version 17 the page's
    // service choice is not taken.
    const bool keepservice = TSnortCommandLine::versionnumber(edited) < 18;
    const bool storedservice = applied.Snortservice;
    commitfields(edited, applied);
    if (keepservice)
        applied.Snortservice = storedservice;

    if (m_seams.rotationschedule)
        applied.Nextrotate = m_seams.rotationschedule(applied);

    callifset(m_seams.mailtimer, applied.AlertMailInterval, applied.AlertMail);
    if (m_seams.savealertmailtemplate && !m_seams.savealertmailtemplate(&error))
        return fail(error);

    if (!writeautostart(applied.Quorvanestart, suffix, &error))
        return fail(error);

    if (m_seams.writeoinkmasterconf && !m_seams.writeoinkmasterconf(applied, &error))
        return fail(error);
    // OinkInterval counts minutes, so 15 becomes 900000 ms.
    callifset(m_seams.updatetimerinterval, applied.OinkInterval * 60000);

    callifset(m_seams.monitoredfiles, applied.monitoredFiles);
    callifset(m_seams.databaseconnection, applied.DBServer.left(DatabaseFieldLimit),
              applied.DBPort.left(DatabaseFieldLimit), applied.DBName.left(DatabaseFieldLimit),
              applied.DBUser.left(DatabaseFieldLimit), applied.DBPass.left(DatabaseFieldLimit));
    // The sound label is on for Soundtype 1 or 2 and off for any other value.
    callifset(m_seams.overviewlabels, applied.AlertExeRun,
              applied.Soundtype == 1 || applied.Soundtype == 2, applied.AlertMail);

    applied.Commandline = buildcommandline(applied);
    callifset(m_seams.showcommandline, applied.Commandline);

    // Set before writesettings so the saved settings carry it; commitfields keeps the older value.
    applied.configapplied = true;
    if (m_seams.writesettings && !m_seams.writesettings(applied, &error))
        return fail(error);

    if (applied.Snortservice && m_seams.installservice && !m_seams.installservice(applied, &error))
        return fail(error);
    callifset(m_seams.serviceautostart);

    if (wasrunning)
        callifset(m_seams.stopsnort);
    if (writeconf) {
        // Cleared before the write so a successful save leaves the model marked as matching the
        // file.
        config->setwizardchanged(false);
        if (!m_seams.saveconf(applied, &error)) {
            // The model still differs from the file: the next Apply must write it again.
            config->setwizardchanged(true);
            return fail(error);
        }
    }
    // When saveconf fails, Apply has already returned, so a Snort stopped above is not started
    // here.
    if (wasrunning)
        callifset(m_seams.startsnort);

    callifset(m_seams.armtimers, applied.Logrotator, applied.OinkActive);
    // An activity entry needs both ActivityLog and ActLogScript.
    if (applied.ActivityLog && applied.ActLogScript)
        callifset(m_seams.addactivity, QStringLiteral("Configuration update"),
                  QStringLiteral("New configuration was applied"));
    return Result::applied;
}

// Copies edited over applied but keeps six values that only the console itself sets, then
// normalises a few fields.
void TApplyConfig::commitfields(const TConsoleSettings &edited, TConsoleSettings &applied) const
{
    // Values that no page edits stay as they are.
    const QString commandline = applied.Commandline;
    const bool created = applied.Createdscript;
    const double nextrotate = applied.Nextrotate;
    const double lastrotate = applied.Lastrotate;
    const QString lastmodified = applied.OinkLastModified;
    const bool configapplied = applied.configapplied;
    applied = edited;
    applied.Commandline = commandline;
    applied.Createdscript = created;
    applied.Nextrotate = nextrotate;
    applied.Lastrotate = lastrotate;
    applied.OinkLastModified = lastmodified;
    applied.configapplied = configapplied;

    applied.AlertDBOutput = 0;
    // A negative count turns positive: -5 becomes 5. A purge limit of 0 becomes 2, and an empty
    // port becomes 3306.
    applied.Addlastcount = std::abs(edited.Addlastcount);
    if (applied.ActPurgeLimit == 0)
        applied.ActPurgeLimit = 2;
    if (applied.DBPort.isEmpty())
        applied.DBPort = QStringLiteral("3306");
}

bool TApplyConfig::writeautostart(bool on, const QString &suffix, QString *error) const
{
    const Autostart autostart(suffix);
    // Only enabling needs the program path; both directions use the suffix's entry.
    return on ? autostart.enable(m_context.programpath, error) : autostart.disable(error);
}

// Returns the message for the first refused file, or an empty string when every file passes.
QString TApplyConfig::unwritabletarget(const QStringList &files) const
{
    for (const QString &file : files) {
        const QFileInfo info(file);
        const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
        // A missing file passes this test and is then judged by whether its folder takes new
        // files.
        if (info.exists() && (!info.isFile() || !info.isWritable()))
            return QStringLiteral("%1: the file cannot be written").arg(shown);
        // Every file is saved through a temporary file beside it.
        QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.quorvane-XXXXXX"));
        // The probe is removed when it goes out of scope, so a passing check leaves no file
        // behind.
        if (!probe.open())
            return QStringLiteral("%1: the folder %2 does not take new files (%3)")
                .arg(shown, QDir::toNativeSeparators(info.absolutePath()), probe.errorString());
    }
    return {};
}

} // namespace qv
