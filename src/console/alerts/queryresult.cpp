/*
 * Wraps a named database connection in a QueryRunner. Each call opens the connection through
 * openQueryConnection and runs the SQL forward-only. It gathers the column names and every row as
 * text into a TQueryOutcome, whose status separates a connection that would not open from a
 * refused query and from success.
 */
#include "console/alerts/queryresult.h"

#include "console/alerts/databasequery.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace qv {

namespace {

QString valuetext(const QVariant &value)
{
    // A SQL NULL becomes empty text, the same as an empty string value.
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return value.toString();
}

} // namespace

QueryRunner databasequeryrunner(const QString &connectionName, const DatabaseConnection &connection)
{
    // The connection name and settings are captured by value, so the runner stays usable after the
    // arguments are gone.
    return [connectionName, connection](const QString &sql) {
        TQueryOutcome outcome;
        QString error;
        QSqlDatabase database = openQueryConnection(connectionName, connection, &error);
        if (!database.isOpen()) {
            outcome.status = TQueryOutcome::Status::databasedown;
            outcome.error = error;
            return outcome;
        }
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!query.exec(sql)) {
            outcome.status = TQueryOutcome::Status::queryfailed;
            outcome.error = query.lastError().text();
            // A connection that went down in the middle is opened afresh by the next query.
            if (query.lastError().type() == QSqlError::ConnectionError)
                database.close();
            return outcome;
        }
        const QSqlRecord record = query.record();
        // Field names are taken once from the record, before any row is read, so a query that
        // returns no rows still yields its column names.
        for (int c = 0; c < record.count(); ++c)
            outcome.result.fieldnames.append(record.fieldName(c));
        while (query.next()) {
            QStringList row;
            row.reserve(record.count());
            for (int c = 0; c < record.count(); ++c)
                row.append(valuetext(query.value(c)));
            outcome.result.rows.append(std::move(row));
        }
        // An error that shows up while rows are being fetched turns the outcome into queryfailed.
        // The rows read so far stay in result, but directive expansion shows a table only for an
        // ok outcome.
        if (query.lastError().isValid()) {
            outcome.status = TQueryOutcome::Status::queryfailed;
            outcome.error = query.lastError().text();
        }
        return outcome;
    };
}

} // namespace qv
