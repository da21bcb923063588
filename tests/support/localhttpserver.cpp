/*
 * accept attaches a reader to each new socket, which gathers bytes until a blank line ends the
 * request head. It then records the head and, unless stalling, writes the set answer and closes.
 * Status, reason and headers are read when an answer is built, so setters act on the next request.
 */
#include "support/localhttpserver.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace qv {

LocalHttpServer::LocalHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
}

bool LocalHttpServer::listen()
{
    // QTcpServer picks a free port, which url reads back.
    return m_server.listen(QHostAddress::LocalHost);
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LocalHttpServer::setstatus(int code, const QByteArray &reason)
{
    m_status = code;
    m_reason = reason;
}

void LocalHttpServer::setheaders(const QList<QByteArray> &lines)
{
    m_headers = lines;
}

void LocalHttpServer::setstalling(bool stall)
{
    m_stall = stall;
}

QList<QByteArray> LocalHttpServer::requests() const
{
    return m_requests;
}

void LocalHttpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto *buffer = new QByteArray;
        // The buffer for partial request bytes lives as long as its socket, which is deleted once
        // it disconnects.
        connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            m_requests << buffer->left(end);
            // Drops the head and its four-byte blank line from the front and keeps any bytes after
            // them.
            buffer->remove(0, end + 4);
            if (m_stall)
                return;
            QByteArray answer =
                "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + m_reason + "\r\n";
            for (const QByteArray &line : m_headers)
                answer += line + "\r\n";
            answer += "Content-Length: 0\r\nConnection: close\r\n\r\n";
            socket->write(answer);
            socket->disconnectFromHost();
        });
    }
}

} // namespace qv
