/*
 * Runs AlertMail on the user-interface thread. markmailpending only sets a mark, and each
 * mail-timer tick turns that mark into one worker, unless a worker is already running. The test
 * command first checks the applied settings, Snort and any mail in progress before it starts a
 * worker. The cancel command clears both marks and asks the worker to abort. startworker gives
 * each worker its own copy of the job, relays the worker's signals to the hooks, and lets the
 * worker's finished signal clear m_mailthread and delete it later.
 */
#include "console/alerts/alertmail.h"

#include "console/alerts/directiveexpansion.h"

#include <QCoreApplication>

namespace qv {

using namespace Qt::Literals::StringLiterals;

AlertMail::AlertMail(QString programfolder, QObject *parent) : QObject(parent)
{
    m_job.programfolder = std::move(programfolder);
    m_job.connectionName = u"alertmail"_s;
}

AlertMail::~AlertMail()
{
    // Waits 0 ms, so a worker that is still running is asked to abort and then let go rather than
    // destroyed while it runs.
    terminatemailthread(0);
}

void AlertMail::addsmtplog(const QString &text) const
{
    if (m_hooks.addsmtplog)
        m_hooks.addsmtplog(text);
}

void AlertMail::markmailpending()
{
    m_mailpending = true;
}

void AlertMail::mailtimersend()
{
    // While a worker runs, the return leaves m_mailpending set, so an alert that is still waiting
    // is sent on a later tick.
    if (m_mailthread || !m_mailpending)
        return;
    // Cleared before the worker starts, so an alert detected during this mail marks a new one for
    // a later tick.
    m_mailpending = false;
    if (m_hooks.settings().SMTPlogging)
        addsmtplog(u"AlertMail starts"_s);
    startworker();
}

void AlertMail::logemailchecksend()
{
    const TConsoleSettings &s = m_hooks.settings();
    if (!s.configapplied) {
        m_hooks.shownotapplied();
    } else if (m_hooks.snortrunning()) {
        m_hooks.information(u"Snort is running, stop it before testing AlertMail"_s);
    } else if (m_mailpending || m_testmailrunning || m_mailthread) {
        m_hooks.information(u"Please wait: AlertMail is already sending a mail"_s);
    } else if (s.AlertMail) {
        if (s.SMTPlogging)
            addsmtplog(localnowtext() + u": Alert Mail test started"_s);
        m_testmailrunning = true;
        startworker();
        m_hooks.information(u"AlertMail started! Check your mailbox or your error log"_s);
    } else {
        m_hooks.information(u"AlertMail must be activated first!"_s);
    }
}

void AlertMail::logemailalertstopClick()
{
    m_mailpending = false;
    m_testmailrunning = false;
    if (m_hooks.settings().SMTPlogging)
        addsmtplog(u"-- You cancelled AlertMail sending --"_s);
    if (m_mailthread)
        m_mailthread->requestabort();
    m_hooks.information(u"Mail transfer was cancelled"_s);
}

void AlertMail::startworker()
{
    // Settings are read now, not when the template is set, and copied, so changes made on this
    // thread later never reach a running mail.
    TAlertMailJob job = m_job;
    job.settings = m_hooks.settings();
    auto *worker = new TAlertMailThread(std::move(job), this);
    m_mailthread = worker;
    connect(worker, &TAlertMailThread::smtplog, this, &AlertMail::addsmtplog);
    connect(worker, &TAlertMailThread::activity, this,
            [this](const QString &event, const QString &details) {
                if (m_hooks.addactivity)
                    m_hooks.addactivity(event, details);
            });
    connect(worker, &TAlertMailThread::mailended, this, [this] {
        m_mailpending = false;
        m_testmailrunning = false;
    });
    connect(worker, &TAlertMailThread::savelog, this, [this] {
        if (m_hooks.savesmtplog)
            m_hooks.savesmtplog();
    });
    connect(worker, &QThread::finished, this, [this, worker] {
        // Only the worker still recorded may clear the pointer, so a worker that ends late cannot
        // wipe a newer one's entry.
        if (m_mailthread == worker)
            m_mailthread = nullptr;
        worker->deleteLater();
        emit mailthreadended();
    });
    worker->start();
}

void AlertMail::terminatemailthread(int waitMs)
{
    TAlertMailThread *worker = m_mailthread;
    if (!worker)
        return;
    worker->requestabort();
    if (worker->wait(QDeadlineTimer(waitMs))) {
        // The worker's last log lines and its end reach the log before the console saves it.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        m_mailthread = nullptr;
        return;
    }
    // A worker still held by a database or a resolver outlives the console's objects: it is let
    // go rather than destroyed while it runs, and ends with the process.
    worker->setParent(nullptr);
    disconnect(worker, nullptr, this, nullptr);
    m_mailthread = nullptr;
}

} // namespace qv
