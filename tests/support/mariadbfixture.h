#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A private MariaDB server for tests: a fresh data folder, a free port on 127.0.0.1, its own
// socket, no system service. Holds databases with Snort's alert schema on request; stops with
// the fixture.
class MariaDbFixture
{
public:
    MariaDbFixture() = default;
    ~MariaDbFixture();
    MariaDbFixture(const MariaDbFixture &) = delete;
    MariaDbFixture &operator=(const MariaDbFixture &) = delete;

    // Installs the data folder and starts the server; false with a reason when it fails.
    bool start(QString *error);
    void stop();
    bool running() const;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }

    // Runs SQL statements as root through the server's socket (database may be empty).
    bool execute(const QString &sql, const QString &database = QString(),
                 QString *error = nullptr) const;
    // Creates the database with Snort's alert schema and a user that may use it over TCP.
    bool createAlertDatabase(const QString &database, const QString &user, const QString &password,
                             QString *error = nullptr) const;
    // Stops the server like a crash or an operator would, to test a database that is down.
    void pause();
    bool resume(QString *error);

    static QString schemaPath();

private:
    bool launch(QString *error);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_server;
    int m_port = 0;
};
