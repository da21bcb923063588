#include "localsmtpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Reads one line (without CR LF) from the client; false when the client went or the server
// stops.
bool readline(int client, QByteArray &buffer, QByteArray &line, const std::atomic_bool &stop)
{
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n");
        if (end >= 0) {
            line = buffer.left(end);
            buffer.remove(0, end + 2);
            return true;
        }
        pollfd fd{client, POLLIN, 0};
        const int ready = poll(&fd, 1, 100);
        if (stop)
            return false;
        if (ready <= 0)
            continue;
        char chunk[65536];
        const ssize_t got = recv(client, chunk, sizeof chunk, 0);
        if (got <= 0)
            return false;
        buffer.append(chunk, qsizetype(got));
    }
}

void reply(int client, const QByteArray &text)
{
    const QByteArray line = text + "\r\n";
    (void)send(client, line.constData(), size_t(line.size()), MSG_NOSIGNAL);
}

} // namespace

LocalSmtpServer::LocalSmtpServer(Behaviour behaviour) : m_behaviour(behaviour) {}

LocalSmtpServer::~LocalSmtpServer()
{
    stop();
}

bool LocalSmtpServer::start(QString *error)
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        listen(m_listener, 8) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1");
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
    return true;
}

void LocalSmtpServer::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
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
        session(client);
        close(client);
    }
}

void LocalSmtpServer::session(int client)
{
    reply(client, "220 localhost test SMTP service ready");
    QByteArray buffer;
    QByteArray line;
    Message message;
    while (readline(client, buffer, line, m_stop)) {
        {
            std::lock_guard lock(m_mutex);
            m_commands.append(QString::fromUtf8(line));
        }
        const QByteArray verb = line.left(4).toUpper();
        if (verb == "EHLO") {
            reply(client, "250-localhost");
            reply(client, "250-AUTH PLAIN");
            reply(client, "250 8BITMIME");
        } else if (verb == "HELO") {
            reply(client, "250 localhost");
        } else if (verb == "AUTH") {
            QByteArray response = line.mid(11).trimmed();
            if (response.isEmpty()) {
                reply(client, "334 ");
                if (!readline(client, buffer, response, m_stop))
                    return;
            }
            message.authentication =
                QString::fromUtf8(QByteArray::fromBase64(response).replace('\0', ' '));
            reply(client, "235 2.7.0 Authentication successful");
        } else if (verb == "MAIL") {
            if (m_behaviour == Behaviour::refusesender) {
                reply(client, "550 5.7.1 Sender refused");
                continue;
            }
            message.from = QString::fromUtf8(line.mid(10));
            reply(client, "250 OK");
        } else if (verb == "RCPT") {
            message.recipients.append(QString::fromUtf8(line.mid(8)));
            reply(client, "250 OK");
        } else if (verb == "DATA") {
            reply(client, "354 End data with <CR><LF>.<CR><LF>");
            if (m_behaviour == Behaviour::dropindata)
                return;
            QByteArray data;
            QByteArray dataline;
            while (readline(client, buffer, dataline, m_stop) && dataline != ".")
                data += (dataline.startsWith('.') ? dataline.mid(1) : dataline) + "\r\n";
            if (m_behaviour == Behaviour::stallindata) {
                while (readline(client, buffer, dataline, m_stop)) {
                }
                return;
            }
            message.data = data;
            {
                std::lock_guard lock(m_mutex);
                m_messages.append(message);
            }
            message = Message();
            reply(client, "250 OK queued");
        } else if (verb == "QUIT") {
            reply(client, "221 Bye");
            return;
        } else if (verb == "RSET" || verb == "NOOP") {
            reply(client, "250 OK");
        } else {
            reply(client, "502 Command not implemented");
        }
    }
}
