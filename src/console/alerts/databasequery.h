#pragma once

#include "console/alerts/databaseconnection.h"

#include <QSqlDatabase>
#include <QString>

namespace qv {

struct QueryAnswer
{
    bool ok = false;
    QString value; // the first field of the first row, empty when there is no row
    QString error; // the database layer's message when not ok
};

// Runs one query on a connection of its own (named connectionName, reused while the connection
// fields stay the same) and gives the first field of the first row. Blocking: run it off the
// user-interface thread. The connection belongs to the calling thread.
// The connection named connectionName of the calling thread, (re)opened with these fields;
// closed, with the reason in error, when it cannot be opened.
QSqlDatabase openQueryConnection(const QString &connectionName,
                                 const DatabaseConnection &connection, QString *error);
QueryAnswer runFirstValueQuery(const QString &connectionName, const DatabaseConnection &connection,
                               const QString &query);
void closeQueryConnection(const QString &connectionName);

} // namespace qv
