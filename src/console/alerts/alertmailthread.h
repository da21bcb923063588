#pragma once

#include "console/alerts/addresshelpers.h"
#include "console/alerts/alertcellformatter.h"
#include "console/alerts/smtpsender.h"
#include "console/base/consolesettings.h"

#include <QThread>

namespace qv {

// Everything one mail needs, copied when it starts: the worker never reads what the
// user-interface thread may change.
struct TAlertMailJob
{
    TConsoleSettings settings; // as applied, with the attachment list
    QString programfolder;     // with a trailing separator
    QString connectionName;    // the worker's own database connection
    // A database that stops answering in the middle of a mail fails the directive's query, so
    // the mail still goes out and the next one can start.
    int queryTimeoutSeconds = 120;
    TSmtpTimeouts timeouts;
    QString cafile; // the roots a TLS server must chain to; empty trusts the system's store
    ResolvePool resolvepool;
    TCellLinks links;
};

// The SMTP security of the applied settings.
TSmtpSecurity smtpsecurity(const TConsoleSettings &settings);

// One AlertMail on a thread of its own: builds the message, copies the attachments, runs the SMTP
// session and cleans up. Every log line, the activity entry, the end of the mail and the saving
// of the log reach the user-interface thread through the signals, in the order they happened.
class TAlertMailThread : public QThread
{
    Q_OBJECT

public:
    explicit TAlertMailThread(TAlertMailJob job, QObject *parent = nullptr);

    static const QString Subject;

    // Closes the SMTP connection at once; the mail ends as failed. Any thread.
    void requestabort();

signals:
    void smtplog(const QString &text);
    void activity(const QString &event, const QString &details);
    // The session has ended, sent or not: the pending marks are cleared.
    void mailended(bool sent);
    // The SMTP log is saved to its file now (logging on).
    void savelog();

protected:
    void run() override;

private:
    void log(const QString &text);
    QList<TSmtpAttachment> copyattachments(QStringList &body, QStringList &copies) const;

    TAlertMailJob m_job;
    TSmtpAbort m_abort;
};

} // namespace qv
