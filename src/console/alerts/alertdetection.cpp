/*
 * Runs the alert checks of each watch tick and, when a check finds something, the dispatch chain.
 * The checks only set m_alertdetected; checkalerts then clears it and dispatches once, however
 * many files or counts changed. dispatch either starts the AutoBlock run, whose finished signal
 * leads on to finishdispatch, or calls finishdispatch directly. The generation counter is raised
 * by apply and clearlastcount, so the answer to a count requested before either is discarded when
 * it arrives.
 */
#include "console/alerts/alertdetection.h"

#include "console/alerts/externalprogram.h"

#include <QLocale>

namespace qv {

AlertDetection::AlertDetection(QString programFolder, QString helperProgram, QObject *parent)
    : QObject(parent), m_programFolder(std::move(programFolder)),
      m_helperProgram(std::move(helperProgram))
{
    // The plugin's signals go to the activity log under the AutoBlock kind; finished carries on
    // the dispatch that started the run.
    connect(&m_autoblock, &AutoBlockRun::pluginStarted, this, [this] {
        activity(m_settings.ActLogAutoBlock, QStringLiteral("AutoBlock"),
                 QStringLiteral("Plugin started"));
    });
    connect(&m_autoblock, &AutoBlockRun::pluginFailed, this, [this](const QString &why) {
        activity(m_settings.ActLogAutoBlock, QStringLiteral("AutoBlock"), why);
    });
    connect(&m_autoblock, &AutoBlockRun::finished, this, &AlertDetection::finishdispatch);
}

void AlertDetection::apply(const DetectionSettings &settings)
{
    m_settings = settings;
    m_files.setFiles(settings.monitoredFiles);
    // An answer to a count requested under the old settings no longer matches the generation, so
    // it is ignored.
    ++m_generation;
}

void AlertDetection::checkalerts()
{
    if (m_settings.Logtodir)
        checklogfiles();
    if (m_settings.Logistodb)
        checkalertdatabase();
    if (m_alertdetected) {
        // Cleared before dispatching, so an alert found while an AutoBlock run is busy leads to a
        // dispatch of its own on that later tick.
        m_alertdetected = false;
        dispatch();
    }
}

void AlertDetection::snapshotlogfiles()
{
    m_files.snapshotlogfiles();
}

void AlertDetection::clearlastcount()
{
    m_lastcount.clear();
    ++m_generation;
}

void AlertDetection::checklogfiles()
{
    for (const QString &file : m_files.checklogfiles()) {
        m_alertdetected = true;
        activity(m_settings.ActLogFile, QStringLiteral("File monitoring"),
                 file + QStringLiteral(" was modified"));
    }
}

void AlertDetection::checkalertdatabase()
{
    // Without complete database settings no answer is taken and no count is requested.
    if (!m_settings.database.complete())
        return;
    // A count asked for before the last reset or apply is no longer a starting point.
    if (const auto answer = m_counter.takeAnswer(); answer && m_requestedGeneration == m_generation)
        takecount(*answer);
    // The generation is recorded only when requestCount reports a request.
    if (m_counter.requestCount(m_settings.database))
        m_requestedGeneration = m_generation;
}

void AlertDetection::takecount(const QueryAnswer &answer)
{
    if (!answer.ok) {
        // When errorseen reports true, the failure is dropped without a log entry or error.
        if (m_hooks.errorseen && m_hooks.errorseen())
            return;
        activity(m_settings.ActLogSQL, QStringLiteral("SQL monitoring"),
                 QStringLiteral("Database is not accessible"));
        const QDateTime now = m_hooks.now ? m_hooks.now() : QDateTime::currentDateTime();
        const QLocale locale;
        if (m_hooks.addconfigerror)
            m_hooks.addconfigerror(locale.toString(now.date(), QLocale::ShortFormat) +
                                   QLatin1Char(' ') +
                                   locale.toString(now.time(), QLocale::LongFormat) +
                                   QStringLiteral(": Database is down / SQL Query failed"));
        if (m_hooks.showOverview)
            m_hooks.showOverview();
        return;
    }
    // An empty last count means there is no starting point yet (first answer, or after a reset),
    // so the answer only becomes the baseline.
    if (!m_lastcount.isEmpty() && answer.value != m_lastcount) {
        m_alertdetected = true;
        activity(m_settings.ActLogSQL, QStringLiteral("SQL monitoring"),
                 QStringLiteral("Database was modified"));
    }
    m_lastcount = answer.value;
}

void AlertDetection::dispatch()
{
    // While an earlier run is still busy AutoBlock is skipped, and the rest of the dispatch
    // follows at once.
    if (m_settings.Logtodir && m_settings.AutoBlock && autoblockidle()) {
        m_autoblock.start(
            {m_settings.alertLog, m_programFolder, m_settings.Firewallplugin, m_helperProgram});
        return;
    }
    finishdispatch();
}

void AlertDetection::finishdispatch()
{
    if (m_settings.Logtodir && m_settings.AlertExeRun) {
        if (startexternalprogram(m_settings.AlertEXE))
            activity(m_settings.ActLogExternal, QStringLiteral("External program"),
                     m_settings.AlertEXE + QStringLiteral(" was started"));
        else if (m_hooks.addconfigerror)
            m_hooks.addconfigerror(QStringLiteral("External program execution failed"));
    }
    if (m_settings.AlertMail && m_hooks.markmailpending)
        m_hooks.markmailpending();
    // The alarm starts only when both hooks are set and it is not running already.
    if (m_hooks.alarmrunning && m_hooks.startalarm && !m_hooks.alarmrunning())
        m_hooks.startalarm();
    // Taken last, so the files' state after the dispatch is the baseline of the next check.
    snapshotlogfiles();
    emit dispatched();
}

void AlertDetection::activity(bool kindOn, const QString &event, const QString &details)
{
    // An entry is written only when the activity log and its kind are both on.
    if (m_settings.ActivityLog && kindOn && m_hooks.addactivity)
        m_hooks.addactivity(event, details);
}

} // namespace qv
