/*
 * Builds the alert-detection settings page and keeps its widgets in step with the two detection
 * modes: each checkbox enables or disables its group, and every user edit emits changed. The
 * console reads and writes the whole page through fields and setFields. The monitored file list is
 * kept sorted, and free of exact duplicates, by addFile. The database connection test runs one
 * query on a QThread child of the page, and its answer comes back to the page's thread through
 * that thread's finished signal.
 */
#include "console/alerts/ui/alertdetectionpage.h"

#include "console/alerts/databasequery.h"
#include "console/alerts/monitoredfiles.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"

#include <QCheckBox>
#include <QCollator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {

// Tool buttons show their text only; an empty hint leaves the button without a tooltip.
QToolButton *detectionToolButton(const char *name, const QString &text, const QString &hint,
                                 QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QLineEdit *edit(const char *name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

// The query the connection test runs; the value it answers with is shown beside the "Last log
// entry:" label.
const QString TestQuery = QStringLiteral("SELECT sig_name FROM signature");

} // namespace

AlertDetectionPage::AlertDetectionPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("alertdetectionpan"));
    auto *layout = new QVBoxLayout(this);

    m_logfiledetectcheckbox = new QCheckBox(tr("Snort alert log/XML log file"), this);
    m_logfiledetectcheckbox->setObjectName(QStringLiteral("logfiledetectcheckbox"));
    layout->addWidget(m_logfiledetectcheckbox);
    auto *label = new QLabel(
        tr("Here you can specify the files, which Quorvane should monitor for changes:"), this);
    label->setObjectName(QStringLiteral("Label41"));
    layout->addWidget(label);
    auto *buttons = new QHBoxLayout;
    m_logfileadddetectbutton =
        detectionToolButton("logfileadddetectbutton", tr("Add alert log file"), QString(), this);
    m_logfiledetectaddbutton =
        detectionToolButton("logfiledetectaddbutton", tr("Add..."), tr("Add file"), this);
    m_logfiledetectremovebutton = detectionToolButton("logfiledetectremovebutton", tr("Remove"),
                                                      tr("Remove file(s) from list"), this);
    buttons->addWidget(m_logfileadddetectbutton);
    buttons->addWidget(m_logfiledetectaddbutton);
    buttons->addWidget(m_logfiledetectremovebutton);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_logfiledetectlist = new QListWidget(this);
    m_logfiledetectlist->setObjectName(QStringLiteral("logfiledetectlist"));
    m_logfiledetectlist->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_logfiledetectlist, 1);

    m_databasedetectcheckbox = new QCheckBox(tr("Database alert detection"), this);
    m_databasedetectcheckbox->setObjectName(QStringLiteral("databasedetectcheckbox"));
    layout->addWidget(m_databasedetectcheckbox);
    auto *form = new QFormLayout;
    m_databaseserveredit = edit("databaseserveredit", this);
    m_databasenameedit = edit("databasenameedit", this);
    m_databaseportedit = edit("databaseportedit", this);
    form->addRow(tr("Database server (IP/Name):"), m_databaseserveredit);
    form->addRow(tr("Database name:"), m_databasenameedit);
    form->addRow(tr("Port (MySQL 3306):"), m_databaseportedit);
    layout->addLayout(form);
    auto *login = new QGroupBox(tr("Login"), this);
    auto *loginForm = new QFormLayout(login);
    m_databaseuseredit = edit("databaseuseredit", login);
    m_databasepassedit = edit("databasepassedit", login);
    m_databasepassedit->setEchoMode(QLineEdit::Password);
    loginForm->addRow(tr("Username:"), m_databaseuseredit);
    loginForm->addRow(tr("Password:"), m_databasepassedit);
    layout->addWidget(login);
    auto *testRow = new QHBoxLayout;
    m_databasetestbutton = detectionToolButton("databasetestbutton", tr("Test connection"),
                                               tr("Test database connection"), this);
    m_databasevalue = edit("databasevalue", this);
    m_databasevalue->setReadOnly(true);
    testRow->addWidget(m_databasetestbutton);
    testRow->addWidget(new QLabel(tr("Last log entry:"), this));
    testRow->addWidget(m_databasevalue, 1);
    layout->addLayout(testRow);

    // All of these are clicked and textEdited signals, which fire only on user action, so
    // setChecked and setText calls from code emit no changed.
    connect(m_logfiledetectcheckbox, &QCheckBox::clicked, this,
            &AlertDetectionPage::snortlogfiledetection);
    connect(m_logfileadddetectbutton, &QToolButton::clicked, this,
            &AlertDetectionPage::addstandardlogfile);
    connect(m_logfiledetectaddbutton, &QToolButton::clicked, this,
            &AlertDetectionPage::addlogfiletodetect);
    connect(m_logfiledetectremovebutton, &QToolButton::clicked, this,
            &AlertDetectionPage::removelogfiledetect);
    connect(m_databasedetectcheckbox, &QCheckBox::clicked, this,
            &AlertDetectionPage::mysqldetection);
    connect(m_databasetestbutton, &QToolButton::clicked, this,
            &AlertDetectionPage::databasetestbuttonClick);
    for (QLineEdit *field : {m_databaseserveredit, m_databasenameedit, m_databaseportedit,
                             m_databaseuseredit, m_databasepassedit})
        connect(field, &QLineEdit::textEdited, this, &AlertDetectionPage::changed);
    // Disables each group whose checkbox starts unchecked.
    enableControls();
}

AlertDetectionPage::~AlertDetectionPage()
{
    // Each running connection test is a child QThread, and destroying a QThread that still runs is
    // fatal. The page therefore waits for each test before its children are deleted; with an
    // unreachable server this wait lasts as long as the query does.
    for (QThread *test : findChildren<QThread *>())
        test->wait();
}

AlertDetectionFields AlertDetectionPage::fields() const
{
    AlertDetectionFields fields;
    fields.Logtodir = m_logfiledetectcheckbox->isChecked();
    fields.Logistodb = m_databasedetectcheckbox->isChecked();
    for (int row = 0; row < m_logfiledetectlist->count(); ++row)
        fields.monitoredFiles << m_logfiledetectlist->item(row)->text();
    // The order follows DatabaseConnection's members: host, port, database, user, password. The
    // port stays text.
    fields.database = {m_databaseserveredit->text(), m_databaseportedit->text(),
                       m_databasenameedit->text(), m_databaseuseredit->text(),
                       m_databasepassedit->text()};
    return fields;
}

void AlertDetectionPage::setFields(const AlertDetectionFields &fields)
{
    m_logfiledetectcheckbox->setChecked(fields.Logtodir);
    m_databasedetectcheckbox->setChecked(fields.Logistodb);
    // removeduplicatefiles thins the list first, then addFile sorts the files and still skips
    // exact repeats; loading fields this way emits no changed.
    m_logfiledetectlist->clear();
    for (const QString &file : removeduplicatefiles(fields.monitoredFiles))
        addFile(file);
    m_databaseserveredit->setText(fields.database.host);
    m_databaseportedit->setText(fields.database.port);
    m_databasenameedit->setText(fields.database.database);
    m_databaseuseredit->setText(fields.database.user);
    m_databasepassedit->setText(fields.database.password);
    enableControls();
}

void AlertDetectionPage::enableControls()
{
    const bool files = m_logfiledetectcheckbox->isChecked();
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_logfiledetectlist, m_logfileadddetectbutton,
                                          m_logfiledetectaddbutton, m_logfiledetectremovebutton})
        control->setEnabled(files);
    const bool database = m_databasedetectcheckbox->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_databaseserveredit, m_databasenameedit, m_databaseportedit, m_databaseuseredit,
             m_databasepassedit, m_databasetestbutton, m_databasevalue})
        control->setEnabled(database);
}

// The list stays sorted, ignoring case; the same path is held once (exactly, case-sensitive).
void AlertDetectionPage::addFile(const QString &file)
{
    for (int row = 0; row < m_logfiledetectlist->count(); ++row)
        if (m_logfiledetectlist->item(row)->text() == file)
            return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    int row = 0;
    // Moves past every entry that sorts before or equal to the new path, so the path lands after
    // its case-insensitive equals. Example: with a.log and C.log listed, B.log stops at C.log and
    // goes to row 1; A.log passes a.log, which is equal ignoring case, and also goes to row 1.
    while (row < m_logfiledetectlist->count() &&
           collator.compare(m_logfiledetectlist->item(row)->text(), file) <= 0)
        ++row;
    m_logfiledetectlist->insertItem(row, file);
}

void AlertDetectionPage::snortlogfiledetection()
{
    enableControls();
    emit changed();
}

bool AlertDetectionPage::refuseHundredFirst()
{
    // Refuses when the list already holds MaxFiles entries. At 99 entries a file may still be
    // added, which brings the list to 100; at 100 the message shows and nothing is added.
    if (m_logfiledetectlist->count() < MaxFiles)
        return false;
    MessageBox::information(this, tr("Quorvane will only monitor 100 files."));
    return true;
}

void AlertDetectionPage::addstandardlogfile()
{
    if (refuseHundredFirst())
        return;
    // With no hook set, or with an empty alert log path, nothing is added and changed is not
    // emitted.
    const QString alertLog = m_hooks.alertLogFile ? m_hooks.alertLogFile() : QString();
    if (alertLog.isEmpty())
        return;
    addFile(alertLog);
    emit changed();
}

void AlertDetectionPage::addlogfiletodetect()
{
    if (refuseHundredFirst())
        return;
    const QString file = FileDialog::getOpenFileName(this, tr("File monitoring selection"),
                                                     QString(), tr("All files (*)"));
    if (file.isEmpty())
        return;
    addFile(file);
    emit changed();
}

void AlertDetectionPage::removelogfiledetect()
{
    // Walks from the bottom up so that taking out a row does not shift the rows still to be
    // visited; changed is emitted even when nothing was selected.
    for (int row = m_logfiledetectlist->count() - 1; row >= 0; --row)
        if (m_logfiledetectlist->item(row)->isSelected())
            delete m_logfiledetectlist->takeItem(row);
    emit changed();
}

void AlertDetectionPage::mysqldetection()
{
    enableControls();
    emit changed();
}

void AlertDetectionPage::databasetestbuttonClick()
{
    // Checks run in this order and stop at the first failure: watch running, then host, database
    // name and user. Port and password may be empty.
    if (m_hooks.watchRunning && m_hooks.watchRunning()) {
        MessageBox::information(this, tr("Stop Snort before testing Database connection"));
        return;
    }
    const DatabaseConnection connection = fields().database;
    if (connection.host.isEmpty()) {
        MessageBox::information(this, tr("No database server specified"));
        return;
    }
    if (connection.database.isEmpty()) {
        MessageBox::information(this, tr("No database name specified"));
        return;
    }
    if (connection.user.isEmpty()) {
        MessageBox::information(this, tr("No database username specified"));
        return;
    }
    // Only one test runs at a time from this page: the flag and the disabled button both keep a
    // second test from starting, so the fixed connection name below is used by one worker at a
    // time.
    if (m_testRunning)
        return;
    m_testRunning = true;
    m_databasevalue->clear();
    m_databasetestbutton->setEnabled(false);
    // The answer lives in a shared pointer held by both the worker and the finished handler, so it
    // outlives whichever of them ends first. The worker touches no widget.
    auto answer = std::make_shared<QueryAnswer>();
    QThread *test = QThread::create([connection, answer] {
        // The worker opens a connection of this name on its own thread and closes it by the same
        // name when it is done.
        const QString name = QStringLiteral("qv-connection-test");
        *answer = runFirstValueQuery(name, connection, TestQuery);
        closeQueryConnection(name);
    });
    // Parenting the thread to the page lets the destructor find it with findChildren.
    test->setParent(this);
    // finished is emitted from the worker thread; with the page as context, the handler runs
    // queued on the page's thread, where widgets may be touched. The button comes back enabled
    // only if database detection is still checked.
    connect(test, &QThread::finished, this, [this, test, answer] {
        test->deleteLater();
        m_testRunning = false;
        m_databasetestbutton->setEnabled(m_databasedetectcheckbox->isChecked());
        if (answer->ok)
            m_databasevalue->setText(answer->value);
        else
            MessageBox::warning(this, answer->error);
        emit connectionTestFinished();
    });
    test->start();
}

} // namespace qv
