/*
 * Sends one AlertMail on its own thread from a copied job. run builds the body using queries on
 * the job's own database connection, closes that connection, and copies the attachments beside the
 * program. It then passes the message to sendsmtp together with the abort token that requestabort
 * sets, and removes the copies afterwards. Lines sent through log are dropped unless SMTP logging
 * is on, while the error lines for refused, failed and aborted sessions are emitted regardless.
 * mailended follows every session, and savelog follows it when logging is on.
 */
#include "console/alerts/alertmailthread.h"

#include "console/alerts/alertmailbody.h"
#include "console/alerts/alertmailcheck.h"
#include "console/alerts/databasequery.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace qv {

using namespace Qt::Literals::StringLiterals;

const QString TAlertMailThread::Subject = u"|> Quorvane AlertMail <| - Alert notification"_s;

TSmtpSecurity smtpsecurity(const TConsoleSettings &s)
{
    TSmtpSecurity security;
    // 1 means STARTTLS and 2 means implicit TLS; any other value, out-of-range ones included,
    // means no TLS.
    security.tls = s.SMTPSecurity == 1   ? TSmtpSecurity::Tls::starttls
                   : s.SMTPSecurity == 2 ? TSmtpSecurity::Tls::implicit
                                         : TSmtpSecurity::Tls::none;
    security.user = s.SMTPUser;
    security.password = s.SMTPPass;
    return security;
}

TAlertMailThread::TAlertMailThread(TAlertMailJob job, QObject *parent)
    : QThread(parent), m_job(std::move(job))
{}

void TAlertMailThread::requestabort()
{
    m_abort.request();
}

void TAlertMailThread::log(const QString &text)
{
    if (m_job.settings.SMTPlogging)
        emit smtplog(text);
}

// Each attachment is sent from a copy beside the program, so that a log Snort writes on or
// rotates away while the mail goes out is sent as it was when the mail started. Two attachments
// of the same file name get copies of their own.
QList<TSmtpAttachment> TAlertMailThread::copyattachments(QStringList &body,
                                                         QStringList &copies) const
{
    QList<TSmtpAttachment> attachments;
    QSet<QString> used;
    for (const QString &path : m_job.settings.attachments) {
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        // For example, "alert.ids" becomes programfolder + "alert.ids.cpy", and a second file of
        // that name gets "alert.ids.1.cpy".
        QString copy = m_job.programfolder + info.fileName() + u".cpy"_s;
        for (int n = 1; used.contains(copy); ++n)
            copy = m_job.programfolder + info.fileName() + u"."_s + QString::number(n) + u".cpy"_s;
        used.insert(copy);
        // A copy left over from an earlier mail is removed first, because QFile::copy does not
        // overwrite an existing file.
        QFile::remove(copy);
        if (QFile::copy(path, copy)) {
            copies.append(copy);
            attachments.append({copy, info.fileName()});
        } else {
            // A failed copy is noted in the body instead of failing the mail; paths that are not
            // files were skipped above without a note.
            body.append(u"Attachment file did not exist: "_s + path);
        }
    }
    return attachments;
}

void TAlertMailThread::run()
{
    const TConsoleSettings &s = m_job.settings;
    TSmtpMessage message;
    message.server = s.SMTPserver;
    message.sender = s.Sender;
    message.recipients = mailrecipients(s.Recipients);
    message.subject = Subject;
    const QString to = message.recipients.join(u", "_s);
    // Both the activity log and its AlertMail option must be on.
    if (s.ActivityLog && s.ActLogAlertMail)
        emit activity(u"AlertMail"_s, u"Sending mail to "_s + to);

    const DatabaseConnection connection{s.DBServer, s.DBPort, s.DBName, s.DBUser, s.DBPass};
    TAlertMailSources sources{
        m_job.programfolder,
        databasequeryrunner(m_job.connectionName, connection, m_job.queryTimeoutSeconds),
        m_job.resolvepool, m_job.links};
    TAlertMailBody body = buildalertmail(s, sources);
    // Closed right after the body is built, so the connection is not held open during the SMTP
    // session.
    closeQueryConnection(m_job.connectionName);
    message.html = body.html;
    log(u"-- AlertMail initialized --"_s);

    QStringList copies;
    // Runs after the body is built, so any notes about failed copies come after its footer.
    message.attachments = copyattachments(body.lines, copies);
    message.bodylines = std::move(body.lines);

    TSmtpSecurity security = smtpsecurity(s);
    security.cafile = m_job.cafile;
    const TSmtpResult result = sendsmtp(
        message, security, m_job.timeouts, [this](const QString &line) { log(line); }, m_abort);
    // The copies are removed whatever the outcome, an aborted session included.
    for (const QString &copy : copies)
        QFile::remove(copy);
    switch (result.outcome) {
    case TSmtpResult::Outcome::sent:
        log(u"-- AlertMail session finished --"_s);
        break;
    case TSmtpResult::Outcome::connectfailed:
        log(u"Error: Connection failed"_s);
        break;
    case TSmtpResult::Outcome::refused:
        // A refused session reports the SMTP reply code, while failed and aborted sessions report
        // the sender's error text.
        emit smtplog(u"AlertMail error: "_s + QString::number(result.replycode));
        break;
    case TSmtpResult::Outcome::failed:
    case TSmtpResult::Outcome::aborted:
        emit smtplog(u"AlertMail error: "_s + result.error);
        break;
    }
    if (result.outcome != TSmtpResult::Outcome::sent)
        log(u"Error: Mail could not be sent!"_s);
    // Emitted for every outcome, so the console's pending marks are cleared even when sending
    // failed.
    emit mailended(result.outcome == TSmtpResult::Outcome::sent);
    if (s.SMTPlogging)
        emit savelog();
}

} // namespace qv
