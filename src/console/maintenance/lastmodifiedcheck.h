#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

namespace qv {

// Asks the rule site for the "Last-Modified" stamp of the rule archive with a HEAD request that
// is aborted after 15 seconds. The HTTP status is not looked at.
class LastModifiedCheck : public QObject
{
    Q_OBJECT

public:
    static constexpr int timeoutMs = 15000;

    explicit LastModifiedCheck(QObject *parent = nullptr);

    // Starts a request unless one runs; false when one runs.
    bool start(const QString &url);
    bool running() const;
    void settimeout(int ms);

signals:
    // received: the request ended in time; value: the trimmed stamp, empty when the reply had
    // none.
    void finished(bool received, const QString &value);

private:
    void replyfinished();
    void timedout();

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timeout;
    bool m_timedout = false;
};

} // namespace qv
