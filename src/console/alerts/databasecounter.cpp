/*
 * Runs the event count on a thread of its own. The constructor moves a CountWorker there, and its
 * context on the countRequested connection makes each request run on that thread. The answer is
 * posted back to this object's thread, the only place m_answer and m_busy change, and answered
 * tells the caller to collect it with takeAnswer.
 */
#include "console/alerts/databasecounter.h"

#include <QAtomicInt>

namespace qv {

namespace {

class CountWorker : public QObject
{
public:
    explicit CountWorker(QString connectionName) : m_connectionName(std::move(connectionName)) {}
    ~CountWorker() override { closeQueryConnection(m_connectionName); }

    QueryAnswer count(const DatabaseConnection &connection)
    {
        return runFirstValueQuery(m_connectionName, connection, DatabaseCounter::CountQuery);
    }

private:
    QString m_connectionName;
};

QString nextConnectionName()
{
    // Each counter gets its own connection name, because the SQL layer keys connections by name.
    static QAtomicInt counter;
    return QStringLiteral("qv-event-count-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

const QString DatabaseCounter::CountQuery = QStringLiteral("Select Count(signature) from event");

DatabaseCounter::DatabaseCounter(QObject *parent) : QObject(parent)
{
    auto *worker = new CountWorker(nextConnectionName());
    worker->moveToThread(&m_thread);
    // The worker is deleted on its own thread when the thread finishes, so its connection is
    // closed by the thread that used it.
    connect(&m_thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(this, &DatabaseCounter::countRequested, worker,
            [this, worker](const DatabaseConnection &connection) {
                const QueryAnswer answer = worker->count(connection);
                QMetaObject::invokeMethod(
                    this,
                    [this, answer] {
                        m_answer = answer;
                        m_busy = false;
                        emit answered();
                    },
                    Qt::QueuedConnection);
            });
    m_thread.setObjectName(QStringLiteral("event count"));
    m_thread.start();
}

DatabaseCounter::~DatabaseCounter()
{
    m_thread.quit();
    m_thread.wait();
}

bool DatabaseCounter::requestCount(const DatabaseConnection &connection)
{
    if (m_busy)
        return false;
    m_busy = true;
    emit countRequested(connection);
    return true;
}

std::optional<QueryAnswer> DatabaseCounter::takeAnswer()
{
    return std::exchange(m_answer, std::nullopt);
}

} // namespace qv
