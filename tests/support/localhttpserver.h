#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

namespace qv {

// A small HTTP server on 127.0.0.1 for tests: answers every request with the status and header
// lines it is given (no body), or never answers (stall), and records the requests it read.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    explicit LocalHttpServer(QObject *parent = nullptr);

    bool listen();
    QString url(const QString &path = QStringLiteral("/rules.tar.gz")) const;

    void setstatus(int code, const QByteArray &reason);
    // Header lines sent with every answer, without line ends.
    void setheaders(const QList<QByteArray> &lines);
    // Read requests but never answer.
    void setstalling(bool stall);

    // Every request head received, in order.
    QList<QByteArray> requests() const;

private:
    void accept();

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_reason = QByteArrayLiteral("OK");
    QList<QByteArray> m_headers;
    bool m_stall = false;
    QList<QByteArray> m_requests;
};

} // namespace qv
