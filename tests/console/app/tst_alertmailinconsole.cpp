// The AlertMail page, the SMTP log window and the report setup window on an assembled console,
// with mail sent through a local SMTP server.

#include "console/alerts/alertmail.h"
#include "console/alerts/databasequery.h"
#include "console/alerts/sqlreport.h"
#include "console/alerts/ui/idssqlreport.h"
#include "console/alerts/ui/smtplogwindow.h"
#include "console/app/consoleassembly.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/ui/mainwindow.h"
#include "support/consolefixture.h"
#include "support/localsmtpserver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

// Each test gets a fresh ConsoleFixture with its parts wired by assembleConsole; init builds it
// and cleanup tears it down, so settings and windows do not pass from one test to the next.
class TestAlertMailInConsole : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pageControls();
    void switchesEnableTheirFields();
    void insertQuery();
    void linesField_data();
    void linesField();
    void attachments();
    void applyTidiesRecipients();
    void testMailTravelsAndIsLogged();
    void viewSmtpLog();
    void exitWhileAMailIsUnderWay();
    void reportSetupWindow();

private:
    // Clicks a button by object name after checking it is enabled; a failed check returns from
    // this helper only, and the calling test goes on.
    void click(const char *name) const;
    template <typename T> T *control(const char *name) const { return m_console->control<T>(name); }
    // Texts of all message boxes shown since init, in order.
    QStringList shownTexts() const;
    void useMailSettings(const QString &server);

    // Held by pointer so each test can create and destroy it.
    std::unique_ptr<ConsoleFixture> m_console;
    // Pages and windows returned by assembleConsole, reset in cleanup.
    ConsoleParts m_parts;
};

void TestAlertMailInConsole::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    QVERIFY(m_console->dir.isValid());
    // Points the XDG config directory into the fixture's directory, so settings the console writes
    // stay there.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_console->path(u"config"_s)));
    MessageBox::clearShown();
    FileDialog::clearAsked();
    m_console->restart();
    // assembleConsole wires the parts into the fixture's window and session after the restart.
    m_parts =
        assembleConsole(m_console->window.get(), m_console->session.get(), m_console->treePath());
    m_console->window->showpanel(7);
}

void TestAlertMailInConsole::cleanup()
{
    // Waits for any mail thread to end, with a limit of 10000, before anything is destroyed; then
    // session, window, parts and fixture go in that order, and the environment variable is
    // removed.
    m_parts.alertmail.mail->terminatemailthread(10000);
    m_console->session.reset();
    m_console->window.reset();
    m_parts = ConsoleParts();
    m_console.reset();
    qunsetenv("XDG_CONFIG_HOME");
}

void TestAlertMailInConsole::click(const char *name) const
{
    auto *button = m_console->control<QAbstractButton>(name);
    QVERIFY2(button->isEnabled(), name);
    button->click();
}

QStringList TestAlertMailInConsole::shownTexts() const
{
    QStringList texts;
    for (const MessageBox::Shown &shown : MessageBox::shown())
        texts.append(shown.text);
    return texts;
}

void TestAlertMailInConsole::pageControls()
{
    // Captions of the page's buttons and check boxes, by object name.
    const std::pair<const char *, QString> captions[] = {
        {"logemailalertoncheck", u"AlertMail"_s},
        {"logemailalertaddbutton", u"Add alert log"_s},
        {"logemailalertlastcheck", u"Add last # lines of alert log:"_s},
        {"logemailsessionlogcheckbox", u"Log SMTP sessions:"_s},
        {"logemaildefinelogfilebutton", u"..."_s},
        {"logemailalerttestbutton", u"Test AlertMail"_s},
        {"logemailalertstop", u"Cancel mail sending"_s},
        {"logemailviewsmtplogbutton", u"View smtp log"_s},
        {"logemailqueryactive", u"Activate AlertMail database queries"_s},
        {"logemailqueryinsertbutton", u"Insert"_s},
        {"logemaildnsresolvebox", u"DNS resolving of IP addresses"_s}};
    for (const auto &[name, caption] : captions)
        QCOMPARE(control<QAbstractButton>(name)->text(), caption);
    QCOMPARE(control<QLineEdit>("logemailsmtpedit")->toolTip(), u"SMTP server (IP/Hostname)"_s);
    QCOMPARE(control<QLineEdit>("logemailfromedit")->maxLength(), 128);
    QCOMPARE(control<QLineEdit>("logemailtoedit")->maxLength(), 128);
    QCOMPARE(control<QLineEdit>("logemailalertlastedit")->maxLength(), 2);
    QVERIFY(control<QLineEdit>("logemaillogfileedit")->isReadOnly());
    QCOMPARE(control<QSpinBox>("logemailinterval")->maximum(), 35791);
    QVERIFY(control<QListWidget>("logemailattachlistbox")->isSortingEnabled());
    auto *queries = control<QComboBox>("logemailquerybox");
    QCOMPARE(queries->count(), 5);
    QCOMPARE(queries->itemText(4), u"ICMP attacks (last 15)"_s);
    auto *log = m_parts.alertmail.smtplog;
    // The SMTP log window keeps its object name, title and size, has a read-only text area and
    // starts hidden.
    QCOMPARE(log->objectName(), u"TForm2"_s);
    QCOMPARE(log->windowTitle(), u"Quorvane AlertMail - SMTP log"_s);
    QCOMPARE(log->size(), QSize(542, 273));
    QVERIFY(log->findChild<QPlainTextEdit *>(u"logsmtp"_s)->isReadOnly());
    QVERIFY(!log->isVisible());
}

void TestAlertMailInConsole::switchesEnableTheirFields()
{
    // With AlertMail off, every field below is disabled, while the master switch, the cancel
    // button and the log viewer stay usable.
    const char *fields[] = {
        "logemailsmtpedit",       "logemailfromedit",           "logemailtoedit",
        "logemailmessage",        "logemailattachlistbox",      "logemailaddfilesbutton",
        "logemailalertlastcheck", "logemailsessionlogcheckbox", "logemailalerttestbutton",
        "logemailinterval",       "logemailqueryactive",        "logemailquerybox",
        "logemaildnsresolvebox",  "logemailalertlastedit"};
    for (const char *name : fields)
        QVERIFY2(!control<QWidget>(name)->isEnabled(), name);
    for (const char *name :
         {"logemailalertoncheck", "logemailalertstop", "logemailviewsmtplogbutton"})
        QVERIFY2(control<QWidget>(name)->isEnabled(), name);
    // Turning AlertMail on enables the plain fields but not the query box or the line count, which
    // also need their own switches.
    click("logemailalertoncheck");
    QVERIFY(control<QWidget>("logemailsmtpedit")->isEnabled());
    QVERIFY(!control<QWidget>("logemailquerybox")->isEnabled());
    QVERIFY(!control<QWidget>("logemailalertlastedit")->isEnabled());
    click("logemailqueryactive");
    QVERIFY(control<QWidget>("logemailquerybox")->isEnabled());
    QVERIFY(control<QWidget>("logemaildnsresolvebox")->isEnabled());
    click("logemailalertlastcheck");
    QVERIFY(control<QWidget>("logemailalertlastedit")->isEnabled());
    click("logemailsessionlogcheckbox");
    QVERIFY(control<QWidget>("logemaildefinelogfilebutton")->isEnabled());
    // Turning AlertMail off disables the dependent fields again, even though their own switches
    // are still set.
    click("logemailalertoncheck");
    QVERIFY(!control<QWidget>("logemailquerybox")->isEnabled());
    QVERIFY(!control<QWidget>("logemailalertlastedit")->isEnabled());
}

void TestAlertMailInConsole::insertQuery()
{
    click("logemailalertoncheck");
    click("logemailqueryactive");
    auto *message = control<QPlainTextEdit>("logemailmessage");
    // With nothing chosen in the combo box, the insert gives an empty [db:] tag; after the first
    // query is chosen it inserts that query's SQL, wrapped as [db:...], on the next line.
    click("logemailqueryinsertbutton");
    control<QComboBox>("logemailquerybox")->setCurrentIndex(0);
    click("logemailqueryinsertbutton");
    const QStringList lines = message->toPlainText().split(u'\n');
    QCOMPARE(lines.at(0), u"[db:]"_s);
    QVERIFY(lines.at(1).startsWith(u"[db:SELECT timestamp, hostname,sig_name, ip_src"_s));
    QVERIFY(lines.at(1).endsWith(u"GROUP BY event.timestamp DESC LIMIT 15;]"_s));
}

void TestAlertMailInConsole::linesField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // A minus sign is dropped, so -5 shows as 5; a letter is refused and the field keeps 0.
    QTest::newRow("negative") << u"-5"_s << u"5"_s;
    QTest::newRow("not a number") << u"x"_s << u"0"_s;
    QTest::newRow("number") << u"12"_s << u"12"_s;
}

void TestAlertMailInConsole::linesField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    click("logemailalertoncheck");
    click("logemailalertlastcheck");
    auto *edit = control<QLineEdit>("logemailalertlastedit");
    // Selecting all first makes the typed text replace what the field held.
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
}

void TestAlertMailInConsole::attachments()
{
    click("logemailalertoncheck");
    const QString file = m_console->path(u"attach.txt"_s);
    // The file is created empty only so that it exists.
    QFile(file).open(QIODevice::WriteOnly);
    FileDialog::setNextFileName(file);
    // The same file picked twice is listed once; the missing file below is refused with a message
    // and not listed.
    click("logemailaddfilesbutton");
    FileDialog::setNextFileName(file);
    click("logemailaddfilesbutton");
    FileDialog::setNextFileName(m_console->path(u"missing.txt"_s));
    click("logemailaddfilesbutton");
    auto *list = control<QListWidget>("logemailattachlistbox");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), file);
    QCOMPARE(shownTexts(), QStringList{u"This file doesn\u00B4t exist"_s});
    QCOMPARE(FileDialog::asked().first().title, u"AlertMail attachment selection"_s);
    // Deleting removes the selected entry.
    list->item(0)->setSelected(true);
    click("logemaildeleteattachbutton");
    QCOMPARE(list->count(), 0);
}

void TestAlertMailInConsole::applyTidiesRecipients()
{
    click("logemailalertoncheck");
    control<QLineEdit>("logemailsmtpedit")->setText(u"127.0.0.1"_s);
    control<QLineEdit>("logemailfromedit")->setText(u"nobody"_s);
    // Empty entries between and after the semicolons are dropped when the settings are applied.
    control<QLineEdit>("logemailtoedit")->setText(u"a@example.org;b@example.org;;"_s);
    click("applybutton");
    QCOMPARE(control<QLineEdit>("logemailtoedit")->text(), u"a@example.org;b@example.org"_s);
    // An invalid sender goes to the error log panel, not to a message box.
    const QString errors = control<QPlainTextEdit>("logerrors")->toPlainText();
    QVERIFY2(errors.contains(u"AlertMail: nobody is an invalid e-mail address"_s),
             qPrintable(errors));
}

void TestAlertMailInConsole::useMailSettings(const QString &server)
{
    // Writes the settings straight into the window, without going through the page, and marks them
    // as applied.
    TConsoleSettings &s = m_console->window->settings();
    s.configapplied = true;
    s.AlertMail = true;
    s.SMTPserver = server;
    s.Sender = u"ids@example.org"_s;
    s.Recipients = u"ops@example.org"_s;
    s.SMTPlogging = true;
    s.SMTPlogfile = m_console->path(u"smtp.log"_s);
    // The mail job template carries the timeouts used by mails started afterwards.
    m_parts.alertmail.mail->jobtemplate().timeouts = {5, 60};
}

void TestAlertMailInConsole::testMailTravelsAndIsLogged()
{
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    useMailSettings(server.address());
    // The message body is read from alertmail.ids in the fixture directory.
    QFile message(m_console->path(u"alertmail.ids"_s));
    QVERIFY(message.open(QIODevice::WriteOnly));
    message.write("Look at the sensor.\r\n");
    message.close();
    // The test button returns at once with a message; the mail itself runs on a thread that
    // signals mailthreadended.
    QSignalSpy ended(m_parts.alertmail.mail, &AlertMail::mailthreadended);
    click("logemailalertoncheck");
    click("logemailalerttestbutton");
    QCOMPARE(shownTexts(),
             QStringList{u"AlertMail started! Check your mailbox or your error log"_s});
    QVERIFY(ended.wait(20000));
    QCOMPARE(server.messages().size(), 1);
    // The file's text arrives after the blank line that ends the headers.
    QVERIFY(server.messages().at(0).data.contains("\r\n\r\nLook at the sensor.\r\n"));
    // The session goes both to the log window and, with SMTPlogging set, to the log file, where
    // lines end in CRLF.
    const QString log = m_parts.alertmail.smtplog->text();
    QVERIFY2(log.contains(u": Alert Mail test started"_s), qPrintable(log));
    QVERIFY(log.contains(u": -- AlertMail session finished --"_s));
    QFile saved(m_console->path(u"smtp.log"_s));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("-- AlertMail session finished --\r\n"));
}

void TestAlertMailInConsole::viewSmtpLog()
{
    // With default settings the viewer shows exactly one message; its text is not checked.
    click("logemailviewsmtplogbutton");
    QCOMPARE(MessageBox::shown().size(), 1);
    MessageBox::clearShown();
    // These settings are reused here for their log file; no mail is started in this test.
    useMailSettings(u"127.0.0.1:1"_s);
    click("logemailviewsmtplogbutton");
    // Logging is on, but the file does not exist yet.
    QCOMPARE(shownTexts(), QStringList{u"AlertMail log file doesn\u00B4t exist"_s});
    // An empty log file is enough for the window to open.
    QFile(m_console->path(u"smtp.log"_s)).open(QIODevice::WriteOnly);
    click("logemailviewsmtplogbutton");
    QVERIFY(m_parts.alertmail.smtplog->isVisible());
    m_parts.alertmail.smtplog->close();
    QVERIFY(!m_parts.alertmail.smtplog->isVisible());
}

void TestAlertMailInConsole::exitWhileAMailIsUnderWay()
{
    // This server stalls during DATA, so the mail thread is still running when the console exits.
    LocalSmtpServer server(LocalSmtpServer::Behaviour::stallindata);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    useMailSettings(server.address());
    click("logemailalertoncheck");
    click("logemailalerttestbutton");
    // Half a second gives the mail thread time to start.
    QTest::qWait(500);
    QVERIFY(m_parts.alertmail.mail->mailthread());
    // Exiting must end the mail thread, write the failure to the log file and deliver nothing.
    m_console->window->formexit();
    QVERIFY(!m_parts.alertmail.mail->mailthread());
    QFile saved(m_console->path(u"smtp.log"_s));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray log = saved.readAll();
    QVERIFY2(log.contains("Error: Mail could not be sent!"), log.constData());
    QVERIFY(server.messages().isEmpty());
}

void TestAlertMailInConsole::reportSetupWindow()
{
    auto *setup = m_parts.alertmail.reportsetup;
    QCOMPARE(setup->objectName(), u"Tidssqlreport"_s);
    QCOMPARE(setup->windowTitle(), u"Quorvane HTML report setup"_s);
    m_console->window->showpanel(1);
    // The setup button stays disabled until the HTML report check box is set.
    QVERIFY(!control<QWidget>("sqlreportsetup")->isEnabled());
    click("sqlhtmlreportcheck");
    click("sqlreportsetup");
    QVERIFY(setup->isVisible());
    auto *templateditor = setup->findChild<QPlainTextEdit *>(u"templateditor"_s);
    auto *insert = setup->findChild<QAbstractButton *>(u"sqlinsertbutton"_s);
    auto *save = setup->findChild<QAbstractButton *>(u"ToolbarButton971"_s);
    // Saving before a template file is chosen is refused with a message.
    save->click();
    QCOMPARE(shownTexts(), QStringList{u"Select a template file"_s});
    templateditor->setPlainText(u"<h1>Report</h1>"_s);
    // Query 2 is inserted after the editor's text, so the report below begins with that text, then
    // a <br> and CRLF, then the query.
    setup->findChild<QComboBox *>(u"querybox"_s)->setCurrentIndex(2);
    insert->click();
    FileDialog::setNextFileName(m_console->path(u"template.html"_s));
    // Button1 picks the template file and logdirbutton the report file, each answered by the
    // queued file name.
    setup->findChild<QAbstractButton *>(u"Button1"_s)->click();
    FileDialog::setNextFileName(m_console->path(u"report.html"_s));
    setup->findChild<QAbstractButton *>(u"logdirbutton"_s)->click();
    save->click();
    QCOMPARE(shownTexts().last(), u"Template file saved"_s);

    // Apply takes the window's fields; the report is made on demand.
    TConsoleSettings settings;
    // The session reads the two paths back from the setup window.
    m_console->session->collectSettings(settings);
    QCOMPARE(settings.SQLReportTemplate, m_console->path(u"template.html"_s));
    QCOMPARE(settings.SQLReportHTML, m_console->path(u"report.html"_s));
    settings.DBServer = u"127.0.0.1"_s;
    // Port 1 on the local host, where no database is expected to listen, makes every query fail.
    settings.DBPort = u"1"_s;
    settings.DBName = settings.DBUser = u"snort"_s;
    QString error;
    const bool written = generatereport(settings, u"reporttest"_s, &error);
    // The named connection is closed before the check, so it is released even when the check fails
    // and the test returns.
    closeQueryConnection(u"reporttest"_s);
    QVERIFY2(written, qPrintable(error));
    QFile report(m_console->path(u"report.html"_s));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QByteArray text = report.readAll();
    // A failing query still yields a report: the template text, then the failed query and a
    // database-down note.
    QVERIFY(text.startsWith(
        "<h1>Report</h1><br>\r\nQuery failed: SELECT timestamp, hostname,sig_name"));
    QVERIFY(text.contains("Database is down (Time: "));
}

QTEST_MAIN(TestAlertMailInConsole)
#include "tst_alertmailinconsole.moc"
