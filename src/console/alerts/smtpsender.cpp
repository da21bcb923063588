#include "console/alerts/smtpsender.h"

#include "console/alerts/alertmailcheck.h"

#include <QDateTime>
#include <QSysInfo>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace qv {

using namespace Qt::Literals::StringLiterals;

namespace {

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
    QByteArray partial[2];

    void lines(int direction, const char *data, size_t size)
    {
        QByteArray &buffer = partial[direction];
        buffer.append(data, qsizetype(size));
        qsizetype end = 0;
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
            shown = u"AUTH "_s + QString::fromLatin1(line.mid(5).split(' ').value(0)) + u" ****"_s;
        } else if (authenticating) {
            shown = u"****"_s;
        }
        (*display)(u"> "_s + shown);
    }

    void received(const QByteArray &line)
    {
        if (authenticating && !line.startsWith("334"))
            authenticating = false;
        (*display)(u"< "_s + QString::fromUtf8(line));
    }
};

int debugcallback(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *dialogue = static_cast<Dialogue *>(user);
    if (type == CURLINFO_HEADER_OUT)
        dialogue->lines(0, data, size);
    else if (type == CURLINFO_HEADER_IN)
        dialogue->lines(1, data, size);
    return 0;
}

int progresscallback(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic_bool *>(user)->load() ? 1 : 0;
}

struct Upload
{
    QByteArray bytes;
    qsizetype offset = 0;
};

size_t readcallback(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const qsizetype chunk =
        std::min<qsizetype>(qsizetype(size * count), upload->bytes.size() - upload->offset);
    memcpy(buffer, upload->bytes.constData() + upload->offset, size_t(chunk));
    upload->offset += chunk;
    return size_t(chunk);
}

// The body with every line ending as SMTP wants it (CR LF), whatever the lines held.
QByteArray bodytext(const QStringList &lines)
{
    QString text = lines.join(u"\n"_s);
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(u"\n"_s, u"\r\n"_s);
    return text.toUtf8() + "\r\n";
}

QString contenttype(bool html)
{
    return (html ? u"text/html"_s : u"text/plain"_s) + u"; charset=\"utf-8\""_s;
}

QString smtpurl(const TSmtpMessage &message, TSmtpSecurity::Tls tls)
{
    const bool implicit = tls == TSmtpSecurity::Tls::implicit;
    QString server = message.server.trimmed();
    const bool hasport = server.contains(QLatin1Char(':'));
    QUrl url;
    url.setScheme(implicit ? u"smtps"_s : u"smtp"_s);
    url.setHost(hasport ? server.section(QLatin1Char(':'), 0, 0) : server);
    url.setPort(hasport ? server.section(QLatin1Char(':'), 1).toInt() : (implicit ? 465 : 25));
    // The greeting names this machine.
    url.setPath(u"/"_s + QSysInfo::machineHostName());
    return url.toString();
}

void globalinit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

QStringList smtpheaders(const TSmtpMessage &message, const QString &type)
{
    QStringList headers = {
        u"From: "_s + message.sender, u"To: "_s + message.recipients.join(u", "_s),
        u"Subject: "_s + message.subject, u"Sender: "_s + message.sender, u"Mime-Version: 1.0"_s};
    if (!type.isEmpty())
        headers.append(u"Content-Type: "_s + type);
    headers << u"Date: "_s + QDateTime::currentDateTime().toString(Qt::RFC2822Date)
            << u"X-Mailer: Quorvane AlertMail"_s;
    return headers;
}

TSmtpResult sendsmtp(const TSmtpMessage &message, const TSmtpSecurity &security,
                     const TSmtpTimeouts &timeouts, const SmtpDisplay &display,
                     const std::atomic_bool &abort)
{
    // A line break in a header value or an address would start a header or a command of its
    // own.
    bool safe = issafeheadervalue(message.sender) && issafeheadervalue(message.subject) &&
                issafeheadervalue(message.server);
    for (const QString &recipient : message.recipients)
        safe = safe && issafeheadervalue(recipient);
    if (!safe)
        return {TSmtpResult::Outcome::failed, 0,
                u"a sender, recipient or subject holds a line break"_s};

    globalinit();
    CurlPtr<CURL> curl(curl_easy_init());
    if (!curl)
        return {TSmtpResult::Outcome::failed, 0, u"the SMTP client could not be created"_s};
    CURL *c = curl.get();
    char errorbuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = smtpurl(message, security.tls).toUtf8();
    const QByteArray from = (u"<"_s + message.sender.trimmed() + u">"_s).toUtf8();
    CurlPtr<curl_slist> recipients;
    for (const QString &recipient : message.recipients)
        appendlist(recipients, u"<"_s + recipient.trimmed() + u">"_s);

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorbuffer);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The relay is talked to directly, never through a proxy named in the environment.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeouts.connectSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeouts.stallSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(timeouts.stallSeconds));
    if (security.tls == TSmtpSecurity::Tls::starttls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    const QByteArray user = security.user.toUtf8();
    const QByteArray password = security.password.toUtf8();
    if (!security.user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }

    Dialogue dialogue;
    dialogue.display = &display;
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, debugcallback);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogue);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progresscallback);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &abort);

    Upload upload;
    CurlPtr<curl_slist> headers;
    CurlPtr<curl_mime> mime;
    const QByteArray body = bodytext(message.bodylines);
    if (message.attachments.isEmpty()) {
        upload.bytes = smtpheaders(message, contenttype(message.html)).join(u"\r\n"_s).toUtf8() +
                       "\r\n\r\n" + body;
        curl_easy_setopt(c, CURLOPT_READFUNCTION, readcallback);
        curl_easy_setopt(c, CURLOPT_READDATA, &upload);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.bytes.size()));
    } else {
        for (const QString &header : smtpheaders(message, QString()))
            appendlist(headers, header);
        mime.reset(curl_mime_init(c));
        curl_mimepart *text = curl_mime_addpart(mime.get());
        curl_mime_data(text, body.constData(), size_t(body.size()));
        curl_mime_type(text, contenttype(message.html).toUtf8().constData());
        for (const TSmtpAttachment &attachment : message.attachments) {
            curl_mimepart *part = curl_mime_addpart(mime.get());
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
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    const QString reason =
        QString::fromUtf8(errorbuffer[0] ? errorbuffer : curl_easy_strerror(code));
    switch (code) {
    case CURLE_OK:
        return {TSmtpResult::Outcome::sent, reply, {}};
    case CURLE_ABORTED_BY_CALLBACK:
        return {TSmtpResult::Outcome::aborted, reply, reason};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return {TSmtpResult::Outcome::connectfailed, reply, reason};
    default:
        if (reply >= 400)
            return {TSmtpResult::Outcome::refused, reply, reason};
        return {TSmtpResult::Outcome::failed, reply, reason};
    }
}

} // namespace qv
