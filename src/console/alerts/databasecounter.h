#pragma once

#include "console/alerts/databaseconnection.h"
#include "console/alerts/databasequery.h"

#include <QObject>
#include <QThread>
#include <optional>

namespace qv {

// Counts the rows of the event table on a worker thread with its own connection, so that an
// unreachable server, a slow count or a locked table never holds up the user-interface thread.
// One count at a time; the answer waits in takeAnswer() until the next tick collects it.
class DatabaseCounter : public QObject
{
    Q_OBJECT

public:
    static const QString CountQuery;

    explicit DatabaseCounter(QObject *parent = nullptr);
    ~DatabaseCounter() override;

    bool busy() const { return m_busy; }
    // Starts a count unless one is running; false when one was running.
    bool requestCount(const DatabaseConnection &connection);
    std::optional<QueryAnswer> takeAnswer();

signals:
    void answered();
    void countRequested(const qv::DatabaseConnection &connection);

private:
    QThread m_thread;
    bool m_busy = false;
    std::optional<QueryAnswer> m_answer;
};

} // namespace qv
