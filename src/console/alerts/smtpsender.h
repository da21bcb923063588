#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>

namespace qv {

struct TSmtpAttachment
{
    QString path; // the file sent
    QString name; // the name the mail gives it
};

// One mail: the envelope, the headers the console sets and the body.
struct TSmtpMessage
{
    QString server; // host name or address, optionally ":" + port (default 25)
    QString sender;
    QStringList recipients;
    QString subject;
    QStringList bodylines;
    bool html = false;
    QList<TSmtpAttachment> attachments;
};

// How the session is secured. Everything off is a plain session without authentication.
struct TSmtpSecurity
{
    enum class Tls
    {
        none,
        starttls, // required: the session ends when the server does not offer it
        implicit, // TLS from the first byte (default port 465)
    };
    Tls tls = Tls::none;
    QString user; // SMTP AUTH when not empty
    QString password;
    // The certificates (PEM) that a TLS server's chain must lead to; empty trusts the system's
    // store. The server is always verified, its name included.
    QString cafile;
};

struct TSmtpTimeouts
{
    int connectSeconds = 30;
    // A server that sends or takes nothing for this long ends the session.
    int stallSeconds = 60;
};

struct TSmtpResult
{
    enum class Outcome
    {
        sent,
        connectfailed, // the name did not resolve or nothing answered on the port
        refused,       // the server answered a step with an error reply (replycode)
        failed,        // the connection broke, stalled, or the message could not be framed
        aborted,       // the session was aborted
    };
    Outcome outcome = Outcome::sent;
    long replycode = 0;
    QString error;
};

// Ends a session from another thread at once: the connection is shut down, so that even a wait
// for the server's answer to the message ends now, and the session ends without QUIT.
class TSmtpAbort
{
public:
    void request();
    bool requested() const { return m_requested; }
    // The session's socket, while it is open.
    void setsocket(int socket);

private:
    std::atomic_bool m_requested{false};
    std::mutex m_mutex;
    int m_socket = -1;
};

// The lines of the dialogue as the SMTP log shows them: "> " and a command sent, "< " and a
// reply received. Credentials are never shown.
using SmtpDisplay = std::function<void(const QString &line)>;

// Runs one SMTP session (EHLO, falling back to HELO; MAIL FROM; one RCPT TO per recipient; DATA;
// QUIT) and returns how it ended. Blocking: run it off the user-interface thread.
TSmtpResult sendsmtp(const TSmtpMessage &message, const TSmtpSecurity &security,
                     const TSmtpTimeouts &timeouts, const SmtpDisplay &display, TSmtpAbort &abort);

// The message header lines in the order the mail carries them; without a content type (a
// multipart mail, whose boundary the framing chooses) that line is left out.
QStringList smtpheaders(const TSmtpMessage &message, const QString &contenttype);

} // namespace qv
