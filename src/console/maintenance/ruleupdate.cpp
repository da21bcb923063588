/*
 * Carries out the unattended rule update as a chain of asynchronous steps. A timer tick starts a
 * Last-Modified check. checkfinished() decides whether Oinkmaster runs, and oinkmasterfinished()
 * leads either to Snort's self-test or straight to installed(). Each path through the chain
 * finishes in end(), which clears m_running and emits updatefinished. The exceptions are an
 * unchanged stamp and abandon(), which clear m_running themselves. m_process and m_processtimeout
 * serve both the Oinkmaster stage and the test stage, and the timer's slot is swapped between
 * them. A snapshot exists only when the self-test is wanted, so otherwise restore() does nothing.
 */
#include "console/maintenance/ruleupdate.h"

#include "common/platform/commandlinesplit.h"
#include "console/base/callifset.h"

#include <QFileInfo>

namespace qv {

RuleUpdate::RuleUpdate(TConsoleSettings *settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{
    connect(&m_check, &LastModifiedCheck::finished, this, &RuleUpdate::checkfinished);
    m_processtimeout.setSingleShot(true);
    // oinkmastertimedout() is the timer's usual slot; runselftest() replaces it, and
    // selftestfinished() puts it back.
    connect(&m_processtimeout, &QTimer::timeout, this, &RuleUpdate::oinkmastertimedout);
}

RuleUpdate::~RuleUpdate()
{
    abandon();
}

RuleUpdate::Hooks &RuleUpdate::hooks()
{
    return m_hooks;
}

void RuleUpdate::seturl(const QString &url)
{
    m_url = url;
}

void RuleUpdate::settimeouts(int httpMs, int oinkmasterMs, int selftestMs)
{
    m_check.settimeout(httpMs);
    m_oinkmastertimeout = oinkmasterMs;
    m_selftesttimeout = selftestMs;
}

QString RuleUpdate::program(const TConsoleSettings &settings)
{
    return settings.OinkPerl;
}

QStringList RuleUpdate::arguments(const TConsoleSettings &settings)
{
    // The program is the Perl interpreter and the script is the first argument, giving: script -o
    // rules -C conf, then "-b backup" and "-e" when set.
    QStringList words{settings.Oinkscript, QStringLiteral("-o"), settings.Oinkrules,
                      QStringLiteral("-C"), settings.Oinkconf};
    if (settings.OinkDoBackup)
        words << QStringLiteral("-b") << settings.OinkBackup;
    if (settings.OinkReEnable)
        words << QStringLiteral("-e");
    return words;
}

bool RuleUpdate::selftestwanted(const TConsoleSettings &settings)
{
    // The test needs a Snort executable and a command line; without them the rules are installed
    // untested.
    return settings.OinkSelfTest && !settings.Snortexeedit.isEmpty() &&
           !settings.Commandline.isEmpty();
}

bool RuleUpdate::updaterunning() const
{
    return m_running;
}

void RuleUpdate::log(const QString &details)
{
    if (m_settings->ActivityLog && m_settings->ActLogOnlineupdate)
        callifset(m_hooks.addactivity, QStringLiteral("Online update"), details);
}

void RuleUpdate::report(const QString &message)
{
    callifset(m_hooks.addconfigerror, message);
}

void RuleUpdate::oinkupdatetimerTimer()
{
    // No check starts while an update runs, while the Perl path is not a file, or while the url is
    // blank.
    if (m_running || !QFileInfo(m_settings->OinkPerl).isFile() || m_url.trimmed().isEmpty())
        return;
    // m_running takes start()'s result, so a check that could not start leaves nothing marked as
    // running.
    m_running = m_check.start(m_url.trimmed());
}

void RuleUpdate::checkfinished(bool received, const QString &value)
{
    // A result that arrives after abandon() is ignored.
    if (!m_running)
        return;
    // No stamp, an empty one, or the stamp already installed ends the run without emitting
    // updatefinished.
    if (!received || value.isEmpty() || value == m_settings->OinkLastModified) {
        m_running = false;
        return;
    }
    // The stamp is held until the update succeeds or passes Oinkmaster; storestamp() writes it.
    m_stamp = value;
    log(QStringLiteral("Installing new rule files"));
    runoinkmaster();
}

void RuleUpdate::runoinkmaster()
{
    if (selftestwanted(*m_settings)) {
        QString error;
        // The snapshot is taken before Oinkmaster touches the folder. If it fails, the update
        // stops before anything runs.
        if (!m_snapshot.take(m_settings->Oinkrules, &error)) {
            log(QStringLiteral("Update failed"));
            report(QStringLiteral("Online update failed: the rules folder could not be saved "
                                  "before the update: ") +
                   error);
            callifset(m_hooks.showerrors);
            end(false);
            return;
        }
    }
    // The rules before the update are kept so that installed() can count what changed.
    m_before = readruleinventory(m_settings->Oinkrules);

    m_process = std::make_unique<QProcess>();
    m_process->setProgram(program(*m_settings));
    m_process->setArguments(arguments(*m_settings));
    m_process->setWorkingDirectory(QFileInfo(m_settings->OinkPerl).absolutePath());
    // Oinkmaster runs hidden; its output is not read.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardInputFile(QProcess::nullDevice());
    // finished() is connected before the start so that an early exit is not missed.
    connect(m_process.get(), &QProcess::finished, this, &RuleUpdate::oinkmasterfinished);
    m_process->start();
    // waitForStarted blocks for up to its default 30 seconds.
    if (!m_process->waitForStarted()) {
        m_process.reset();
        // Nothing was changed yet, so the snapshot is dropped without being restored.
        m_snapshot.discard();
        log(QStringLiteral("Update failed"));
        report(QStringLiteral("Online update failed: could not start Oinkmaster"));
        if (!QFileInfo(m_settings->OinkPerl).isFile())
            report(QStringLiteral("Perl interpreter not found"));
        callifset(m_hooks.showerrors);
        end(false);
        return;
    }
    // The timeout runs only once the process has started.
    m_processtimeout.start(m_oinkmastertimeout);
}

void RuleUpdate::oinkmastertimedout()
{
    if (!m_process)
        return;
    // Disconnecting keeps the kill's finished() from reaching oinkmasterfinished(), which would
    // work on the process reset just below.
    disconnect(m_process.get(), nullptr, this, nullptr);
    m_process->kill();
    m_process->waitForFinished(5000);
    m_process.reset();
    // Shows the limit in minutes: 600000 / 60000.0 gives 10.
    failed(QStringLiteral("Online update failed: Oinkmaster did not end within %1 minutes")
               .arg(m_oinkmastertimeout / 60000.0));
}

void RuleUpdate::oinkmasterfinished(int exitcode, QProcess::ExitStatus status)
{
    m_processtimeout.stop();
    // The process is emitting finished() at this moment, so it is handed to deleteLater instead of
    // being destroyed inside its own signal; m_process is null afterwards.
    m_process.release()->deleteLater();
    if (status != QProcess::NormalExit || exitcode != 0) {
        failed(status != QProcess::NormalExit
                   ? QStringLiteral("Online update failed: Oinkmaster crashed")
                   : QStringLiteral("Online update failed: Oinkmaster ended with exit code %1")
                         .arg(exitcode));
        return;
    }
    // A snapshot exists only when selftestwanted() held, so it also decides whether the test runs.
    if (m_snapshot.taken())
        runselftest();
    else
        installed();
}

void RuleUpdate::runselftest()
{
    const CommandLineSplit split =
        splitCommandLine(m_settings->Commandline + QStringLiteral(" -T"));
    // A command line that cannot be split counts as a failed test. The rules are restored and the
    // stamp is not stored, so the next tick tries again.
    if (!split.ok() || split.words.isEmpty()) {
        restore();
        report(selftestfailed);
        log(selftestfailed);
        callifset(m_hooks.showerrors);
        end(false);
        return;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(split.words.first());
    m_process->setArguments(split.words.mid(1));
    // The test runs in the folder of the Snort program.
    m_process->setWorkingDirectory(QFileInfo(split.words.first()).absolutePath());
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process.get(), &QProcess::finished, this, &RuleUpdate::selftestfinished);
    // During the test a timeout only kills Snort; the resulting CrashExit then takes the failure
    // path in selftestfinished().
    disconnect(&m_processtimeout, nullptr, this, nullptr);
    connect(&m_processtimeout, &QTimer::timeout, this, [this] {
        if (!m_process)
            return;
        m_process->kill();
    });
    m_process->start();
    if (!m_process->waitForStarted()) {
        m_process.reset();
        // A failed start takes the same path as a crash; m_process is already null, so nothing is
        // released there.
        selftestfinished(-1, QProcess::CrashExit);
        return;
    }
    m_processtimeout.start(m_selftesttimeout);
}

void RuleUpdate::selftestfinished(int exitcode, QProcess::ExitStatus status)
{
    m_processtimeout.stop();
    disconnect(&m_processtimeout, nullptr, this, nullptr);
    // oinkmastertimedout() is restored as the slot for the next update's Oinkmaster stage.
    connect(&m_processtimeout, &QTimer::timeout, this, &RuleUpdate::oinkmastertimedout);
    if (m_process)
        m_process.release()->deleteLater();
    if (status != QProcess::NormalExit || exitcode != 0) {
        // Oinkmaster ended well: this archive is not tried again, whatever the test says.
        storestamp();
        restore();
        report(selftestfailed);
        log(selftestfailed);
        callifset(m_hooks.showerrors);
        end(false);
        return;
    }
    installed();
}

void RuleUpdate::failed(const QString &message)
{
    // Restores the snapshot if there is one, logs and reports, shows the error page, and ends with
    // nothing installed.
    restore();
    log(QStringLiteral("Update failed"));
    report(message);
    callifset(m_hooks.showerrors);
    end(false);
}

void RuleUpdate::storestamp()
{
    // Kept in the settings in memory and handed to the hook to be stored.
    m_settings->OinkLastModified = m_stamp;
    callifset(m_hooks.storelastmodified, m_stamp);
}

void RuleUpdate::installed()
{
    storestamp();
    m_snapshot.discard();
    // Example: before {1, 2} and after {2, 3} gives 1 added and 1 removed, plus 1 changed if sid
    // 2's text differs.
    const TRuleChanges changes = comparerules(m_before, readruleinventory(m_settings->Oinkrules));
    log(QStringLiteral("New rules installed: %1 added, %2 removed, %3 changed")
            .arg(changes.added)
            .arg(changes.removed)
            .arg(changes.changed));
    // The hook is checked before it is called because its result decides the restart; Snort is
    // stopped, then started again with the new rules.
    if (m_hooks.snortrunning && m_hooks.snortrunning()) {
        callifset(m_hooks.stopsnort);
        callifset(m_hooks.startsnort);
    }
    end(true);
}

void RuleUpdate::restore()
{
    if (!m_snapshot.taken())
        return;
    QString error;
    // A failed restore is reported, and the snapshot is dropped either way.
    if (!m_snapshot.restore(&error))
        report(QStringLiteral("Online update: the previous rules could not be restored: ") + error);
    m_snapshot.discard();
}

void RuleUpdate::end(bool installed)
{
    // The inventory can be large and is not needed after the update.
    m_before.clear();
    m_running = false;
    emit updatefinished(installed);
}

void RuleUpdate::abandon()
{
    // Does nothing when no update runs.
    if (!m_running)
        return;
    m_processtimeout.stop();
    if (m_process) {
        disconnect(m_process.get(), nullptr, this, nullptr);
        m_process->kill();
        // Waits at most 5 seconds for the killed process.
        m_process->waitForFinished(5000);
        m_process.reset();
    }
    restore();
    m_before.clear();
    // No updatefinished() is emitted and no stamp is stored.
    m_running = false;
}

} // namespace qv
