/*
 * Runs one AutoBlock pass. start launches a worker thread that refreshes the working copy, parses
 * and cleans it, and queues parsed back onto this object's thread. parsed joins that thread and
 * passes the list to callPlugin, which starts the helper and writes the entries to its standard
 * input, one per line. Every outcome goes through finish, which runs at most once per run because
 * of m_running.
 */
#include "console/alerts/autoblockrun.h"

#include "console/alerts/alerttextparser.h"
#include "console/alerts/autoblockplugin.h"
#include "console/alerts/cleanblocklist.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace qv {

namespace {

const QString WorkingCopyName = QStringLiteral("logparse.ids");

// Copies the alert log over the working copy; a failed copy leaves the previous copy in place.
void copyOverWorkingCopy(const QString &alertLog, const QString &workingCopy)
{
    if (!QFile::exists(alertLog))
        return;
    // Copying to a side file first means the old working copy is removed only after a complete new
    // copy exists.
    const QString fresh = workingCopy + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::copy(alertLog, fresh))
        return;
    if (QFile::exists(workingCopy) && !QFile::remove(workingCopy)) {
        QFile::remove(fresh);
        return;
    }
    QFile::rename(fresh, workingCopy);
}

} // namespace

AutoBlockRun::AutoBlockRun(QObject *parent) : QObject(parent) {}

AutoBlockRun::~AutoBlockRun()
{
    // Waits for the parser thread to end, because its lambda holds this object.
    if (m_parser) {
        m_parser->wait();
        delete m_parser;
    }
    if (m_helper) {
        // Disconnecting first keeps the finished handler from calling finish on an object that is
        // being destroyed.
        m_helper->disconnect(this);
        m_helper->kill();
        m_helper->waitForFinished(1000);
    }
}

bool AutoBlockRun::start(const Job &job)
{
    if (m_running)
        return false;
    m_running = true;
    m_job = job;
    m_blocklist.clear();
    const QString workingCopy = job.programFolder + WorkingCopyName;
    // The thread fills its own BlockList and touches no member; the result reaches m_blocklist
    // only through the queued parsed call. A log that cannot be loaded or parsed yields an empty
    // list.
    m_parser = QThread::create([this, alertLog = job.alertLog, workingCopy] {
        copyOverWorkingCopy(alertLog, workingCopy);
        BlockList blocklist;
        const auto lines = AlertLines::fromFile(workingCopy);
        if (lines && parsealertlog(*lines, blocklist))
            cleanblocklist(blocklist);
        QMetaObject::invokeMethod(
            this, [this, blocklist] { parsed(blocklist); }, Qt::QueuedConnection);
    });
    m_parser->start();
    return true;
}

void AutoBlockRun::parsed(BlockList blocklist)
{
    m_parser->wait();
    delete m_parser;
    m_parser = nullptr;
    m_blocklist = std::move(blocklist);
    callPlugin();
}

void AutoBlockRun::callPlugin()
{
    if (!autoblockplugin::usable(m_job.plugin) || m_blocklist.isEmpty()) {
        finish();
        return;
    }
    m_helper = std::make_unique<QProcess>();
    m_helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_helper->setStandardOutputFile(QProcess::nullDevice());
    connect(m_helper.get(), &QProcess::finished, this, [this](int, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit)
            emit pluginFailed(tr("Plugin ended abnormally"));
        finish();
    });
    connect(m_helper.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            emit pluginFailed(tr("Plugin helper could not be started"));
            finish();
        }
    });
    // The timer is parented to the helper, so it dies with the helper. A killed helper ends in a
    // crash exit, which the finished handler reports.
    QTimer::singleShot(HelperTimeoutMs, m_helper.get(),
                       [helper = m_helper.get()] { helper->kill(); });
    emit pluginStarted();
    m_helper->start(m_job.helper, {QStringLiteral("blockips"), m_job.plugin, m_job.programFolder});
    // If the start failure was already reported during start, finish has released m_helper, so the
    // pointer is checked before its state.
    if (!m_helper || m_helper->state() == QProcess::NotRunning)
        return;
    QByteArray entries;
    for (const QString &entry : m_blocklist.entries())
        entries += entry.toUtf8() + '\n';
    m_helper->write(entries);
    m_helper->closeWriteChannel();
}

void AutoBlockRun::finish()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_helper) {
        m_helper->disconnect(this);
        m_helper.release()->deleteLater();
    }
    emit finished();
}

} // namespace qv
