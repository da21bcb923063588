/*
 * Reads the MySQL output line of a Snort configuration and writes simulated alerts into Snort's
 * database tables. readDatabaseOutput scans the file and fills a DatabaseOutput, and
 * AlertDatabaseWriter::open connects with those settings and inserts one sensor row whose id every
 * later write reuses. Each write finds or adds the signature, takes the next event number, adds
 * the event, IP header and protocol header rows, and then stores that number as the sensor's
 * last_cid. open must succeed before write is called, and the connection is registered under one
 * fixed name.
 */
#include "databaseoutput.h"

#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

// The fixed name lets the destructor remove exactly the connection that open registered.
const QString ConnectionName = QStringLiteral("snortsim-database-output");

// Callers may pass a null error pointer; the driver's message is copied only when one is given.
bool exec(QSqlQuery &query, QString *error)
{
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

QString addressOf(const QString &endpoint)
{
    return endpoint.section(QLatin1Char(':'), 0, 0);
}

int portOf(const QString &endpoint)
{
    return endpoint.section(QLatin1Char(':'), 1, 1).toInt();
}

} // namespace

// An unreadable file returns the defaults with configured false. Every matching line sets
// configured, and a key it does not name keeps its value from an earlier line or the default.
DatabaseOutput readDatabaseOutput(const QString &confFile)
{
    DatabaseOutput output;
    QFile file(confFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return output;
    static const QRegularExpression line(
        QStringLiteral("^\\s*output\\s+database\\s*:\\s*log\\s*,\\s*mysql\\s*,(.*)$"));
    while (!file.atEnd()) {
        const auto match = line.match(QString::fromLocal8Bit(file.readLine()).trimmed());
        if (!match.hasMatch())
            continue;
        output.configured = true;
        // Settings are space-separated key=value words. The value is everything after the first
        // "=", so "password=a=b" gives "a=b"; unknown keys are ignored, and a non-numeric port
        // becomes 0.
        for (const QString &word : match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString key = word.section(QLatin1Char('='), 0, 0);
            const QString value = word.section(QLatin1Char('='), 1);
            if (key == QLatin1String("user"))
                output.user = value;
            else if (key == QLatin1String("password"))
                output.password = value;
            else if (key == QLatin1String("dbname"))
                output.dbname = value;
            else if (key == QLatin1String("host"))
                output.host = value;
            else if (key == QLatin1String("port"))
                output.port = value.toInt();
            else if (key == QLatin1String("sensor_name"))
                output.sensorName = value;
        }
    }
    return output;
}

// The member handle is dropped before removeDatabase, because Qt warns when a QSqlDatabase still
// refers to the connection being removed.
AlertDatabaseWriter::~AlertDatabaseWriter()
{
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(ConnectionName);
}

bool AlertDatabaseWriter::open(const DatabaseOutput &output, QString *error)
{
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), ConnectionName);
    m_database.setHostName(output.host);
    m_database.setPort(output.port);
    m_database.setDatabaseName(output.dbname);
    m_database.setUserName(output.user);
    m_database.setPassword(output.password);
    if (!m_database.open()) {
        if (error)
            *error = m_database.lastError().text();
        return false;
    }
    // The sensor's generated id becomes the sid of every event this writer logs, and its last_cid
    // starts at 0.
    QSqlQuery sensor(m_database);
    sensor.prepare(QStringLiteral("INSERT INTO sensor (hostname, interface, filter, detail, "
                                  "encoding, last_cid) VALUES (?, 'eth0', NULL, 1, 0, 0)"));
    sensor.addBindValue(output.sensorName);
    if (!exec(sensor, error))
        return false;
    m_sensor = sensor.lastInsertId().toUInt();
    return true;
}

bool AlertDatabaseWriter::write(const SimAlert &alert, QString *error)
{
    QSqlQuery query(m_database);
    // Signatures are matched by message text alone, so alerts with the same message share one row
    // and keep the sid of the first of them.
    query.prepare(QStringLiteral("SELECT sig_id FROM signature WHERE sig_name = ?"));
    query.addBindValue(alert.message);
    if (!exec(query, error))
        return false;
    quint32 signature = 0;
    if (query.next()) {
        signature = query.value(0).toUInt();
    } else {
        query.prepare(QStringLiteral("INSERT INTO signature (sig_name, sig_class_id, "
                                     "sig_priority, sig_rev, sig_sid, sig_gid) "
                                     "VALUES (?, 0, 2, 1, ?, 1)"));
        query.addBindValue(alert.message);
        query.addBindValue(alert.sid);
        if (!exec(query, error))
            return false;
        signature = query.lastInsertId().toUInt();
    }
    // The counter advances before any insert, so a write that fails later still uses up its
    // number. Events are numbered 1, 2, 3 and so on within this sensor.
    const quint32 cid = ++m_cid;
    query.prepare(QStringLiteral("INSERT INTO event (sid, cid, signature, timestamp) "
                                 "VALUES (?, ?, ?, ?)"));
    query.addBindValue(m_sensor);
    query.addBindValue(cid);
    query.addBindValue(signature);
    query.addBindValue(alert.time);
    if (!exec(query, error))
        return false;
    // These are the IP protocol numbers. Any protocol text other than TCP or UDP, such as "ICMP"
    // or an unknown word, is logged as ICMP (1).
    const int protocol = alert.protocol == QLatin1String("TCP")   ? 6
                         : alert.protocol == QLatin1String("UDP") ? 17
                                                                  : 1;
    query.prepare(QStringLiteral("INSERT INTO iphdr (sid, cid, ip_src, ip_dst, ip_ver, ip_proto) "
                                 "VALUES (?, ?, ?, ?, 4, ?)"));
    query.addBindValue(m_sensor);
    query.addBindValue(cid);
    // toIPv4Address gives the address as a 32-bit number, or 0 when the text is not an IPv4
    // address.
    query.addBindValue(QHostAddress(addressOf(alert.source)).toIPv4Address());
    query.addBindValue(QHostAddress(addressOf(alert.destination)).toIPv4Address());
    query.addBindValue(protocol);
    if (!exec(query, error))
        return false;
    if (protocol == 6)
        query.prepare(QStringLiteral("INSERT INTO tcphdr (sid, cid, tcp_sport, tcp_dport, "
                                     "tcp_flags) VALUES (?, ?, ?, ?, 2)"));
    else if (protocol == 17)
        query.prepare(QStringLiteral("INSERT INTO udphdr (sid, cid, udp_sport, udp_dport) "
                                     "VALUES (?, ?, ?, ?)"));
    else
        query.prepare(QStringLiteral("INSERT INTO icmphdr (sid, cid, icmp_type, icmp_code) "
                                     "VALUES (?, ?, 8, 0)"));
    query.addBindValue(m_sensor);
    query.addBindValue(cid);
    // The ICMP statement has only two placeholders, so ports are bound only for TCP and UDP to
    // keep the bound values matching the placeholders.
    if (protocol != 1) {
        query.addBindValue(portOf(alert.source));
        query.addBindValue(portOf(alert.destination));
    }
    if (!exec(query, error))
        return false;
    // last_cid is updated last, so it only advances once every row of the event has been written.
    query.prepare(QStringLiteral("UPDATE sensor SET last_cid = ? WHERE sid = ?"));
    query.addBindValue(cid);
    query.addBindValue(m_sensor);
    return exec(query, error);
}

} // namespace qv
