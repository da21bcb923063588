/*
 * Sends one HEAD request at a time and reports its Last-Modified header through finished. A
 * single-shot timer started with each request aborts it on expiry; the abort makes the reply
 * finish, and replyfinished then clears the reply pointer, stops the timer and decides from the
 * timed-out flag, the error and the presence of a status code whether anything was received.
 */
#include "console/maintenance/lastmodifiedcheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace qv {

namespace {

constexpr int maxstamp = 100;

} // namespace

LastModifiedCheck::LastModifiedCheck(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(timeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, &LastModifiedCheck::timedout);
}

bool LastModifiedCheck::running() const
{
    return !m_reply.isNull();
}

void LastModifiedCheck::settimeout(int ms)
{
    m_timeout.setInterval(ms);
}

bool LastModifiedCheck::start(const QString &url)
{
    // m_reply is a QPointer, so it also reads null once the reply object has been deleted.
    if (running())
        return false;
    QNetworkRequest request{QUrl::fromUserInput(url)};
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/5.0 (compatible)"));
    request.setRawHeader("Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    // The cache is bypassed for loading and saving and no-cache headers are sent, so each check
    // asks the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    // Reset before the request, so a timeout of an earlier check does not mark this one.
    m_timedout = false;
    m_reply = m_network->head(request);
    connect(m_reply, &QNetworkReply::finished, this, &LastModifiedCheck::replyfinished);
    m_timeout.start();
    return true;
}

void LastModifiedCheck::timedout()
{
    m_timedout = true;
    if (m_reply)
        m_reply->abort();
}

void LastModifiedCheck::replyfinished()
{
    QNetworkReply *reply = m_reply;
    // Cleared first, so running() is already false when finished is emitted and a handler can
    // start the next check.
    m_reply = nullptr;
    m_timeout.stop();
    if (!reply)
        return;
    reply->deleteLater();
    // A reply without an HTTP status code attribute never got an answer from a server, for example
    // when the connection failed.
    const bool received = !m_timedout && reply->error() != QNetworkReply::OperationCanceledError &&
                          reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // The header is cut to 100 bytes before it is trimmed.
    const QString value =
        QString::fromLatin1(reply->rawHeader("Last-Modified").left(maxstamp)).trimmed();
    emit finished(received, received ? value : QString());
}

} // namespace qv
