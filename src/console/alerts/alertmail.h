#pragma once

#include "console/alerts/alertmailthread.h"
#include "console/base/consolesettings.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace qv {

// AlertMail's state on the user-interface thread: the pending mark that alert detection sets, the
// mail timer's tick, the test and cancel commands, and the one mail worker that may run.
class AlertMail : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The applied settings, read when a mail starts.
        std::function<const TConsoleSettings &()> settings;
        // A time-stamped line in the SMTP log window.
        std::function<void(const QString &text)> addsmtplog;
        // The SMTP log window's text saved to SMTPlogfile.
        std::function<void()> savesmtplog;
        std::function<void(const QString &event, const QString &details)> addactivity;
        std::function<bool()> snortrunning;
        std::function<void()> shownotapplied;
        // An information box with one OK button.
        std::function<void(const QString &text)> information;
    };

    explicit AlertMail(QString programfolder, QObject *parent = nullptr);
    ~AlertMail() override;

    Hooks &hooks() { return m_hooks; }
    // What every mail's worker gets beside the settings (time limits of tests and of a site).
    TAlertMailJob &jobtemplate() { return m_job; }

    bool mailpending() const { return m_mailpending; }
    bool testmailrunning() const { return m_testmailrunning; }
    TAlertMailThread *mailthread() const { return m_mailthread; }

    // Alert detection found an alert while AlertMail is on.
    void markmailpending();
    void mailtimersend();
    // "Test AlertMail".
    void logemailchecksend();
    // "Cancel mail sending".
    void logemailalertstopClick();
    // The console ends: a running worker is asked to end and given up to waitMs to do so.
    void terminatemailthread(int waitMs);

signals:
    // The running worker has ended and is gone.
    void mailthreadended();

private:
    void startworker();
    void addsmtplog(const QString &text) const;

    Hooks m_hooks;
    TAlertMailJob m_job;
    bool m_mailpending = false;
    bool m_testmailrunning = false;
    QPointer<TAlertMailThread> m_mailthread;
};

} // namespace qv
