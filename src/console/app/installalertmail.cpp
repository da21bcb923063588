/*
 * Installs AlertMail on a console. installAlertMail creates the mail worker, its settings page,
 * the hidden SMTP log window and the SQL report setup window, and wireMail and wirePage connect
 * them to the window and the session. Settings pass through a pair of converters: mailFields fills
 * the page from TConsoleSettings, and collectMailFields writes the page back. The message text is
 * kept in the alertmail.ids template in the program folder, not in the settings. A mail timer
 * calls the worker's periodic send and is armed again whenever the session arms its timers or
 * Apply sets the mail timer.
 */
#include "console/app/installalertmail.h"

#include "console/alerts/alertdetection.h"
#include "console/alerts/alertmail.h"
#include "console/alerts/alertmailbody.h"
#include "console/alerts/alertmailcheck.h"
#include "console/alerts/ui/alertmailpage.h"
#include "console/alerts/ui/idssqlreport.h"
#include "console/alerts/ui/smtplogwindow.h"
#include "console/base/pagenumbers.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/ui/applycontroller.h"
#include "console/shell/ui/configpage.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

namespace qv {

namespace {

constexpr int MsPerMinute = 60000;
// How long the end of the console waits for a mail's worker to close its session.
constexpr int ExitWaitMs = 3000;

QString templatePath(ConsoleSession *session)
{
    return session->programFolder() + QStringLiteral("alertmail.ids");
}

AlertMailFields mailFields(const TConsoleSettings &s, const QString &message)
{
    AlertMailFields f;
    f.AlertMail = s.AlertMail;
    f.SMTPserver = s.SMTPserver;
    f.Sender = s.Sender;
    f.Recipients = s.Recipients;
    f.message = message;
    f.attachments = s.attachments;
    f.Addlast = s.Addlast;
    // The count is shown as its absolute value, so a stored -5 appears as 5, and collectMailFields
    // applies abs again on the way back.
    f.Addlastcount = QString::number(std::abs(s.Addlastcount));
    // The settings hold the interval in milliseconds, the page in whole minutes, with 1 as the
    // lowest value: 150000 ms shows as 2 minutes and 30000 ms as 1.
    f.intervalMinutes = std::max(1, s.AlertMailInterval / MsPerMinute);
    f.SMTPlogging = s.SMTPlogging;
    f.SMTPlogfile = s.SMTPlogfile;
    f.AlertDBQuery = s.AlertDBQuery;
    f.AlertDNS = s.AlertDNS;
    f.SMTPSecurity = s.SMTPSecurity;
    f.SMTPUser = s.SMTPUser;
    f.SMTPPass = s.SMTPPass;
    return f;
}

void collectMailFields(const AlertMailFields &f, TConsoleSettings &s)
{
    s.AlertMail = f.AlertMail;
    s.SMTPserver = f.SMTPserver;
    s.Sender = f.Sender;
    s.Recipients = f.Recipients;
    s.attachments = f.attachments;
    s.Addlast = f.Addlast;
    s.Addlastcount = std::abs(f.Addlastcount.toInt());
    // Minutes are multiplied back by 60000, so a stored 150000 ms becomes 120000 after one trip
    // through the page.
    s.AlertMailInterval = f.intervalMinutes * MsPerMinute;
    s.SMTPlogging = f.SMTPlogging;
    s.SMTPlogfile = f.SMTPlogfile;
    s.AlertDBQuery = f.AlertDBQuery;
    // AlertDBOutput has no field on the page and is set to 0 at every collect.
    s.AlertDBOutput = 0;
    s.AlertDNS = f.AlertDNS;
    s.SMTPSecurity = f.SMTPSecurity;
    s.SMTPUser = f.SMTPUser;
    s.SMTPPass = f.SMTPPass;
}

bool saveTemplate(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    QString lines = text;
    // The template is stored with CRLF line ends and a final CRLF, while the page works with plain
    // newlines. An empty message gives an empty file.
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!lines.isEmpty())
        lines += QStringLiteral("\r\n");
    // QSaveFile replaces the template only when open, write and commit all succeed, and the old
    // file is kept otherwise. error must point to a string.
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.toUtf8()) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

void wireMail(const AlertMailParts &parts, TForm1 *window, ConsoleSession *session)
{
    AlertMail::Hooks &hooks = parts.mail->hooks();
    TForm2 *smtplog = parts.smtplog;
    hooks.settings = [window]() -> const TConsoleSettings & { return window->settings(); };
    hooks.addsmtplog = [smtplog](const QString &text) { smtplog->addsmtplog(text); };
    // The log is saved to the path in the window's current settings, and the result and the error
    // text are dropped.
    hooks.savesmtplog = [smtplog, window] {
        QString error;
        smtplog->savetofile(window->settings().SMTPlogfile, &error);
    };
    hooks.addactivity = [session](const QString &event, const QString &details) {
        session->addactivity(event, details);
    };
    hooks.snortrunning = [window] { return window->snortrunning(); };
    hooks.shownotapplied = [window] { window->shownotapplied(); };
    hooks.information = [window](const QString &text) { MessageBox::information(window, text); };

    AlertMail *mail = parts.mail;
    // When the console ends, the window gives the mail worker up to ExitWaitMs to close its
    // session.
    window->hooks().terminateMailThread = [mail] { mail->terminatemailthread(ExitWaitMs); };
    window->hooks().saveSmtpLog = [smtplog](const QString &fileName) {
        QString error;
        smtplog->savetofile(fileName, &error);
    };
}

void wirePage(const AlertMailParts &parts, TForm1 *window)
{
    AlertMailPage *page = parts.page;
    AlertMail *mail = parts.mail;
    TForm2 *smtplog = parts.smtplog;
    QObject::connect(page, &AlertMailPage::changed, window, &TForm1::enableapply);
    QObject::connect(page, &AlertMailPage::testClicked, mail, &AlertMail::logemailchecksend);
    QObject::connect(page, &AlertMailPage::cancelClicked, mail, &AlertMail::logemailalertstopClick);
    // The log window opens only when the settings have been applied and the log file exists. It
    // then shows the caret at the end of the text.
    QObject::connect(page, &AlertMailPage::viewLogClicked, window, [window, smtplog] {
        const TConsoleSettings &s = window->settings();
        if (!s.configapplied)
            window->shownotapplied();
        else if (!s.SMTPlogfile.isEmpty() && QFileInfo(s.SMTPlogfile).isFile())
            smtplog->showAtEnd();
        else
            MessageBox::information(window,
                                    QStringLiteral("AlertMail log file doesn\u00B4t exist"));
    });
    // The log directory is read by object name from the options page's field, and the result is
    // empty when that field is not found.
    page->hooks().alertLogFile = [window] {
        const auto *edit =
            window->configPage()->findChild<QLineEdit *>(QStringLiteral("directorylogedit"));
        return edit ? edit->text() : QString();
    };
    // An existing file is loaded first and the log is then saved back to the same path. Choosing a
    // new path creates the file with the current log, and choosing an existing one rewrites it in
    // the saved format.
    page->hooks().smtplogfilechosen = [smtplog](const QString &path) {
        if (QFileInfo(path).isFile())
            smtplog->loadfile(path);
        QString error;
        smtplog->savetofile(path, &error);
    };
}

} // namespace

AlertMailParts installAlertMail(TForm1 *window, ConsoleSession *session, ApplyController *apply,
                                AlertDetection *detection)
{
    AlertMailParts parts;
    parts.mail = new AlertMail(session->programFolder(), session);
    parts.page = new AlertMailPage;
    parts.smtplog = new TForm2(window);
    parts.smtplog->hide();
    parts.reportsetup = new Tidssqlreport(window);
    window->setPageContent(pagenumber::AlertMail, parts.page);
    wireMail(parts, window, session);
    wirePage(parts, window);

    AlertMail *mail = parts.mail;
    AlertMailPage *page = parts.page;
    TForm2 *smtplog = parts.smtplog;
    Tidssqlreport *reportsetup = parts.reportsetup;
    // Alert detection reaches the mail worker only through this hook.
    detection->hooks().markmailpending = [mail] { mail->markmailpending(); };

    auto *mailtimer = new QTimer(session);
    mailtimer->setObjectName(QStringLiteral("mailtimer"));
    QObject::connect(mailtimer, &QTimer::timeout, mail, &AlertMail::mailtimersend);
    const auto armMailTimer = [mailtimer](qint32 intervalMs, bool enabled) {
        // The timer never fires more often than once a minute, so an interval of 30000 ms is
        // raised to 60000. A disabled mail still gets its interval set and the timer stopped.
        mailtimer->setInterval(std::max(intervalMs, MsPerMinute));
        if (enabled)
            mailtimer->start();
        else
            mailtimer->stop();
    };
    ConsoleSession::Seams &seams = session->seams();
    // The new armTimers first calls the callback that was installed before it, if there is one, so
    // timers armed by other parts keep working. Only then does it arm the mail timer.
    seams.armTimers = [previous = seams.armTimers, armMailTimer](const TConsoleSettings &s) {
        if (previous)
            previous(s);
        armMailTimer(s.AlertMailInterval, s.AlertMail);
    };
    apply->seams().mailtimer = armMailTimer;
    apply->seams().savealertmailtemplate = [page, session](QString *error) {
        return saveTemplate(templatePath(session), page->fields().message, error);
    };
    // checkalertmailsettings may rewrite the recipients. The page is updated only when they
    // changed, so it shows the list that was applied.
    apply->sources().checkalertmailsettings = [page](TConsoleSettings &s,
                                                     const TApplyState::Report &report) {
        const QString before = s.Recipients;
        checkalertmailsettings(s, report);
        if (s.Recipients != before)
            page->setRecipients(s.Recipients);
    };

    // Fills the page from the window's settings before any load, with an empty message because the
    // template has not been read yet.
    page->setFields(mailFields(window->settings(), QString()));
    session->addSettingsPage(
        {[page, smtplog, reportsetup, session](const TConsoleSettings &s) {
             // On load the message comes from the template file with its lines joined by newlines,
             // which matches the format saveTemplate writes. The log window is reloaded only when
             // the log file exists.
             page->setFields(mailFields(s, readtextlines(templatePath(session)).join(u'\n')));
             if (QFileInfo(s.SMTPlogfile).isFile())
                 smtplog->loadfile(s.SMTPlogfile);
             reportsetup->setFields({s.SQLReportHTML, s.SQLReportTemplate, s.SQLDNSResolve});
         },
         [page, reportsetup](TConsoleSettings &s) {
             collectMailFields(page->fields(), s);
             const SqlReportFields report = reportsetup->fields();
             s.SQLReportHTML = report.SQLReportHTML;
             s.SQLReportTemplate = report.SQLReportTemplate;
             s.SQLDNSResolve = report.SQLDNSResolve;
         }});
    QObject::connect(window->configPage(), &ConfigPage::sqlreportsetupClicked, reportsetup,
                     &Tidssqlreport::sqlreportsetupClick);
    QObject::connect(reportsetup, &Tidssqlreport::changed, window, &TForm1::enableapply);
    return parts;
}

} // namespace qv
