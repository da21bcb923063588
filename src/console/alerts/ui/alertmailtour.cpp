/*
 * Renders AlertMail's own windows to picture files. run() fills the SMTP log window with a fixed
 * sample session, shows it and grabs it, then gives the report setup window sample fields and a
 * template and grabs that too. Each window is hidden again after its picture, and run() returns
 * false when either save fails.
 */
#include "console/alerts/ui/alertmailtour.h"

#include "console/alerts/querytemplates.h"
#include "console/alerts/ui/idssqlreport.h"
#include "console/alerts/ui/smtplogwindow.h"
#include "console/base/ui/picturefile.h"

#include <QPixmap>
#include <QPlainTextEdit>

namespace qv {

namespace {

// Each entry goes to addsmtplog unchanged and in array order.
const char *const SampleSession[] = {
    "AlertMail starts",
    "-- AlertMail initialized --",
    "< 220 mail.example.org ESMTP ready",
    "> EHLO sensor",
    "< 250-mail.example.org",
    "< 250 8BITMIME",
    "> MAIL FROM:<ids@example.org>",
    "< 250 OK",
    "> RCPT TO:<admin@example.org>",
    "< 250 OK",
    "> DATA",
    "< 354 End data with <CR><LF>.<CR><LF>",
    "< 250 OK queued as 4711",
    "> QUIT",
    "< 221 Bye",
    "-- AlertMail session finished --",
};

} // namespace

AlertMailTour::AlertMailTour(TForm2 *smtplog, Tidssqlreport *reportsetup, QString folder)
    : m_smtplog(smtplog), m_reportsetup(reportsetup), m_folder(std::move(folder))
{}

bool AlertMailTour::run(QString *error)
{
    for (const char *line : SampleSession)
        m_smtplog->addsmtplog(QString::fromLatin1(line));
    m_smtplog->showAtEnd();
    settle(200);
    bool ok =
        savepicture(m_smtplog->grab(), m_folder, QStringLiteral("alertmail-smtplog.png"), error);
    m_smtplog->hide();

    m_reportsetup->setFields({QStringLiteral("/var/www/html/snortreport.html"),
                              QStringLiteral("/etc/quorvane/reporttemplate.html"), true});
    // Tidssqlreport keeps its editor private, so it is reached through its object name.
    auto *editor = m_reportsetup->findChild<QPlainTextEdit *>(QStringLiteral("templateditor"));
    editor->setPlainText(QStringLiteral("<html>\n<h2>Alerts of the sensor</h2>\n") +
                         directiveline(0) + QStringLiteral("\n</html>"));
    m_reportsetup->show();
    settle(200);
    // The && skips the second save once the first has failed, so a second call never touches
    // error.
    ok = ok && savepicture(m_reportsetup->grab(), m_folder,
                           QStringLiteral("alertmail-reportsetup.png"), error);
    m_reportsetup->hide();
    return ok;
}

} // namespace qv
