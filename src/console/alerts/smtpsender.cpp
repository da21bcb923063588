/*
 * Sends one mail over SMTP with libcurl. sendsmtp rejects header values with line breaks, builds
 * the URL from the server field, and sets timeouts, TLS, roots and credentials. It then uploads
 * either a raw message or a MIME message with attachments. Dialogue turns curl's debug output into
 * masked lines of the SMTP exchange for the display. The progress and socket callbacks tie the
 * transfer to TSmtpAbort, so a request from elsewhere can end it. The curl code and the server's
 * reply code then map to a TSmtpResult outcome.
 */
#include "console/alerts/smtpsender.h"

#include "console/alerts/alertmailcheck.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace qv {

using namespace Qt::Literals::StringLiterals;

namespace {

// One deleter for the three curl handle kinds, picked by overload, so each CurlPtr frees its
// handle with the matching curl call.
struct CurlDeleter
{
    void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
    void operator()(curl_mime *mime) const { curl_mime_free(mime); }
};

template <typename T> using CurlPtr = std::unique_ptr<T, CurlDeleter>;

void appendlist(CurlPtr<curl_slist> &list, const QString &text)
{
    curl_slist *grown = curl_slist_append(list.get(), text.toUtf8().constData());
    // On failure curl_slist_append returns null and leaves the old list intact, so the entry is
    // dropped and the list stays owned.
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

// The dialogue's lines for the log, with what authenticates the session hidden: the AUTH command
// and every client line up to the server's final answer to it.
struct Dialogue
{
    const SmtpDisplay *display = nullptr;
    bool authenticating = false;
    // Index 0 buffers client bytes, index 1 server bytes; each holds an unfinished line until its
    // newline arrives.
    QByteArray partial[2];

    void lines(int direction, const char *data, size_t size)
    {
        QByteArray &buffer = partial[direction];
        buffer.append(data, qsizetype(size));
        qsizetype end = 0;
        // Only complete lines are passed on, with a trailing CR removed; a fragment waits for the
        // next callback.
        while ((end = buffer.indexOf('\n')) >= 0) {
            QByteArray line = buffer.left(end);
            buffer.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            if (direction == 0)
                sent(line);
            else
                received(line);
        }
    }

    void sent(const QByteArray &line)
    {
        QString shown = QString::fromUtf8(line);
        if (line.startsWith("AUTH ")) {
            authenticating = true;
            // Keeps only the mechanism: "AUTH PLAIN abc" is shown as "AUTH PLAIN ****"; every
            // client line after it is shown as "****" until the exchange ends.
            shown = u"AUTH "_s + QString::fromLatin1(line.mid(5).split(' ').value(0)) + u" ****"_s;
        } else if (authenticating) {
            shown = u"****"_s;
        }
        (*display)(u"> "_s + shown);
    }

    void received(const QByteArray &line)
    {
        // 334 is the server's prompt for more authentication data; any other reply ends the
        // exchange, so later client lines are shown again.
        if (authenticating && !line.startsWith("334"))
            authenticating = false;
        (*display)(u"< "_s + QString::fromUtf8(line));
    }
};

int debugcallback(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *dialogue = static_cast<Dialogue *>(user);
    // Only header traffic, which for SMTP is the commands and replies, reaches the log; the
    // message data and curl's own text are ignored.
    if (type == CURLINFO_HEADER_OUT)
        dialogue->lines(0, data, size);
    else if (type == CURLINFO_HEADER_IN)
        dialogue->lines(1, data, size);
    return 0;
}

int progresscallback(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, but the callback is only
    // polled between waits, so a blocked read is ended by request() shutting the socket down.
    return static_cast<const TSmtpAbort *>(user)->requested() ? 1 : 0;
}

int opensocketcallback(void *user, curl_socket_t socket, curlsocktype)
{
    // Records the socket so request() can shut it down; CURL_SOCKOPT_OK lets the connection go
    // ahead.
    static_cast<TSmtpAbort *>(user)->setsocket(socket);
    return CURL_SOCKOPT_OK;
}

int closesocketcallback(void *user, curl_socket_t socket)
{
    // The socket is cleared before it is closed so request() never shuts down a descriptor number
    // the system may already have reused.
    static_cast<TSmtpAbort *>(user)->setsocket(-1);
    return close(socket);
}

struct Upload
{
    QByteArray bytes;
    qsizetype offset = 0;
};

size_t readcallback(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    // Copies at most size*count bytes from the current offset; 10000 bytes into a 4096-byte buffer
    // go as 4096, 4096 and 1808, then 0 tells curl the upload is complete.
    const qsizetype chunk =
        std::min<qsizetype>(qsizetype(size * count), upload->bytes.size() - upload->offset);
    memcpy(buffer, upload->bytes.constData() + upload->offset, size_t(chunk));
    upload->offset += chunk;
    return size_t(chunk);
}

// The body with every line ending as SMTP wants it (CR LF), whatever the lines held.
QByteArray bodytext(const QStringList &lines)
{
    // All endings are first made LF, then each LF becomes CR LF: "a\r\nb\rc" turns into
    // "a\r\nb\r\nc", and a final CR LF is added.
    QString text = lines.join(u"\n"_s);
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(u"\n"_s, u"\r\n"_s);
    return text.toUtf8() + "\r\n";
}

QString contenttype(bool html)
{
    // For example "text/html; charset=\"utf-8\"".
    return (html ? u"text/html"_s : u"text/plain"_s) + u"; charset=\"utf-8\""_s;
}

// "host", "host:port", "[v6]" or "[v6]:port" as an SMTP address; the path names this machine
// for the greeting.
QString smtpurl(const TSmtpMessage &message, TSmtpSecurity::Tls tls)
{
    const bool implicit = tls == TSmtpSecurity::Tls::implicit;
    const QString server = message.server.trimmed();
    QString host = server;
    QString port;
    // A bracketed host keeps its brackets: "[::1]:2525" gives host "[::1]" and port "2525"; a bare
    // address with several colons is taken whole as the host.
    if (server.startsWith(QLatin1Char('['))) {
        const qsizetype close = server.indexOf(QLatin1Char(']'));
        host = server.left(close + 1);
        if (close > 0 && server.mid(close + 1).startsWith(QLatin1Char(':')))
            port = server.mid(close + 2);
    } else if (server.count(QLatin1Char(':')) == 1) {
        host = server.section(QLatin1Char(':'), 0, 0);
        port = server.section(QLatin1Char(':'), 1);
    }
    if (port.isEmpty())
        port = implicit ? u"465"_s : u"25"_s;
    // For SMTP, curl sends the URL's path in its EHLO or HELO greeting; it is percent-encoded
    // because it sits inside a URL.
    return (implicit ? u"smtps://"_s : u"smtp://"_s) + host + u":"_s + port + u"/"_s +
           QString::fromLatin1(QUrl::toPercentEncoding(QSysInfo::machineHostName()));
}

void globalinit()
{
    static std::once_flag once;
    // curl_global_init must not run while other threads use curl, so it runs once per process
    // before the first handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

void TSmtpAbort::request()
{
    // The flag is set before the lock is taken so the progress callback sees it even before a
    // socket exists; shutdown makes a blocked read or write on the socket fail, which ends the
    // transfer with an error.
    m_requested = true;
    std::lock_guard lock(m_mutex);
    if (m_socket >= 0)
        shutdown(m_socket, SHUT_RDWR);
}

void TSmtpAbort::setsocket(int socket)
{
    std::lock_guard lock(m_mutex);
    m_socket = socket;
}

QStringList smtpheaders(const TSmtpMessage &message, const QString &type)
{
    QStringList headers = {
        u"From: "_s + message.sender, u"To: "_s + message.recipients.join(u", "_s),
        u"Subject: "_s + message.subject, u"Sender: "_s + message.sender, u"Mime-Version: 1.0"_s};
    // An empty type leaves Content-Type out, for the MIME case where curl writes its own multipart
    // type.
    if (!type.isEmpty())
        headers.append(u"Content-Type: "_s + type);
    // The date is local time with its offset, in the RFC 2822 form mail headers use.
    headers << u"Date: "_s + QDateTime::currentDateTime().toString(Qt::RFC2822Date)
            << u"X-Mailer: Quorvane AlertMail"_s;
    return headers;
}

TSmtpResult sendsmtp(const TSmtpMessage &message, const TSmtpSecurity &security,
                     const TSmtpTimeouts &timeouts, const SmtpDisplay &display, TSmtpAbort &abort)
{
    // A line break in a header value or an address would start a header or a command of its
    // own.
    bool safe = issafeheadervalue(message.sender) && issafeheadervalue(message.subject) &&
                issafeheadervalue(message.server);
    for (const QString &recipient : message.recipients)
        safe = safe && issafeheadervalue(recipient);
    // The check runs before any curl handle exists, so a rejected message never reaches the
    // network.
    if (!safe)
        return {TSmtpResult::Outcome::failed, 0,
                u"a sender, recipient or subject holds a line break"_s};

    globalinit();
    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl)
        return {TSmtpResult::Outcome::failed, 0, u"the SMTP client could not be created"_s};
    CURL *c = curl.get();
    // curl writes its detailed message here during perform; it lives on the stack until the handle
    // is reset.
    char errorbuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = smtpurl(message, security.tls).toUtf8();
    // The envelope sender is the trimmed address in angle brackets, as MAIL FROM and RCPT TO
    // expect.
    const QByteArray from = (u"<"_s + message.sender.trimmed() + u">"_s).toUtf8();
    CurlPtr<curl_slist> recipients;
    for (const QString &recipient : message.recipients)
        appendlist(recipients, u"<"_s + recipient.trimmed() + u">"_s);

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorbuffer);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Keeps curl from using signals for its timeouts, which would disturb other threads of the
    // process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The relay is talked to directly, never through a proxy named in the environment.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    // One session per mail: QUIT ends it inside the transfer, where the log still sees it.
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeouts.connectSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeouts.stallSeconds));
    // With stallSeconds 30, a transfer that moves less than 1 byte per second for 30 seconds ends
    // with an error.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(timeouts.stallSeconds));
    if (security.tls == TSmtpSecurity::Tls::starttls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // Peer and name verification stay as curl has them, on; only the trusted roots may change.
    const QByteArray cafile = QFile::encodeName(security.cafile);
    // The path is encoded for the local file system; an empty path keeps curl's default roots.
    if (!security.cafile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, cafile.constData());
    const QByteArray user = security.user.toUtf8();
    const QByteArray password = security.password.toUtf8();
    // Without a user name no credentials are set, so no AUTH is attempted.
    if (!security.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    Dialogue dialogue;
    dialogue.display = &display;
    // Verbose mode is what makes curl call the debug callback at all.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, debugcallback);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogue);
    // Progress reporting must be switched on for the transfer-info callback, and so the abort
    // check, to run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progresscallback);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &abort);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, opensocketcallback);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &abort);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, closesocketcallback);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &abort);

    Upload upload;
    CurlPtr<curl_slist> headers;
    CurlPtr<curl_mime> mime;
    const QByteArray body = bodytext(message.bodylines);
    // Without attachments the message is uploaded as it is: headers, a blank line, then the body,
    // with its size given in advance.
    if (message.attachments.isEmpty()) {
        upload.bytes = smtpheaders(message, contenttype(message.html)).join(u"\r\n"_s).toUtf8() +
                       "\r\n\r\n" + body;
        curl_easy_setopt(c, CURLOPT_READFUNCTION, readcallback);
        curl_easy_setopt(c, CURLOPT_READDATA, &upload);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.bytes.size()));
    } else {
        // With attachments the headers go through CURLOPT_HTTPHEADER, which curl also uses for
        // SMTP MIME; the body is the first part and each file becomes a base64 part.
        for (const QString &header : smtpheaders(message, QString()))
            appendlist(headers, header);
        mime.reset(curl_mime_init(c));
        curl_mimepart *text = curl_mime_addpart(mime.get());
        curl_mime_data(text, body.constData(), size_t(body.size()));
        curl_mime_type(text, contenttype(message.html).toUtf8().constData());
        for (const TSmtpAttachment &attachment : message.attachments) {
            curl_mimepart *part = curl_mime_addpart(mime.get());
            // Returning here ends the send before any connection is made; the handle, headers and
            // MIME tree are freed by their owners.
            if (curl_mime_filedata(part, attachment.path.toUtf8().constData()) != CURLE_OK)
                return {TSmtpResult::Outcome::failed, 0,
                        u"the attachment "_s + attachment.path + u" cannot be read"_s};
            curl_mime_filename(part, attachment.name.toUtf8().constData());
            curl_mime_type(part, "application/octet-stream");
            curl_mime_encoder(part, "base64");
        }
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    }

    const CURLcode code = curl_easy_perform(c);
    long reply = 0;
    // The last reply code the server sent, or 0 when none came.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    const QString reason =
        QString::fromUtf8(errorbuffer[0] ? errorbuffer : curl_easy_strerror(code));
    // Nothing of the handle outlives the log and the abort it points to.
    curl.reset();
    // Any error after a cancel request counts as cancelled, because a shut-down socket shows up as
    // an ordinary network error.
    if (code != CURLE_OK && abort.requested())
        return {TSmtpResult::Outcome::aborted, reply, u"the session was cancelled"_s};
    switch (code) {
    case CURLE_OK:
        return {TSmtpResult::Outcome::sent, reply, {}};
    case CURLE_ABORTED_BY_CALLBACK:
        return {TSmtpResult::Outcome::aborted, reply, reason};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return {TSmtpResult::Outcome::connectfailed, reply, reason};
    default:
        // 400 and up is a server refusal, whether temporary (4xx) or permanent (5xx); any other
        // error is a general failure.
        if (reply >= 400)
            return {TSmtpResult::Outcome::refused, reply, reason};
        return {TSmtpResult::Outcome::failed, reply, reason};
    }
}

} // namespace qv
