#include "localsmtpserver.h"

#include <QFile>
#include <QSslKey>
#include <QSslSocket>
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One client's connection: the plain socket, or once TLS has started, a TLS socket on a
// duplicate of it (so that each side closes its own descriptor).
class Channel
{
public:
    explicit Channel(int client) : m_client(client) {}

    // Appends what arrived within 100 ms; false when the client went.
    bool receive(QByteArray &buffer)
    {
        if (m_tls) {
            // Already decrypted data is read at once; otherwise it waits up to 100 ms, and a
            // timeout ends the session only if the socket is no longer connected.
            if (m_tls->bytesAvailable() == 0 && !m_tls->waitForReadyRead(100))
                return m_tls->state() == QAbstractSocket::ConnectedState;
            buffer += m_tls->read(65536);
            return true;
        }
        pollfd fd{m_client, POLLIN, 0};
        // A poll timeout adds nothing and returns true, so the caller can check its stop flag and
        // try again.
        if (poll(&fd, 1, 100) <= 0)
            return true;
        char chunk[65536];
        const ssize_t got = recv(m_client, chunk, sizeof chunk, 0);
        if (got <= 0)
            return false;
        buffer.append(chunk, qsizetype(got));
        return true;
    }

    // MSG_NOSIGNAL keeps a write to a closed client from raising SIGPIPE.
    void reply(const QByteArray &text)
    {
        const QByteArray line = text + "\r\n";
        if (m_tls) {
            m_tls->write(line);
            m_tls->waitForBytesWritten(5000);
        } else {
            (void)send(m_client, line.constData(), size_t(line.size()), MSG_NOSIGNAL);
        }
    }

    // The server's side of the handshake; false when the client gave up on it.
    bool starttls(const QSslConfiguration &configuration)
    {
        m_tls = std::make_unique<QSslSocket>();
        // The TLS socket gets a duplicate descriptor, so destroying it leaves the original for
        // serve to close.
        const int duplicate = dup(m_client);
        if (duplicate < 0 || !m_tls->setSocketDescriptor(duplicate)) {
            if (duplicate >= 0)
                close(duplicate);
            return false;
        }
        m_tls->setSslConfiguration(configuration);
        m_tls->startServerEncryption();
        return m_tls->waitForEncrypted(5000);
    }

    bool encrypted() const { return m_tls && m_tls->isEncrypted(); }

private:
    int m_client;
    std::unique_ptr<QSslSocket> m_tls;
};

// Reads one line (without CR LF) from the client; false when the client went or the server
// stops.
bool readline(Channel &channel, QByteArray &buffer, QByteArray &line, const std::atomic_bool &stop)
{
    for (;;) {
        // A line already buffered is returned before reading more; buffer "NOOP\r\nQUIT\r\n"
        // yields NOOP and keeps "QUIT\r\n".
        const qsizetype end = buffer.indexOf("\r\n");
        if (end >= 0) {
            line = buffer.left(end);
            buffer.remove(0, end + 2);
            return true;
        }
        if (stop || !channel.receive(buffer))
            return false;
    }
}

} // namespace

LocalSmtpServer::LocalSmtpServer(Behaviour behaviour) : m_behaviour(behaviour) {}

LocalSmtpServer::~LocalSmtpServer()
{
    // Joins the thread before the members it uses are destroyed.
    stop();
}

bool LocalSmtpServer::usetls(Tls tls, const QString &certificatefile, const QString &keyfile,
                             QString *error)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatefile);
    QFile file(keyfile);
    // Read as an elliptic-curve key, as LocalCertificate makes; an unopenable file gives an empty
    // array and so a null key.
    const QSslKey key(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), QSsl::Ec);
    if (certificates.isEmpty() || key.isNull()) {
        *error = QStringLiteral("cannot load %1 or %2").arg(certificatefile, keyfile);
        return false;
    }
    m_tls = tls;
    m_tlsconfiguration = QSslConfiguration::defaultConfiguration();
    m_tlsconfiguration.setLocalCertificate(certificates.first());
    m_tlsconfiguration.setPrivateKey(key);
    m_tlsconfiguration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return true;
}

bool LocalSmtpServer::start(QString *error)
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays 0 from the zeroed address, so the kernel picks a free one, which getsockname
    // reads back into m_port.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        listen(m_listener, 8) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1");
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_thread.reset(QThread::create([this] { serve(); }));
    m_thread->start();
    return true;
}

void LocalSmtpServer::stop()
{
    // serve and readline check the flag between 100 ms waits, so the join ends soon after the
    // current wait.
    m_stop = true;
    if (m_thread)
        m_thread->wait();
    m_thread.reset();
    if (m_listener >= 0)
        close(m_listener);
    m_listener = -1;
}

QString LocalSmtpServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QList<LocalSmtpServer::Message> LocalSmtpServer::messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

QStringList LocalSmtpServer::commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void LocalSmtpServer::serve()
{
    while (!m_stop) {
        pollfd fd{m_listener, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0)
            continue;
        const int client = accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        // Sessions run one after another on this thread, so a second client waits in the backlog.
        session(client);
        close(client);
    }
}

void LocalSmtpServer::session(int client)
{
    Channel channel(client);
    // With implicit TLS the handshake comes before the greeting, and a failed handshake ends the
    // session with no reply.
    if (m_tls == Tls::implicit && !channel.starttls(m_tlsconfiguration))
        return;
    channel.reply("220 localhost test SMTP service ready");
    QByteArray buffer;
    QByteArray line;
    Message message;
    while (readline(channel, buffer, line, m_stop)) {
        {
            std::lock_guard lock(m_mutex);
            m_commands.append(QString::fromUtf8(line));
        }
        // Verbs match on their first four characters, in any case.
        const QByteArray verb = line.left(4).toUpper();
        if (verb == "EHLO") {
            channel.reply("250-localhost");
            if (m_tls == Tls::starttls && !channel.encrypted())
                channel.reply("250-STARTTLS");
            channel.reply("250-AUTH PLAIN");
            channel.reply("250 8BITMIME");
        } else if (verb == "HELO") {
            channel.reply("250 localhost");
        } else if (verb == "AUTH") {
            // mid(11) skips "AUTH PLAIN "; when nothing follows, the client gets 334 and its next
            // line is the response.
            QByteArray response = line.mid(11).trimmed();
            if (response.isEmpty()) {
                channel.reply("334 ");
                if (!readline(channel, buffer, response, m_stop))
                    return;
            }
            // NUL separators become spaces, so "\0user\0pw" is stored as " user pw".
            message.authentication =
                QString::fromUtf8(QByteArray::fromBase64(response).replace('\0', ' '));
            channel.reply("235 2.7.0 Authentication successful");
        } else if (line.toUpper() == "STARTTLS" && m_tls == Tls::starttls && !channel.encrypted()) {
            channel.reply("220 2.0.0 Ready to start TLS");
            // What the client said before the upgrade counts for nothing after it.
            buffer.clear();
            message = Message();
            if (!channel.starttls(m_tlsconfiguration))
                return;
        } else if (verb == "MAIL") {
            if (m_behaviour == Behaviour::refusesender) {
                channel.reply("550 5.7.1 Sender refused");
                continue;
            }
            // mid(10) skips "MAIL FROM:", so "MAIL FROM:<a@b>" stores "<a@b>"; mid(8) below skips
            // "RCPT TO:" the same way.
            message.from = QString::fromUtf8(line.mid(10));
            channel.reply("250 OK");
        } else if (verb == "RCPT") {
            message.recipients.append(QString::fromUtf8(line.mid(8)));
            channel.reply("250 OK");
        } else if (verb == "DATA") {
            channel.reply("354 End data with <CR><LF>.<CR><LF>");
            // Returning after 354 makes serve close the connection while the client sends data.
            if (m_behaviour == Behaviour::dropindata)
                return;
            QByteArray data;
            QByteArray dataline;
            // A line holding only a dot ends the data, and other lines lose one leading dot, so
            // "..x" is stored as ".x".
            while (readline(channel, buffer, dataline, m_stop) && dataline != ".")
                data += (dataline.startsWith('.') ? dataline.mid(1) : dataline) + "\r\n";
            if (m_behaviour == Behaviour::stallindata) {
                // Reads on without ever answering until the client goes or the server stops, and
                // stores nothing.
                while (readline(channel, buffer, dataline, m_stop)) {
                }
                return;
            }
            message.data = data;
            message.encrypted = channel.encrypted();
            {
                std::lock_guard lock(m_mutex);
                m_messages.append(message);
            }
            // A fresh message, so a later transaction on this connection inherits no sender,
            // recipients or authentication.
            message = Message();
            channel.reply("250 OK queued");
        } else if (verb == "QUIT") {
            channel.reply("221 Bye");
            return;
        } else if (verb == "RSET" || verb == "NOOP") {
            channel.reply("250 OK");
        } else {
            channel.reply("502 Command not implemented");
        }
    }
}
