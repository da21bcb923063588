#pragma once

#include "alertformat.h"

#include <QSqlDatabase>
#include <QString>

namespace qv {

// The "output database: log, mysql, user=... password=... dbname=... host=... port=..." line of
// a configuration file, as Snort 2 reads it.
struct DatabaseOutput
{
    bool configured = false;
    QString user;
    QString password;
    QString dbname;
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString sensorName = QStringLiteral("snortsim");
};

DatabaseOutput readDatabaseOutput(const QString &confFile);

// Logs alerts into Snort's MySQL alert schema: one sensor row, the signature, the event and
// its IP and TCP/UDP/ICMP header rows.
class AlertDatabaseWriter
{
public:
    ~AlertDatabaseWriter();
    bool open(const DatabaseOutput &output, QString *error);
    bool write(const SimAlert &alert, QString *error);

private:
    QSqlDatabase m_database;
    quint32 m_sensor = 0;
    quint32 m_cid = 0;
};

} // namespace qv
