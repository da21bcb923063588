#pragma once

#include <QByteArray>
#include <QList>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

// A small SMTP server on 127.0.0.1 for tests, on a thread of its own so that a client may block
// the test's thread (a QThread: its TLS sockets need the thread's event dispatcher). It keeps every
// message it accepts (envelope and data, dot-stuffing undone) and can misbehave in the ways a real
// relay does.
class LocalSmtpServer
{
public:
    enum class Behaviour
    {
        accept,
        refusesender, // MAIL FROM gets 550
        dropindata,   // the connection is closed right after the 354 to DATA
        stallindata,  // the message is read but never answered
    };

    enum class Tls
    {
        none,
        starttls, // offered in the EHLO reply; the session upgrades on STARTTLS
        implicit, // TLS from the first byte
    };

    struct Message
    {
        QString from;
        QStringList recipients;
        QByteArray data;
        QString authentication; // the decoded AUTH PLAIN response, empty without AUTH
        bool encrypted = false; // the message came over TLS
    };

    explicit LocalSmtpServer(Behaviour behaviour = Behaviour::accept);
    ~LocalSmtpServer();
    LocalSmtpServer(const LocalSmtpServer &) = delete;
    LocalSmtpServer &operator=(const LocalSmtpServer &) = delete;

    // Before start: serve TLS with this certificate and key (PEM files).
    bool usetls(Tls tls, const QString &certificatefile, const QString &keyfile, QString *error);
    bool start(QString *error);
    void stop();
    int port() const { return m_port; }
    // "127.0.0.1:PORT", as the SMTP server field takes it.
    QString address() const;

    QList<Message> messages() const;
    // Every command line received, in order, across connections.
    QStringList commands() const;

private:
    void serve();
    void session(int client);

    Behaviour m_behaviour;
    Tls m_tls = Tls::none;
    QSslConfiguration m_tlsconfiguration;
    int m_listener = -1;
    int m_port = 0;
    std::atomic_bool m_stop{false};
    std::unique_ptr<QThread> m_thread;
    mutable std::mutex m_mutex;
    QList<Message> m_messages;
    QStringList m_commands;
};
