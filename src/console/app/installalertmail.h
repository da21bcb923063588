#pragma once

namespace qv {

class AlertDetection;
class AlertMail;
class AlertMailPage;
class ApplyController;
class ConsoleSession;
class TForm1;
class TForm2;
class Tidssqlreport;

// AlertMail on a console: its page, the SMTP log window, the mail timer, the worker that sends,
// the HTML report's setup window, and the settings they show, collect and apply.
struct AlertMailParts
{
    AlertMail *mail = nullptr;
    AlertMailPage *page = nullptr;
    TForm2 *smtplog = nullptr;
    Tidssqlreport *reportsetup = nullptr;
};

AlertMailParts installAlertMail(TForm1 *window, ConsoleSession *session, ApplyController *apply,
                                AlertDetection *detection);

} // namespace qv
