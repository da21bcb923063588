#pragma once

#include <QString>

namespace qv {

class TForm2;
class Tidssqlreport;

// Pictures of AlertMail's own windows for scripts/screenshots: the SMTP log window with the
// lines of a sample session and the report setup window with a sample template.
class AlertMailTour
{
public:
    AlertMailTour(TForm2 *smtplog, Tidssqlreport *reportsetup, QString folder);
    bool run(QString *error);

private:
    TForm2 *m_smtplog;
    Tidssqlreport *m_reportsetup;
    QString m_folder;
};

} // namespace qv
