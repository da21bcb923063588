#pragma once

#include "console/alerts/databaseconnection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// The rows of one query, each value as text, with the names of its columns in order.
struct TQueryResult
{
    QStringList fieldnames;
    QList<QStringList> rows;
};

// What running a directive's query gave: its rows, or why there are none. databasedown: no
// connection could be opened; queryfailed: the server refused the query.
struct TQueryOutcome
{
    enum class Status
    {
        ok,
        databasedown,
        queryfailed,
    };
    Status status = Status::ok;
    TQueryResult result;
    QString error;
};

using QueryRunner = std::function<TQueryOutcome(const QString &sql)>;

// Runs queries on the calling thread's connection named connectionName (opened on first use,
// read only forward). A date-time value is written as the server writes it (yyyy-MM-dd hh:mm:ss).
QueryRunner databasequeryrunner(const QString &connectionName,
                                const DatabaseConnection &connection);

} // namespace qv
