/*
 * Opens and reuses named MySQL connections and runs single-value queries on them.
 * openQueryConnection finds or registers the named connection, reapplies the fields only when they
 * differ from the stored ones, and opens it if needed. runFirstValueQuery builds on it and reports
 * every failure inside a QueryAnswer. closeQueryConnection closes the name and unregisters it, on
 * the thread that used it.
 */
#include "console/alerts/databasequery.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

bool sameConnection(const QSqlDatabase &database, const DatabaseConnection &connection)
{
    return database.hostName() == connection.host && database.port() == connection.portNumber() &&
           database.databaseName() == connection.database &&
           database.userName() == connection.user && database.password() == connection.password;
}

} // namespace

QSqlDatabase openQueryConnection(const QString &connectionName,
                                 const DatabaseConnection &connection, QString *error)
{
    // The connection is fetched with open set to false, so opening waits until the fields have
    // been compared below.
    QSqlDatabase database =
        QSqlDatabase::contains(connectionName)
            ? QSqlDatabase::database(connectionName, false)
            : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
    if (!database.isValid()) {
        *error = database.lastError().text();
        return database;
    }
    if (!sameConnection(database, connection)) {
        // Closing before the fields change makes the next open use the new host, port and
        // credentials.
        database.close();
        database.setHostName(connection.host);
        database.setPort(connection.portNumber());
        database.setDatabaseName(connection.database);
        database.setUserName(connection.user);
        database.setPassword(connection.password);
        database.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1")
                                       .arg(DatabaseConnection::ConnectTimeoutSeconds));
    }
    if (!database.isOpen() && !database.open()) {
        *error = database.lastError().text();
        database.close();
    }
    return database;
}

QueryAnswer runFirstValueQuery(const QString &connectionName, const DatabaseConnection &connection,
                               const QString &query)
{
    QString error;
    QSqlDatabase database = openQueryConnection(connectionName, connection, &error);
    if (!database.isOpen())
        return {false, {}, error};
    QSqlQuery sql(database);
    if (!sql.exec(query)) {
        const QString error = sql.lastError().text();
        // A dropped connection is opened afresh next time.
        database.close();
        return {false, {}, error};
    }
    QueryAnswer answer{true, {}, {}};
    // A query that returns no row still counts as ok, with an empty value.
    if (sql.next())
        answer.value = sql.value(0).toString();
    return answer;
}

void closeQueryConnection(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace qv
