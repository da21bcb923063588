#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace qv {

// What the "AlertMail" page edits; Apply copies it into the settings (the template text goes to
// "alertmail.ids").
struct AlertMailFields
{
    bool AlertMail = false;
    QString SMTPserver;
    QString Sender;
    QString Recipients;
    QString message;
    QStringList attachments;
    bool Addlast = false;
    QString Addlastcount; // the lines field as typed
    int intervalMinutes = 1;
    bool SMTPlogging = false;
    QString SMTPlogfile;
    bool AlertDBQuery = false;
    bool AlertDNS = false;
    qint32 SMTPSecurity = 0;
    QString SMTPUser;
    QString SMTPPass;
};

// The "AlertMail" page (emailpan): server, sender, recipients, message template, attachments,
// interval, database queries and SMTP logging. Test, cancel and the SMTP log belong to others
// and are asked for through the signals.
class AlertMailPage : public QWidget
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The options page's alert log field, for "Add alert log".
        std::function<QString()> alertLogFile;
        // A chosen SMTP log file: load it into the SMTP log window when it exists, then save
        // the window's text to it (which creates it).
        std::function<void(const QString &path)> smtplogfilechosen;
    };

    explicit AlertMailPage(QWidget *parent = nullptr);

    Hooks &hooks() { return m_hooks; }
    AlertMailFields fields() const;
    void setFields(const AlertMailFields &fields);
    void setRecipients(const QString &recipients);
    void setSmtplogfile(const QString &path);

signals:
    void changed();
    void testClicked();
    void cancelClicked();
    void viewLogClicked();

private:
    void freezemailpan();
    void logemailqueryactiveClick();
    void logemailqueryinsertbuttonClick();
    void logemailaddlastlog();
    void checklinevalue();
    void logemailsetalogsmtpfile();
    void definesmtplogfile();
    void addsomenewfiles();
    void logemaildeleteitems();
    void logemailaddalertids();
    void removeduplicateattachments();
    void connectEdits();

    Hooks m_hooks;
    QCheckBox *m_alerton = nullptr;
    QLineEdit *m_smtp = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QListWidget *m_attachments = nullptr;
    QToolButton *m_addfiles = nullptr;
    QToolButton *m_deleteattach = nullptr;
    QToolButton *m_addalert = nullptr;
    QCheckBox *m_lastcheck = nullptr;
    QLineEdit *m_lastedit = nullptr;
    QSpinBox *m_interval = nullptr;
    QCheckBox *m_sessionlog = nullptr;
    QLineEdit *m_logfile = nullptr;
    QPushButton *m_definelogfile = nullptr;
    QToolButton *m_test = nullptr;
    QToolButton *m_stop = nullptr;
    QToolButton *m_viewlog = nullptr;
    QCheckBox *m_queryactive = nullptr;
    QComboBox *m_querybox = nullptr;
    QToolButton *m_queryinsert = nullptr;
    QCheckBox *m_dnsresolve = nullptr;
    QComboBox *m_security = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
};

} // namespace qv
