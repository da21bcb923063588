/*
 * Sends mail with sendsmtp over TLS to a LocalSmtpServer that uses certificates generated into a
 * temporary directory at start-up. initTestCase makes three certificates once. Each test then
 * starts its own server, sets up TSmtpSecurity and sends through the shared send helper, which
 * collects the client's session lines. The checks look at both ends: the outcome and log the
 * client returns, and the messages, commands and credentials the server recorded. Delivery is
 * checked for STARTTLS and implicit TLS, with and without AUTH, and refusal is checked for an
 * untrusted issuer, a wrong host name and a server that offers no STARTTLS.
 */
#include "console/alerts/smtpsender.h"
#include "support/localcertificate.h"
#include "support/localsmtpserver.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qv;
using namespace Qt::StringLiterals;

using ServerTls = LocalSmtpServer::Tls;
using ClientTls = TSmtpSecurity::Tls;

// The sender's TLS against a local TLS server with certificates made for the test.
class TestSmtpTls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mailTravelsEncrypted_data();
    void mailTravelsEncrypted();
    void untrustedServerGetsNoMail_data();
    void untrustedServerGetsNoMail();
    void starttlsNotOfferedSendsNothingInTheClear();

private:
    // Builds the same large message for every test, addressed to server; its body is later
    // compared byte for byte with what arrives.
    TSmtpMessage message(const QString &server) const;
    // Sends m through sendsmtp and appends every session line the client reports to log, so the
    // caller can inspect the client's side of the session afterwards.
    TSmtpResult send(const TSmtpMessage &m, const TSmtpSecurity &security, QStringList *log);

    // Holds the certificate files; as a member it lasts for the whole run and is removed with the
    // test object.
    QTemporaryDir m_dir;
    LocalCertificate m_local;     // for 127.0.0.1 and localhost
    LocalCertificate m_stranger;  // the same names, another issuer
    LocalCertificate m_elsewhere; // for another host name only
};

// Certificates are made once because every test reuses them; all three share one directory and
// differ by base name, and a failed make stops the run with the reported error.
void TestSmtpTls::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(
        m_local.make(m_dir.path(), u"local"_s, {u"IP:127.0.0.1"_s, u"DNS:localhost"_s}, &error),
        qPrintable(error));
    QVERIFY2(m_stranger.make(m_dir.path(), u"stranger"_s, {u"IP:127.0.0.1"_s, u"DNS:localhost"_s},
                             &error),
             qPrintable(error));
    QVERIFY2(m_elsewhere.make(m_dir.path(), u"elsewhere"_s, {u"DNS:relay.example.org"_s}, &error),
             qPrintable(error));
}

TSmtpMessage TestSmtpTls::message(const QString &server) const
{
    TSmtpMessage m;
    m.server = server;
    m.sender = u"ids@example.org"_s;
    m.recipients = {u"a@example.org"_s, u"b@example.org"_s};
    m.subject = u"|> Quorvane AlertMail <| - Alert notification"_s;
    // Enough text for many TLS records, with lines that need dot-stuffing.
    for (int i = 0; i < 3000; ++i)
        m.bodylines.append(u".%1 Grüße "_s.arg(i) + QString(60, QLatin1Char('x')));
    // Worked size: a line such as ".0 Grüße " plus 60 x characters is about 70 characters, the
    // umlaut and sharp s taking two bytes each in UTF-8, so 3000 lines come to roughly 200 KB, far
    // more than one TLS record holds.
    return m;
}

TSmtpResult TestSmtpTls::send(const TSmtpMessage &m, const TSmtpSecurity &security,
                              QStringList *log)
{
    // A fresh abort object per call; nothing in this file sets it.
    TSmtpAbort abort;
    // The lambda writes through the captured pointer, so the caller's list must outlive the call.
    return sendsmtp(
        m, security, {5, 10}, [log](const QString &line) { log->append(line); }, abort);
}

void TestSmtpTls::mailTravelsEncrypted_data()
{
    // Server and client always use the same TLS mode in each row; an empty user means the server
    // must record no authentication.
    QTest::addColumn<ServerTls>("servertls");
    QTest::addColumn<ClientTls>("clienttls");
    QTest::addColumn<QString>("user");
    QTest::newRow("STARTTLS") << ServerTls::starttls << ClientTls::starttls << QString();
    QTest::newRow("implicit TLS") << ServerTls::implicit << ClientTls::implicit << QString();
    QTest::newRow("STARTTLS with AUTH") << ServerTls::starttls << ClientTls::starttls << u"ids"_s;
    QTest::newRow("implicit TLS with AUTH")
        << ServerTls::implicit << ClientTls::implicit << u"ids"_s;
}

void TestSmtpTls::mailTravelsEncrypted()
{
    QFETCH(ServerTls, servertls);
    QFETCH(ClientTls, clienttls);
    QFETCH(QString, user);
    // Each row gets its own server, so messages() and commands() hold only this row's session.
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.usetls(servertls, m_local.certificatefile, m_local.keyfile, &error),
             qPrintable(error));
    QVERIFY2(server.start(&error), qPrintable(error));
    TSmtpSecurity security;
    security.tls = clienttls;
    // The client trusts only the local certificate, which is the one the server presents and which
    // names 127.0.0.1.
    security.cafile = m_local.certificatefile;
    security.user = user;
    security.password = u"s3cret-Pa55"_s;
    const TSmtpMessage m = message(server.address());
    QStringList log;
    const TSmtpResult result = send(m, security, &log);
    // On failure the client's error text is printed.
    QVERIFY2(result.outcome == TSmtpResult::Outcome::sent, qPrintable(result.error));

    const QList<LocalSmtpServer::Message> arrived = server.messages();
    QCOMPARE(arrived.size(), 1);
    QVERIFY(arrived.at(0).encrypted);
    // The server records each recipient with angle brackets.
    QCOMPARE(arrived.at(0).recipients, (QStringList{u"<a@example.org>"_s, u"<b@example.org>"_s}));
    const QString data = QString::fromUtf8(arrived.at(0).data);
    // The header block, everything before the first blank line, must end with the X-Mailer line,
    // so that is the last header the client writes.
    QVERIFY(data.section(u"\r\n\r\n"_s, 0, 0).endsWith(u"\r\nX-Mailer: Quorvane AlertMail"_s));
    // Everything after the first blank line must equal the body lines joined with CRLF plus a
    // final CRLF, so the leading dot of every line must come through unchanged.
    QCOMPARE(data.section(u"\r\n\r\n"_s, 1), m.bodylines.join(u"\r\n"_s) + u"\r\n"_s);

    const QStringList commands = server.commands();
    if (servertls == ServerTls::starttls) {
        // Nothing but the greeting passes before the upgrade; the session starts again after it.
        QCOMPARE(commands.indexOf(u"STARTTLS"_s), 1);
        QVERIFY(commands.at(2).startsWith(u"EHLO "_s));
    } else {
        // Implicit TLS is encrypted from the first byte, so a STARTTLS command would mean the
        // client chose the wrong mode.
        QVERIFY(!commands.contains(u"STARTTLS"_s));
    }
    // In the client log, lines starting with > were sent and lines starting with < were received.
    QVERIFY(log.contains(u"> MAIL FROM:<ids@example.org>"_s));
    // The last line is the server's parting reply, so the client read the session to its end.
    QCOMPARE(log.last(), u"< 221 Bye"_s);

    if (user.isEmpty()) {
        QVERIFY(arrived.at(0).authentication.isEmpty());
    } else {
        QCOMPARE(arrived.at(0).authentication, u" ids s3cret-Pa55"_s);
        const QString text = log.join(u'\n');
        // The explicit length 16 is needed because the literal begins with a NUL byte; without it
        // the array would stop there and be empty. The NUL-separated user and password form the
        // PLAIN credential, and its Base64 text is the other form the password could take in the
        // log.
        const QString encoded =
            QString::fromLatin1(QByteArray("\0ids\0s3cret-Pa55", 16).toBase64());
        // The log may name the AUTH PLAIN command but must carry the password neither as text nor
        // in its Base64 form.
        QVERIFY2(!text.contains(u"s3cret-Pa55"_s), qPrintable(text));
        QVERIFY2(!text.contains(encoded), qPrintable(text));
        QVERIFY(text.contains(u"> AUTH PLAIN"_s));
    }
}

void TestSmtpTls::untrustedServerGetsNoMail_data()
{
    QTest::addColumn<ServerTls>("servertls");
    QTest::addColumn<ClientTls>("clienttls");
    QTest::addColumn<bool>("elsewhere"); // the server shows a certificate for another name
    QTest::newRow("STARTTLS, another issuer")
        << ServerTls::starttls << ClientTls::starttls << false;
    QTest::newRow("implicit TLS, another issuer")
        << ServerTls::implicit << ClientTls::implicit << false;
    QTest::newRow("STARTTLS, another name") << ServerTls::starttls << ClientTls::starttls << true;
    QTest::newRow("implicit TLS, another name")
        << ServerTls::implicit << ClientTls::implicit << true;
}

void TestSmtpTls::untrustedServerGetsNoMail()
{
    QFETCH(ServerTls, servertls);
    QFETCH(ClientTls, clienttls);
    QFETCH(bool, elsewhere);
    // With elsewhere set, the server presents the certificate for the other host name; otherwise
    // it presents the local one, whose issuer the client will not trust.
    const LocalCertificate &shown = elsewhere ? m_elsewhere : m_local;
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.usetls(servertls, shown.certificatefile, shown.keyfile, &error),
             qPrintable(error));
    QVERIFY2(server.start(&error), qPrintable(error));
    TSmtpSecurity security;
    security.tls = clienttls;
    // Another name is refused even when its certificate is trusted.
    security.cafile = elsewhere ? m_elsewhere.certificatefile : m_stranger.certificatefile;
    // Credentials are set so that the command check below also proves they were never sent.
    security.user = u"ids"_s;
    security.password = u"s3cret-Pa55"_s;
    QStringList log;
    const TSmtpResult result = send(message(server.address()), security, &log);
    QVERIFY(result.outcome == TSmtpResult::Outcome::failed);
    // Both kinds of refusal must be reported as certificate errors.
    QVERIFY2(result.error.contains(u"certificate"_s), qPrintable(result.error));
    QVERIFY(server.messages().isEmpty());
    // Only EHLO and STARTTLS may reach the server: no AUTH, MAIL or DATA, so neither the password
    // nor the message left the client. With implicit TLS the list may be empty, since the
    // handshake comes before any command.
    for (const QString &command : server.commands())
        QVERIFY2(command.startsWith(u"EHLO "_s) || command == u"STARTTLS"_s, qPrintable(command));
}

void TestSmtpTls::starttlsNotOfferedSendsNothingInTheClear()
{
    // No usetls call, so the server runs without TLS and, as this test relies on, offers no
    // STARTTLS.
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    TSmtpSecurity security;
    security.tls = ClientTls::starttls;
    security.cafile = m_local.certificatefile;
    security.user = u"ids"_s;
    security.password = u"s3cret-Pa55"_s;
    QStringList log;
    const TSmtpResult result = send(message(server.address()), security, &log);
    QVERIFY(result.outcome == TSmtpResult::Outcome::failed);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(server.messages().isEmpty());
    const QStringList commands = server.commands();
    // At least one command must arrive, which shows the client reached the server before giving
    // up.
    QVERIFY(!commands.isEmpty());
    // Only EHLO and QUIT are allowed: the client ends the session instead of going on in the
    // clear.
    for (const QString &command : commands)
        QVERIFY2(command.startsWith(u"EHLO "_s) || command == u"QUIT"_s, qPrintable(command));
}

QTEST_GUILESS_MAIN(TestSmtpTls)
#include "tst_smtptls.moc"
