/*
 * Builds the AlertMail settings page: SMTP server, sender, recipients and session security, the
 * message and its attachments, the alert-log excerpt, the sending interval, session logging and
 * database query directives. The master checkbox drives freezemailpan, which enables or disables
 * the dependent controls, and nested checkboxes narrow this further. User edits emit changed.
 * fields and setFields move the whole page to and from AlertMailFields, and setFields blocks the
 * page's own signals while it does so. The alert log path and the chosen SMTP log file pass
 * through m_hooks.
 */
#include "console/alerts/ui/alertmailpage.h"

#include "console/alerts/querytemplates.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/base/ui/namedwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace qv {

namespace {

// Creates a named tool button; an empty hint leaves it without a tooltip.
QToolButton *mailToolButton(const char *name, const QString &caption, const QString &hint,
                            QWidget *parent)
{
    auto *button = newnamed<QToolButton>(name, parent);
    button->setText(caption);
    button->setToolTip(hint);
    return button;
}

QLabel *label(const QString &text, QWidget *parent)
{
    return new QLabel(text, parent);
}

// Upper bound of the sending interval, in minutes; the spin box accepts 1 up to this value.
constexpr int MaxIntervalMinutes = 35791;

} // namespace

AlertMailPage::AlertMailPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emailpan"));
    auto *layout = new QVBoxLayout(this);

    // The master switch: freezemailpan enables the rest of the page only while this box is
    // checked.
    m_alerton = newnamed<QCheckBox>("logemailalertoncheck", this);
    m_alerton->setText(tr("AlertMail"));
    layout->addWidget(m_alerton);

    auto *grid = new QGridLayout;
    m_smtp = newnamed<QLineEdit>("logemailsmtpedit", this);
    m_smtp->setToolTip(tr("SMTP server (IP/Hostname)"));
    m_from = newnamed<QLineEdit>("logemailfromedit", this);
    // Sender and recipient fields accept at most 128 characters.
    m_from->setMaxLength(128);
    m_from->setToolTip(tr("Your e-mail address"));
    m_to = newnamed<QLineEdit>("logemailtoedit", this);
    m_to->setMaxLength(128);
    m_to->setToolTip(tr("Recipients e-mail address"));
    grid->addWidget(label(tr("SMTP server:"), this), 0, 0);
    grid->addWidget(m_smtp, 0, 1);
    grid->addWidget(label(tr("From:"), this), 0, 2);
    grid->addWidget(m_from, 0, 3);
    // The placeholder shows recipients separated by semicolons.
    m_to->setPlaceholderText(QStringLiteral("admin@example.org;ids@example.org"));
    grid->addWidget(label(tr("To:"), this), 1, 0);
    grid->addWidget(m_to, 1, 1, 1, 3);

    // Relays today want a secured, authenticated session; plain stays the default.
    m_security = newnamed<QComboBox>("logemailsecuritybox", this);
    // The item index is what fields stores as SMTPSecurity: 0 means no encryption, 1 STARTTLS, 2
    // TLS.
    m_security->addItems({tr("No encryption"), tr("STARTTLS"), tr("TLS")});
    m_security->setToolTip(tr("Encryption of the SMTP session"));
    m_user = newnamed<QLineEdit>("logemailuseredit", this);
    m_user->setToolTip(tr("SMTP user name (empty: no authentication)"));
    m_password = newnamed<QLineEdit>("logemailpassedit", this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(tr("SMTP password"));
    auto *securityRow = new QHBoxLayout;
    securityRow->addWidget(m_security);
    securityRow->addWidget(label(tr("User:"), this));
    securityRow->addWidget(m_user, 1);
    securityRow->addWidget(label(tr("Password:"), this));
    securityRow->addWidget(m_password, 1);
    grid->addWidget(label(tr("Security:"), this), 2, 0);
    grid->addLayout(securityRow, 2, 1, 1, 3);
    layout->addLayout(grid);

    auto *middle = new QHBoxLayout;
    auto *messageColumn = new QVBoxLayout;
    messageColumn->addWidget(label(tr("Message (optional):"), this));
    m_message = newnamed<QPlainTextEdit>("logemailmessage", this);
    m_message->setToolTip(tr("Mail message"));
    m_message->setLineWrapMode(QPlainTextEdit::NoWrap);
    messageColumn->addWidget(m_message, 1);
    middle->addLayout(messageColumn, 3);
    auto *attachColumn = new QVBoxLayout;
    attachColumn->addWidget(label(tr("Attachments:"), this));
    m_attachments = newnamed<QListWidget>("logemailattachlistbox", this);
    m_attachments->setToolTip(tr("Attachments"));
    m_attachments->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With sorting on, added items take their sorted place, so repeated paths end up next to each
    // other.
    m_attachments->setSortingEnabled(true);
    attachColumn->addWidget(m_attachments, 1);
    auto *attachButtons = new QHBoxLayout;
    m_addfiles = mailToolButton("logemailaddfilesbutton", tr("Add"), tr("Add an attachment"), this);
    m_deleteattach = mailToolButton("logemaildeleteattachbutton", tr("Remove"),
                                    tr("Remove file(s) from list"), this);
    m_addalert = mailToolButton("logemailalertaddbutton", tr("Add alert log"),
                                tr("Add alert log as attachment"), this);
    attachButtons->addWidget(m_addfiles);
    attachButtons->addWidget(m_deleteattach);
    attachButtons->addWidget(m_addalert);
    attachButtons->addStretch();
    attachColumn->addLayout(attachButtons);
    middle->addLayout(attachColumn, 2);
    layout->addLayout(middle, 1);

    auto *lastRow = new QHBoxLayout;
    m_lastcheck = newnamed<QCheckBox>("logemailalertlastcheck", this);
    m_lastcheck->setText(tr("Add last # lines of alert log:"));
    m_lastedit = newnamed<QLineEdit>("logemailalertlastedit", this);
    // Two characters at most, so together with checklinevalue the typed count stays between 0 and
    // 99.
    m_lastedit->setMaxLength(2);
    m_lastedit->setFixedWidth(40);
    m_interval = newnamed<QSpinBox>("logemailinterval", this);
    // Values outside this range, including those passed in by setFields, are clamped by the spin
    // box.
    m_interval->setRange(1, MaxIntervalMinutes);
    m_interval->setValue(1);
    lastRow->addWidget(m_lastcheck);
    lastRow->addWidget(m_lastedit);
    lastRow->addStretch();
    lastRow->addWidget(label(tr("Sending interval:"), this));
    lastRow->addWidget(m_interval);
    lastRow->addWidget(label(tr("minutes"), this));
    layout->addLayout(lastRow);

    auto *logRow = new QHBoxLayout;
    m_sessionlog = newnamed<QCheckBox>("logemailsessionlogcheckbox", this);
    m_sessionlog->setText(tr("Log SMTP sessions:"));
    m_sessionlog->setToolTip(tr("Log SMTP sessions to a file"));
    m_logfile = newnamed<QLineEdit>("logemaillogfileedit", this);
    m_logfile->setReadOnly(true);
    m_definelogfile = newnamed<QPushButton>("logemaildefinelogfilebutton", this);
    m_definelogfile->setText(QStringLiteral("..."));
    m_definelogfile->setToolTip(tr("Set a SMTP log file"));
    m_definelogfile->setFixedWidth(32);
    logRow->addWidget(m_sessionlog);
    logRow->addWidget(m_logfile, 1);
    logRow->addWidget(m_definelogfile);
    layout->addLayout(logRow);

    auto *queryRow = new QHBoxLayout;
    m_queryactive = newnamed<QCheckBox>("logemailqueryactive", this);
    m_queryactive->setText(tr("Activate AlertMail database queries"));
    m_querybox = newnamed<QComboBox>("logemailquerybox", this);
    for (const TQueryTemplate &entry : querytemplates())
        m_querybox->addItem(entry.entry);
    // No template is selected at first, so the index is -1 until the user picks one.
    m_querybox->setCurrentIndex(-1);
    m_queryinsert =
        mailToolButton("logemailqueryinsertbutton", tr("Insert"), tr("Insert query"), this);
    m_dnsresolve = newnamed<QCheckBox>("logemaildnsresolvebox", this);
    m_dnsresolve->setText(tr("DNS resolving of IP addresses"));
    queryRow->addWidget(m_queryactive);
    queryRow->addWidget(m_querybox, 1);
    queryRow->addWidget(m_queryinsert);
    queryRow->addWidget(m_dnsresolve);
    layout->addLayout(queryRow);

    auto *commandRow = new QHBoxLayout;
    m_test = mailToolButton("logemailalerttestbutton", tr("Test AlertMail"), QString(), this);
    m_stop = mailToolButton("logemailalertstop", tr("Cancel mail sending"), QString(), this);
    m_viewlog = mailToolButton("logemailviewsmtplogbutton", tr("View smtp log"), QString(), this);
    commandRow->addWidget(m_test);
    commandRow->addWidget(m_stop);
    commandRow->addWidget(m_viewlog);
    commandRow->addStretch();
    layout->addLayout(commandRow);

    connect(m_alerton, &QCheckBox::clicked, this, &AlertMailPage::freezemailpan);
    connect(m_queryactive, &QCheckBox::clicked, this, &AlertMailPage::logemailqueryactiveClick);
    connect(m_queryinsert, &QToolButton::clicked, this,
            &AlertMailPage::logemailqueryinsertbuttonClick);
    connect(m_lastcheck, &QCheckBox::clicked, this, &AlertMailPage::logemailaddlastlog);
    connect(m_lastedit, &QLineEdit::textEdited, this, &AlertMailPage::checklinevalue);
    connect(m_sessionlog, &QCheckBox::clicked, this, &AlertMailPage::logemailsetalogsmtpfile);
    connect(m_definelogfile, &QPushButton::clicked, this, &AlertMailPage::definesmtplogfile);
    connect(m_addfiles, &QToolButton::clicked, this, &AlertMailPage::addsomenewfiles);
    connect(m_deleteattach, &QToolButton::clicked, this, &AlertMailPage::logemaildeleteitems);
    connect(m_addalert, &QToolButton::clicked, this, &AlertMailPage::logemailaddalertids);
    connect(m_test, &QToolButton::clicked, this, &AlertMailPage::testClicked);
    connect(m_stop, &QToolButton::clicked, this, &AlertMailPage::cancelClicked);
    connect(m_viewlog, &QToolButton::clicked, this, &AlertMailPage::viewLogClicked);
    // freezemailpan runs last so the initial enabled state matches the unchecked master box. The
    // changed it ends with has no receiver yet, since no one can have connected to the page during
    // construction.
    connectEdits();
    freezemailpan();
}

void AlertMailPage::connectEdits()
{
    // textEdited and activated fire only on user action, while textChanged and valueChanged also
    // fire when code sets the value; setFields covers those with its signal blocker.
    for (QLineEdit *edit : {m_smtp, m_from, m_to, m_user, m_password})
        connect(edit, &QLineEdit::textEdited, this, &AlertMailPage::changed);
    connect(m_message, &QPlainTextEdit::textChanged, this, &AlertMailPage::changed);
    connect(m_interval, &QSpinBox::valueChanged, this, &AlertMailPage::changed);
    connect(m_dnsresolve, &QCheckBox::clicked, this, &AlertMailPage::changed);
    connect(m_security, &QComboBox::activated, this, &AlertMailPage::changed);
}

// Reads every widget as it stands, disabled ones included, so the values of switched-off sections
// are kept.
AlertMailFields AlertMailPage::fields() const
{
    AlertMailFields f;
    f.AlertMail = m_alerton->isChecked();
    f.SMTPserver = m_smtp->text();
    f.Sender = m_from->text();
    f.Recipients = m_to->text();
    f.message = m_message->toPlainText();
    for (int i = 0; i < m_attachments->count(); ++i)
        f.attachments.append(m_attachments->item(i)->text());
    f.Addlast = m_lastcheck->isChecked();
    // The line count stays text; checklinevalue keeps it a plain non-negative number.
    f.Addlastcount = m_lastedit->text();
    f.intervalMinutes = m_interval->value();
    f.SMTPlogging = m_sessionlog->isChecked();
    f.SMTPlogfile = m_logfile->text();
    f.AlertDBQuery = m_queryactive->isChecked();
    f.AlertDNS = m_dnsresolve->isChecked();
    f.SMTPSecurity = m_security->currentIndex();
    f.SMTPUser = m_user->text();
    f.SMTPPass = m_password->text();
    return f;
}

void AlertMailPage::setFields(const AlertMailFields &f)
{
    // Blocks the page's own signals while loading, so neither the changed relayed from textChanged
    // and valueChanged nor the one freezemailpan emits reaches the console.
    const QSignalBlocker blocker(this);
    m_alerton->setChecked(f.AlertMail);
    m_smtp->setText(f.SMTPserver);
    m_from->setText(f.Sender);
    m_to->setText(f.Recipients);
    m_message->setPlainText(f.message);
    m_attachments->clear();
    m_attachments->addItems(f.attachments);
    m_lastcheck->setChecked(f.Addlast);
    m_lastedit->setText(f.Addlastcount);
    m_interval->setValue(f.intervalMinutes);
    m_sessionlog->setChecked(f.SMTPlogging);
    m_logfile->setText(f.SMTPlogfile);
    m_queryactive->setChecked(f.AlertDBQuery);
    m_dnsresolve->setChecked(f.AlertDNS);
    // A stored value out of range lands on the nearest choice: -1 shows no encryption, 5 shows
    // TLS.
    m_security->setCurrentIndex(std::clamp(f.SMTPSecurity, 0, 2));
    m_user->setText(f.SMTPUser);
    m_password->setText(f.SMTPPass);
    freezemailpan();
}

// setText fires no textEdited, so setting recipients from code emits no changed.
void AlertMailPage::setRecipients(const QString &recipients)
{
    m_to->setText(recipients);
}

// The log file edit is read-only, so code and the file dialog are the only ways to set it.
void AlertMailPage::setSmtplogfile(const QString &path)
{
    m_logfile->setText(path);
}

void AlertMailPage::freezemailpan()
{
    // These controls follow the master checkbox alone. The cancel and log-view buttons are not in
    // the list, and the query box with its buttons is handled by logemailqueryactiveClick.
    const bool on = m_alerton->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_smtp, m_from, m_to, m_message, m_attachments, m_addfiles, m_deleteattach, m_addalert,
             m_lastcheck, m_sessionlog, m_test, m_interval, m_queryactive, m_security, m_user,
             m_password})
        control->setEnabled(on);
    // These need their own checkbox as well as the master one.
    m_lastedit->setEnabled(on && m_lastcheck->isChecked());
    m_logfile->setEnabled(on && m_sessionlog->isChecked());
    m_definelogfile->setEnabled(on && m_sessionlog->isChecked());
    logemailqueryactiveClick();
}

void AlertMailPage::logemailqueryactiveClick()
{
    // The query controls need both the query checkbox and the master checkbox. This also runs from
    // freezemailpan, so every master toggle emits changed.
    const bool on = m_queryactive->isChecked() && m_alerton->isChecked();
    m_querybox->setEnabled(on);
    m_queryinsert->setEnabled(on);
    m_dnsresolve->setEnabled(on);
    emit changed();
}

void AlertMailPage::logemailqueryinsertbuttonClick()
{
    // Appends the directive line for the box's current index as a new paragraph; the index is -1
    // while no template is chosen.
    m_message->appendPlainText(directiveline(m_querybox->currentIndex()));
    emit changed();
}

void AlertMailPage::logemailaddlastlog()
{
    // With the master box off, the edit stays disabled whatever the checkbox says.
    if (m_alerton->isChecked())
        m_lastedit->setEnabled(m_lastcheck->isChecked());
    emit changed();
}

void AlertMailPage::checklinevalue()
{
    // Keeps only a leading integer and drops its sign. Examples: "-7" becomes 7, "4a" becomes 4,
    // "ab" or an empty field becomes 0.
    const QRegularExpressionMatch number =
        QRegularExpression(QStringLiteral("^\\s*([-+]?\\d+)")).match(m_lastedit->text());
    const QString value = number.hasMatch() ? QString::number(std::abs(number.captured(1).toInt()))
                                            : QStringLiteral("0");
    // Writing only when the text differs leaves the cursor alone for valid input. setText fires no
    // textEdited, so this handler does not call itself again.
    if (value != m_lastedit->text())
        m_lastedit->setText(value);
    emit changed();
}

void AlertMailPage::logemailsetalogsmtpfile()
{
    // The session log checkbox is enabled only while the master box is on, so the master state
    // needs no check here.
    const bool on = m_sessionlog->isChecked();
    m_logfile->setEnabled(on);
    m_definelogfile->setEnabled(on);
    emit changed();
}

void AlertMailPage::definesmtplogfile()
{
    // The dialog opens in the current log file's folder only when a path is set and that folder
    // exists.
    const QString folder = QFileInfo(m_logfile->text()).absolutePath();
    const bool start = !m_logfile->text().isEmpty() && QFileInfo(folder).isDir();
    const QString file = FileDialog::getFileName(
        this, tr("Select SMTP log file"), start ? folder : QString(), tr("AlertMail log (*.log)"));
    // changed is emitted even when the dialog is cancelled.
    emit changed();
    if (file.isEmpty())
        return;
    m_logfile->setText(file);
    // The chosen path goes to the hook only when one is set.
    if (m_hooks.smtplogfilechosen)
        m_hooks.smtplogfilechosen(file);
}

void AlertMailPage::addsomenewfiles()
{
    const QString file = FileDialog::getOpenFileName(this, tr("AlertMail attachment selection"),
                                                     QString(), tr("AlertMail attachment (*)"));
    // Only an existing regular file is added, written with native separators. Duplicates are then
    // removed after every add.
    if (!file.isEmpty()) {
        if (QFileInfo(file).isFile())
            m_attachments->addItem(QDir::toNativeSeparators(file));
        else
            MessageBox::information(this, tr("This file doesn\u00B4t exist"));
    }
    removeduplicateattachments();
    emit changed();
}

void AlertMailPage::logemaildeleteitems()
{
    // Runs bottom-up so that removing a row does not shift the rows still to be checked.
    for (int i = m_attachments->count() - 1; i >= 0; --i)
        if (m_attachments->item(i)->isSelected())
            delete m_attachments->takeItem(i);
    emit changed();
}

void AlertMailPage::logemailaddalertids()
{
    // With no hook, or with an empty path, nothing is added, yet changed is still emitted.
    const QString log = m_hooks.alertLogFile ? m_hooks.alertLogFile() : QString();
    if (!log.isEmpty())
        m_attachments->addItem(log);
    removeduplicateattachments();
    emit changed();
}

void AlertMailPage::removeduplicateattachments()
{
    QStringList seen;
    // Keeps the first item of each exact text and deletes the later ones. The index advances only
    // past kept items, because takeItem moves the next item into the same row. Example: a, a, b
    // becomes a, b.
    for (int i = 0; i < m_attachments->count();) {
        const QString text = m_attachments->item(i)->text();
        if (seen.contains(text)) {
            delete m_attachments->takeItem(i);
        } else {
            seen.append(text);
            ++i;
        }
    }
}

} // namespace qv
