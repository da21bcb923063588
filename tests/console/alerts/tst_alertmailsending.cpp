/*
 * Drives AlertMail through its hooks against a LocalSmtpServer on the loopback, checking what
 * reaches the server and what lands in the log, activity and message lists. init resets the
 * settings and those lists before every slot. makeMail builds a fresh AlertMail for one server
 * address and points each hook at this object's members. cleanup stops any mail thread and
 * destroys the AlertMail. A mail starts either on the timer path, with markmailpending followed by
 * mailtimersend, or through the test command logemailchecksend, and most slots wait for
 * mailthreadended before looking at the results.
 */
#include "console/alerts/alertmail.h"
#include "support/localcertificate.h"
#include "support/localsmtpserver.h"
#include "support/sanitizedbuild.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

// AlertMail's worker thread and commands, sending through a local SMTP server.
class TestAlertMailSending : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void alertsOfOneIntervalGoOutOnce();
    void sessionLogLines();
    void refusedSenderEndsTheMail();
    void loggingOffLeavesOnlyTheError();
    void unresolvableServer();
    void tlsSessionFromTheSettings_data();
    void tlsSessionFromTheSettings();
    void attachmentsAreCopiedAndRemoved();
    void largeAttachmentTravelsWhole();
    void testCommandRefusals_data();
    void testCommandRefusals();
    void testMailRunsUntilTheSessionEnds();
    void cancelAbortsAStalledSession();
    void consoleEndsWhileAMailIsUnderWay();

private:
    void makeMail(const QString &server);
    bool waitForEnd(int ms = 20000);

    // Holds the mail folder, plus the certificates and attachment files that some slots write.
    QTemporaryDir m_dir;
    // The mail folder with a trailing slash, given to AlertMail's constructor.
    QString m_folder;
    // The settings hook returns a reference to this member, so changes made after makeMail are
    // still seen by the AlertMail.
    TConsoleSettings m_settings;
    // Recreated by makeMail in each slot and released in cleanup. Its hooks capture this, so it
    // must not outlive the test object.
    std::unique_ptr<AlertMail> m_mail;
    // Every line passed to the addsmtplog hook, in order.
    QStringList m_log;
    // Texts passed to the information hook.
    QStringList m_messages;
    // One "event: details" string for each addactivity call.
    QStringList m_activity;
    // Number of savesmtplog calls.
    int m_saves = 0;
    // Value returned by the snortrunning hook.
    bool m_snortrunning = false;
    // Number of shownotapplied calls.
    int m_notapplied = 0;
};

void TestAlertMailSending::init()
{
    m_folder = m_dir.path() + u"/"_s;
    m_settings = TConsoleSettings();
    // By default the configuration counts as applied, AlertMail is on, and SMTP and activity
    // logging are on, so a mail can start. testCommandRefusals turns these off row by row.
    m_settings.configapplied = true;
    m_settings.AlertMail = true;
    m_settings.SMTPlogging = true;
    m_settings.Sender = u"ids@example.org"_s;
    // Recipients are separated by semicolons; alertsOfOneIntervalGoOutOnce expects the server to
    // see each one as its own recipient.
    m_settings.Recipients = u"a@example.org;b@example.org"_s;
    m_settings.ActivityLog = true;
    m_settings.ActLogAlertMail = true;
    m_log.clear();
    m_messages.clear();
    m_activity.clear();
    m_saves = 0;
    m_snortrunning = false;
    m_notapplied = 0;
}

void TestAlertMailSending::cleanup()
{
    // Gives a thread that is still sending up to 10 s to stop, so no thread outlives the AlertMail
    // destroyed next.
    if (m_mail)
        m_mail->terminatemailthread(10000);
    m_mail.reset();
}

// Every call replaces the AlertMail, so anything set on the old one's job template is lost. Slots
// that change the template do it after calling this.
void TestAlertMailSending::makeMail(const QString &server)
{
    m_settings.SMTPserver = server;
    m_mail = std::make_unique<AlertMail>(m_folder);
    AlertMail::Hooks &hooks = m_mail->hooks();
    hooks.settings = [this]() -> const TConsoleSettings & { return m_settings; };
    hooks.addsmtplog = [this](const QString &text) { m_log.append(text); };
    hooks.savesmtplog = [this] { ++m_saves; };
    hooks.addactivity = [this](const QString &event, const QString &details) {
        m_activity.append(event + u": "_s + details);
    };
    hooks.snortrunning = [this] { return m_snortrunning; };
    hooks.shownotapplied = [this] { ++m_notapplied; };
    hooks.information = [this](const QString &text) { m_messages.append(text); };
    // The two stall slots raise the second value to 60. Their quick end within 5 s must then come
    // from cancelling or terminating, not from this value.
    m_mail->jobtemplate().timeouts = {5, 3};
}

// Returns true once mailthreadended is seen, waiting up to ms milliseconds. The default of 20 s
// covers one ordinary session.
bool TestAlertMailSending::waitForEnd(int ms)
{
    QSignalSpy ended(m_mail.get(), &AlertMail::mailthreadended);
    return ended.count() > 0 || ended.wait(ms);
}

void TestAlertMailSending::alertsOfOneIntervalGoOutOnce()
{
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    makeMail(server.address());
    // With nothing pending, a timer tick starts no thread.
    m_mail->mailtimersend();
    QVERIFY(!m_mail->mailthread());
    // Ten alerts in one interval only set the pending flag. The next tick starts a single thread
    // and clears the flag.
    for (int i = 0; i < 10; ++i)
        m_mail->markmailpending();
    m_mail->mailtimersend();
    QVERIFY(m_mail->mailthread());
    QVERIFY(!m_mail->mailpending());
    // An alert while the mail is under way leads to no mail of its own.
    m_mail->markmailpending();
    // A tick while the thread runs starts nothing more.
    m_mail->mailtimersend();
    QVERIFY(waitForEnd());
    QVERIFY(!m_mail->mailthread());
    QVERIFY(!m_mail->mailpending());
    // After the end, a further tick finds nothing pending, so still only one message reaches the
    // server.
    m_mail->mailtimersend();
    QVERIFY(!m_mail->mailthread());
    QCOMPARE(server.messages().size(), 1);
    // The two semicolon-separated recipients reach the server as two separate addresses in angle
    // brackets.
    QCOMPARE(server.messages().at(0).recipients,
             (QStringList{u"<a@example.org>"_s, u"<b@example.org>"_s}));
    // The activity hook got one entry for the one mail, with the recipients joined by a comma and
    // a blank.
    QCOMPARE(m_activity, QStringList{u"AlertMail: Sending mail to a@example.org, b@example.org"_s});
}

void TestAlertMailSending::sessionLogLines()
{
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    makeMail(server.address());
    m_mail->markmailpending();
    m_mail->mailtimersend();
    QVERIFY(waitForEnd());
    // The session log opens with the start and init lines, followed by the server's 220 greeting.
    QCOMPARE(m_log.first(), u"AlertMail starts"_s);
    QCOMPARE(m_log.at(1), u"-- AlertMail initialized --"_s);
    QVERIFY(m_log.at(2).startsWith(u"< 220"_s));
    QVERIFY(m_log.contains(u"> DATA"_s));
    QCOMPARE(m_log.last(), u"-- AlertMail session finished --"_s);
    // The log is saved exactly once, at the end of the session.
    QCOMPARE(m_saves, 1);
}

void TestAlertMailSending::refusedSenderEndsTheMail()
{
    // This server refuses the sender, and the session stops after the refusal.
    LocalSmtpServer server(LocalSmtpServer::Behaviour::refusesender);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    makeMail(server.address());
    m_mail->markmailpending();
    m_mail->mailtimersend();
    QVERIFY(waitForEnd());
    // The last two log lines are the server's code and the closing failure line.
    QCOMPARE(m_log.mid(m_log.size() - 2),
             (QStringList{u"AlertMail error: 550"_s, u"Error: Mail could not be sent!"_s}));
    // A failed mail still clears the pending flag, so the next tick does not send it again.
    QVERIFY(!m_mail->mailpending());
    QVERIFY(server.messages().isEmpty());
}

void TestAlertMailSending::loggingOffLeavesOnlyTheError()
{
    LocalSmtpServer server(LocalSmtpServer::Behaviour::refusesender);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // With SMTP logging off, no session lines are logged and nothing is saved, but the error line
    // is still logged.
    m_settings.SMTPlogging = false;
    makeMail(server.address());
    m_mail->markmailpending();
    m_mail->mailtimersend();
    QVERIFY(waitForEnd());
    QCOMPARE(m_log, QStringList{u"AlertMail error: 550"_s});
    QCOMPARE(m_saves, 0);
}

void TestAlertMailSending::unresolvableServer()
{
    // A host name of 64 letters under the reserved .example domain does not resolve, so the
    // connection fails.
    makeMail(QString(64, u'a') + u".example"_s);
    m_mail->markmailpending();
    m_mail->mailtimersend();
    QVERIFY(waitForEnd());
    QCOMPARE(m_log.mid(m_log.size() - 2),
             (QStringList{u"Error: Connection failed"_s, u"Error: Mail could not be sent!"_s}));
}

void TestAlertMailSending::tlsSessionFromTheSettings_data()
{
    // 1 selects STARTTLS and 2 implicit TLS, matching the Tls mode the server is given below.
    QTest::addColumn<int>("security"); // SMTPSecurity
    QTest::addColumn<bool>("trusted");
    QTest::newRow("STARTTLS") << 1 << true;
    QTest::newRow("implicit TLS") << 2 << true;
    QTest::newRow("STARTTLS, untrusted server") << 1 << false;
    QTest::newRow("implicit TLS, untrusted server") << 2 << false;
}

void TestAlertMailSending::tlsSessionFromTheSettings()
{
    QFETCH(int, security);
    QFETCH(bool, trusted);
    // Two certificates both name 127.0.0.1. The server always presents local, while the mail's
    // cafile trusts either local or the unrelated stranger.
    LocalCertificate local;
    LocalCertificate stranger;
    QString error;
    QVERIFY2(local.make(m_dir.path(), u"local"_s, {u"IP:127.0.0.1"_s}, &error), qPrintable(error));
    QVERIFY2(stranger.make(m_dir.path(), u"stranger"_s, {u"IP:127.0.0.1"_s}, &error),
             qPrintable(error));
    LocalSmtpServer server;
    const auto tls =
        security == 1 ? LocalSmtpServer::Tls::starttls : LocalSmtpServer::Tls::implicit;
    QVERIFY2(server.usetls(tls, local.certificatefile, local.keyfile, &error), qPrintable(error));
    QVERIFY2(server.start(&error), qPrintable(error));
    m_settings.SMTPSecurity = security;
    m_settings.SMTPUser = u"ids"_s;
    // The password must show up in the server's record of the login but never in the session log.
    m_settings.SMTPPass = u"s3cret-Pa55"_s;
    makeMail(server.address());
    // Set after makeMail, because makeMail creates a new AlertMail with a fresh job template.
    m_mail->jobtemplate().cafile = trusted ? local.certificatefile : stranger.certificatefile;
    m_mail->markmailpending();
    m_mail->mailtimersend();
    QVERIFY(waitForEnd());
    QVERIFY(!m_mail->mailpending());
    QVERIFY(!m_log.join(u'\n').contains(u"s3cret-Pa55"_s));
    if (trusted) {
        QCOMPARE(m_log.last(), u"-- AlertMail session finished --"_s);
        QCOMPARE(server.messages().size(), 1);
        QVERIFY(server.messages().at(0).encrypted);
        QCOMPARE(server.messages().at(0).authentication, u" ids s3cret-Pa55"_s);
    } else {
        // Rejecting the certificate ends the session with an error that names the certificate, and
        // no message is handed over.
        QCOMPARE(m_log.last(), u"Error: Mail could not be sent!"_s);
        const QString failure = m_log.at(m_log.size() - 2);
        QVERIFY2(failure.startsWith(u"AlertMail error: "_s) && failure.contains(u"certificate"_s),
                 qPrintable(failure));
        QVERIFY(server.messages().isEmpty());
    }
}

void TestAlertMailSending::attachmentsAreCopiedAndRemoved()
{
    // A second folder holds a file with the same name as one in m_dir.
    QTemporaryDir other;
    // QVERIFY inside this lambda returns only from the lambda, so a failed open is reported but
    // the slot goes on.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(m_dir.filePath(u"alert.ids"_s), "first");
    write(other.filePath(u"alert.ids"_s), "second");
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    // The list holds two files both named alert.ids, a file that does not exist and a folder. Only
    // the two real files should travel.
    m_settings.attachments = {m_dir.filePath(u"alert.ids"_s), other.filePath(u"alert.ids"_s),
                              other.filePath(u"vanished.ids"_s), other.path()};
    makeMail(server.address());
    m_mail->markmailpending();
    m_mail->mailtimersend();
    QVERIFY(waitForEnd());
    const QByteArray data = server.messages().value(0).data;
    // Both same-named files are attached, each under its own name, with their contents
    // Base64-encoded.
    QCOMPARE(data.count("filename=\"alert.ids\""), 2);
    QVERIFY(data.contains(QByteArray("first").toBase64()));
    QVERIFY(data.contains(QByteArray("second").toBase64()));
    QVERIFY(!data.contains("vanished"));
    // A missing file is dropped without any note in the mail.
    QVERIFY(!data.contains("Attachment file did not exist"));
    // No *.cpy copy stays in the mail folder once the mail is sent.
    QCOMPARE(QDir(m_folder).entryList({u"*.cpy"_s}), QStringList());
}

void TestAlertMailSending::largeAttachmentTravelsWhole()
{
    // The size is 200 MiB, or 20 MiB in an AddressSanitizer build. For example, 200 << 20 =
    // 209,715,200 bytes.
    constexpr qint64 size = (test::addressSanitized ? 20LL : 200LL) << 20;
    QFile big(m_dir.filePath(u"big.log"_s));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // resize gives the file its full size filled with zero bytes, with no loop writing them.
    QVERIFY(big.resize(size));
    big.close();
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    m_settings.attachments = {big.fileName()};
    makeMail(server.address());
    m_mail->markmailpending();
    m_mail->mailtimersend();
    // 270 MB through Base64 and the loopback: a busy machine needs a minute.
    QVERIFY(waitForEnd(120000));
    QCOMPARE(server.messages().size(), 1);
    // Worked bound: 209,715,200 / 3 * 4 = 279,620,264 characters before line breaks. Anything
    // shorter means the file was cut.
    const QByteArray data = server.messages().at(0).data;
    QVERIFY(data.contains("filename=\"big.log\""));
    // Base64 makes four characters of every three bytes, plus a line break every 76.
    QVERIFY2(data.size() > size / 3 * 4, qPrintable(QString::number(data.size())));
    // The log holds the session's commands and replies, not the message's lines.
    QVERIFY2(m_log.size() < 100, qPrintable(QString::number(m_log.size())));
    QCOMPARE(m_log.last(), u"-- AlertMail session finished --"_s);
    // The temporary copy of the large file is removed after sending as well.
    QCOMPARE(QDir(m_folder).entryList({u"*.cpy"_s}), QStringList());
}

void TestAlertMailSending::testCommandRefusals_data()
{
    // Each row sets whether the configuration is applied, whether Snort runs and whether AlertMail
    // is on, plus the one expected message, empty when none is expected.
    QTest::addColumn<bool>("applied");
    QTest::addColumn<bool>("snort");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("message");
    // When the configuration is not applied, only the shownotapplied hook fires and no information
    // message is shown.
    QTest::newRow("not applied") << false << false << true << QString();
    QTest::newRow("snort running")
        << true << true << true << u"Snort is running, stop it before testing AlertMail"_s;
    QTest::newRow("off") << true << false << false << u"AlertMail must be activated first!"_s;
}

void TestAlertMailSending::testCommandRefusals()
{
    QFETCH(bool, applied);
    QFETCH(bool, snort);
    QFETCH(bool, on);
    QFETCH(QString, message);
    m_settings.configapplied = applied;
    m_settings.AlertMail = on;
    m_snortrunning = snort;
    // This address is never contacted, because every row is refused before a thread starts.
    makeMail(u"127.0.0.1:1"_s);
    m_mail->logemailchecksend();
    QVERIFY(!m_mail->mailthread());
    QCOMPARE(m_notapplied, applied ? 0 : 1);
    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
}

void TestAlertMailSending::testMailRunsUntilTheSessionEnds()
{
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    makeMail(server.address());
    m_mail->logemailchecksend();
    // The test command starts sending at once, with no pending flag and no timer tick.
    QVERIFY(m_mail->testmailrunning());
    QCOMPARE(m_messages, QStringList{u"AlertMail started! Check your mailbox or your error log"_s});
    QVERIFY(m_log.first().endsWith(u": Alert Mail test started"_s));
    // A second test command while the first is still running is refused with a wait message.
    m_mail->logemailchecksend();
    QCOMPARE(m_messages.last(), u"Please wait: AlertMail is already sending a mail"_s);
    QVERIFY(waitForEnd());
    QVERIFY(!m_mail->testmailrunning());
    QCOMPARE(server.messages().size(), 1);
}

void TestAlertMailSending::cancelAbortsAStalledSession()
{
    // This server stops answering during DATA, so the session hangs until it is ended from
    // outside.
    LocalSmtpServer server(LocalSmtpServer::Behaviour::stallindata);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    makeMail(server.address());
    m_mail->jobtemplate().timeouts = {5, 60};
    m_mail->logemailchecksend();
    // Gives the thread time to connect and reach the stall before the cancel.
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    // The cancel clears the running and pending state at once, before the thread has ended.
    m_mail->logemailalertstopClick();
    QVERIFY(!m_mail->testmailrunning());
    QVERIFY(!m_mail->mailpending());
    QCOMPARE(m_messages.last(), u"Mail transfer was cancelled"_s);
    QVERIFY(m_log.contains(u"-- You cancelled AlertMail sending --"_s));
    QVERIFY(waitForEnd(10000));
    // From the cancel to the thread's end takes under 5 s, well below the 60 s timeout.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_log.last(), u"Error: Mail could not be sent!"_s);
}

void TestAlertMailSending::consoleEndsWhileAMailIsUnderWay()
{
    LocalSmtpServer server(LocalSmtpServer::Behaviour::stallindata);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    makeMail(server.address());
    m_mail->jobtemplate().timeouts = {5, 60};
    m_mail->markmailpending();
    m_mail->mailtimersend();
    QTest::qWait(300);
    QElapsedTimer clock;
    clock.start();
    // The thread must be gone within the 5 s given, despite the stalled server and the 60 s
    // timeout.
    m_mail->terminatemailthread(5000);
    QVERIFY(!m_mail->mailthread());
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // The AlertMail is destroyed before the server's record is read. The stalled DATA never
    // completes a message.
    m_mail.reset();
    QVERIFY(server.messages().isEmpty());
}

QTEST_GUILESS_MAIN(TestAlertMailSending)
#include "tst_alertmailsending.moc"
