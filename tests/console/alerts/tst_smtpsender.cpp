/*
 * Tests sendsmtp, which delivers a TSmtpMessage with the given security and timeouts and returns a
 * TSmtpResult holding an outcome, reply code and error. Each protocol line goes to a log callback,
 * prefixed "< " for replies and "> " for commands. A TSmtpAbort can end the session from another
 * thread. LocalSmtpServer listens on loopback and records commands and delivered messages, and its
 * Behaviour can refuse the sender, drop the connection or stall during DATA.
 */
#include "console/alerts/smtpsender.h"
#include "support/localsmtpserver.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace qv;
using namespace Qt::StringLiterals;

class TestSmtpSender : public QObject
{
    Q_OBJECT

private slots:
    void plainMailArrives();
    void attachmentsArriveDecoded();
    void refusedSender();
    void droppedConnection();
    void unresolvableName();
    void nothingListening();
    void stallEndsAtTheTimeout();
    void lineBreakNeverReachesTheServer_data();
    void lineBreakNeverReachesTheServer();
    void passwordNeverLogged();
    void abortEndsTheSession();

private:
    TSmtpMessage message(const QString &server) const;
    TSmtpResult send(const TSmtpMessage &m, QStringList *log = nullptr,
                     const TSmtpSecurity &security = {}, int stallSeconds = 10);
};

TSmtpMessage TestSmtpSender::message(const QString &server) const
{
    TSmtpMessage m;
    m.server = server;
    m.sender = u"ids@example.org"_s;
    // The leading space is trimmed from the envelope address but kept in the To header. The line
    // starting with a dot must arrive with that dot intact.
    m.recipients = {u"a@example.org"_s, u" b@example.org"_s};
    m.subject = u"|> Quorvane AlertMail <| - Alert notification"_s;
    m.bodylines = {u"<html>"_s, u".leading dot"_s, u"Grüße"_s, u"</html>"_s};
    m.html = true;
    return m;
}

TSmtpResult TestSmtpSender::send(const TSmtpMessage &m, QStringList *log,
                                 const TSmtpSecurity &security, int stallSeconds)
{
    TSmtpAbort abort;
    // The second value is the stall limit: 10 s unless a test passes less.
    TSmtpTimeouts timeouts{5, stallSeconds};
    return sendsmtp(
        m, security, timeouts,
        [log](const QString &line) {
            if (log)
                log->append(line);
        },
        abort);
}

void TestSmtpSender::plainMailArrives()
{
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QStringList log;
    const TSmtpResult result = send(message(server.address()), &log);
    QVERIFY2(result.outcome == TSmtpResult::Outcome::sent, qPrintable(result.error));
    const QList<LocalSmtpServer::Message> arrived = server.messages();
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(arrived.at(0).from, u"<ids@example.org>"_s);
    QCOMPARE(arrived.at(0).recipients, (QStringList{u"<a@example.org>"_s, u"<b@example.org>"_s}));
    const QString data = QString::fromUtf8(arrived.at(0).data);
    const QStringList headers = data.section(u"\r\n\r\n"_s, 0, 0).split(u"\r\n"_s);
    // Exactly eight header lines, in this order, before the blank line. Date varies, so only its
    // prefix is checked.
    QCOMPARE(headers.size(), 8);
    QCOMPARE(headers.at(0), u"From: ids@example.org"_s);
    QCOMPARE(headers.at(1), u"To: a@example.org,  b@example.org"_s);
    QCOMPARE(headers.at(2), u"Subject: |> Quorvane AlertMail <| - Alert notification"_s);
    QCOMPARE(headers.at(3), u"Sender: ids@example.org"_s);
    QCOMPARE(headers.at(4), u"Mime-Version: 1.0"_s);
    QCOMPARE(headers.at(5), u"Content-Type: text/html; charset=\"utf-8\""_s);
    QVERIFY(headers.at(6).startsWith(u"Date: "_s));
    QCOMPARE(headers.at(7), u"X-Mailer: Quorvane AlertMail"_s);
    // Body lines are joined with CRLF, end with CRLF and keep their UTF-8 text.
    QCOMPARE(data.section(u"\r\n\r\n"_s, 1), u"<html>\r\n.leading dot\r\nGrüße\r\n</html>\r\n"_s);

    // The log begins with the server greeting and ends with the reply to QUIT.
    QVERIFY(log.first().startsWith(u"< 220 "_s));
    QVERIFY(log.contains(u"> MAIL FROM:<ids@example.org>"_s));
    QVERIFY(log.contains(u"> RCPT TO:<b@example.org>"_s));
    QVERIFY(log.contains(u"< 250 OK queued"_s));
    QCOMPARE(log.last(), u"< 221 Bye"_s);
    QVERIFY(server.commands().first().startsWith(u"EHLO "_s));
}

void TestSmtpSender::attachmentsArriveDecoded()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"alert.ids"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray bytes;
    // 5000 bytes cycling through all 256 byte values, so the base64 attachment must carry every
    // value unchanged.
    for (int i = 0; i < 5000; ++i)
        bytes += char(i % 256);
    file.write(bytes);
    file.close();
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    TSmtpMessage m = message(server.address());
    m.attachments = {{file.fileName(), u"alert.ids"_s}};
    const TSmtpResult result = send(m);
    QVERIFY2(result.outcome == TSmtpResult::Outcome::sent, qPrintable(result.error));
    const QByteArray data = server.messages().value(0).data;
    const QRegularExpressionMatch boundary =
        QRegularExpression(u"Content-Type: multipart/mixed; boundary=(\\S+)"_s)
            .match(QString::fromUtf8(data));
    QVERIFY2(boundary.hasMatch(), data.left(2000).constData());
    QVERIFY(data.contains("\r\nX-Mailer: Quorvane AlertMail\r\n"));
    const QByteArray separator = "--" + boundary.captured(1).toUtf8();
    const qsizetype at = data.indexOf("filename=\"alert.ids\"");
    QVERIFY(at > 0);
    // The attachment body runs from the blank line after its filename header up to the next
    // boundary. fromBase64 passes over the CRLF line breaks inside it.
    const qsizetype start = data.indexOf("\r\n\r\n", at) + 4;
    const qsizetype end = data.indexOf(separator, start);
    const QByteArray encoded = data.mid(start, end - start);
    QCOMPARE(QByteArray::fromBase64(encoded), bytes);
    QVERIFY(data.contains("Content-Type: text/html; charset=\"utf-8\""));
    QVERIFY(data.contains("Gr\xc3\xbc\xc3\x9f"
                          "e"));
}

void TestSmtpSender::refusedSender()
{
    LocalSmtpServer server(LocalSmtpServer::Behaviour::refusesender);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QStringList log;
    const TSmtpResult result = send(message(server.address()), &log);
    // A 550 reply to the sender gives outcome refused with that reply code, and no message is
    // stored.
    QVERIFY(result.outcome == TSmtpResult::Outcome::refused);
    QCOMPARE(result.replycode, 550);
    QVERIFY(server.messages().isEmpty());
    QVERIFY(log.contains(u"< 550 5.7.1 Sender refused"_s));
}

void TestSmtpSender::droppedConnection()
{
    LocalSmtpServer server(LocalSmtpServer::Behaviour::dropindata);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    const TSmtpResult result = send(message(server.address()));
    // A connection dropped during DATA ends as failed with a non-empty error.
    QVERIFY(result.outcome == TSmtpResult::Outcome::failed);
    QVERIFY(!result.error.isEmpty());
}

void TestSmtpSender::unresolvableName()
{
    // A DNS label may hold at most 63 characters, so this 64-character one can never resolve. The
    // result is connectfailed.
    const TSmtpResult result = send(message(QString(64, u'a') + u".example"_s));
    QVERIFY(result.outcome == TSmtpResult::Outcome::connectfailed);
}

void TestSmtpSender::nothingListening()
{
    // The server is destroyed at the end of the block, so its port no longer accepts connections.
    int port = 0;
    {
        LocalSmtpServer server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        port = server.port();
    }
    const TSmtpResult result = send(message(u"127.0.0.1:%1"_s.arg(port)));
    QVERIFY(result.outcome == TSmtpResult::Outcome::connectfailed);
}

void TestSmtpSender::stallEndsAtTheTimeout()
{
    LocalSmtpServer server(LocalSmtpServer::Behaviour::stallindata);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QElapsedTimer clock;
    clock.start();
    // The stall limit is 2 s. Ending well before the default 10 s shows that the passed limit
    // applied.
    const TSmtpResult result = send(message(server.address()), nullptr, {}, 2);
    QVERIFY(result.outcome == TSmtpResult::Outcome::failed);
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
}

void TestSmtpSender::lineBreakNeverReachesTheServer_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("recipient");
    // A CR or LF inside an address must stop the send before any command is sent, not even EHLO.
    QTest::newRow("sender") << u"ids@example.org\r\nRCPT TO:<x@example.org>"_s
                            << u"a@example.org"_s;
    QTest::newRow("recipient") << u"ids@example.org"_s << u"a@example.org\nDATA"_s;
}

void TestSmtpSender::lineBreakNeverReachesTheServer()
{
    QFETCH(QString, sender);
    QFETCH(QString, recipient);
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    TSmtpMessage m = message(server.address());
    m.sender = sender;
    m.recipients = {recipient};
    const TSmtpResult result = send(m);
    QVERIFY(result.outcome == TSmtpResult::Outcome::failed);
    QVERIFY(server.commands().isEmpty());
}

void TestSmtpSender::passwordNeverLogged()
{
    LocalSmtpServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    QStringList log;
    TSmtpSecurity security;
    security.user = u"ids"_s;
    security.password = u"Tr0ub4dor"_s;
    const TSmtpResult result = send(message(server.address()), &log, security);
    QVERIFY2(result.outcome == TSmtpResult::Outcome::sent, qPrintable(result.error));
    // The server did receive the credentials, but the log shows only the AUTH PLAIN command.
    // Neither the password nor the base64 PLAIN string built from it appears there.
    QCOMPARE(server.messages().value(0).authentication, u" ids Tr0ub4dor"_s);
    const QString text = log.join(u'\n');
    const QString encoded = QString::fromLatin1(QByteArray("\0ids\0Tr0ub4dor", 14).toBase64());
    QVERIFY(!text.contains(u"Tr0ub4dor"_s));
    QVERIFY2(!text.contains(encoded), qPrintable(text));
    QVERIFY(text.contains(u"> AUTH PLAIN"_s));
}

void TestSmtpSender::abortEndsTheSession()
{
    LocalSmtpServer server(LocalSmtpServer::Behaviour::stallindata);
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    TSmtpAbort abort;
    TSmtpResult result;
    QElapsedTimer clock;
    clock.start();
    // Runs with a 60 s stall limit on its own thread. The main thread requests the abort after 500
    // ms, and result is read only after join.
    std::thread sender([&] {
        result = sendsmtp(
            message(server.address()), {}, {5, 60}, [](const QString &) {}, abort);
    });
    QTest::qWait(500);
    abort.request();
    sender.join();
    QVERIFY(result.outcome == TSmtpResult::Outcome::aborted);
    // Finishing within 5 s, far short of the 60 s limit, shows that the abort ended the stalled
    // session.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(TestSmtpSender)
#include "tst_smtpsender.moc"
