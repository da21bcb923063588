#pragma once

#include <QString>

namespace qv {

// Where Snort's alert database is: host, port (empty means 3306), database, user, password.
struct DatabaseConnection
{
    QString host;
    QString port;
    QString database;
    QString user;
    QString password;

    static constexpr int DefaultPort = 3306;
    static constexpr int ConnectTimeoutSeconds = 5;

    // Host, database and user are all given.
    bool complete() const;
    int portNumber() const;
    bool operator==(const DatabaseConnection &) const = default;
};

} // namespace qv
