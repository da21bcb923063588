/*
 * Runs a throwaway MariaDB server for tests by driving its command-line tools as child processes.
 * start installs a data folder under a temporary directory, picks a loopback port and calls
 * launch, which starts mariadbd and pings it over its socket until it answers. pause ends the
 * process but keeps folder and port, so resume serves the same data on the same port; stop also
 * deletes the folder. execute and createAlertDatabase feed SQL to the mariadb client and need a
 * started fixture.
 */
#include "support/mariadbfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

namespace {

// Gets a port from the system by listening on port 0 on the loopback address and reading the one
// assigned; the listener closes on return. Returns 0 when listening fails.
int freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

bool runTool(const QString &program, const QStringList &arguments, const QByteArray &input,
             QString *error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        if (error)
            *error = program + QStringLiteral(" does not start");
        return false;
    }
    process.write(input);
    // Closing the write channel gives the tool end of input, which the mariadb client needs before
    // it stops reading SQL; with empty input the tool sees end of input at once.
    process.closeWriteChannel();
    // Waits up to 15 minutes; a timeout, a crash or a non-zero exit all fail, with the tool's
    // standard error as the reason.
    if (!process.waitForFinished(900000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") +
                     QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

MariaDbFixture::~MariaDbFixture()
{
    stop();
}

QString MariaDbFixture::schemaPath()
{
    return QStringLiteral(QV_DATA_DIR "/snort-mysql-schema.sql");
}

bool MariaDbFixture::start(QString *error)
{
    // QTemporaryDir removes the folder with its contents when destroyed, which stop relies on; the
    // X's become a unique suffix.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/qv-mariadb-XXXXXX"));
    if (!m_dir->isValid()) {
        if (error)
            *error = QStringLiteral("no temporary folder");
        return false;
    }
    // Servers started side by side by parallel tests must not share /tmp: their
    // temporary tables are named after a process id, which a container may repeat.
    if (!QDir(m_dir->path()).mkdir(QStringLiteral("tmp"))) {
        if (error)
            *error = QStringLiteral("no temporary folder for the server");
        return false;
    }
    if (!runTool(QStringLiteral("mariadb-install-db"),
                 {QStringLiteral("--no-defaults"),
                  QStringLiteral("--datadir=") + m_dir->filePath(QStringLiteral("data")),
                  QStringLiteral("--tmpdir=") + m_dir->filePath(QStringLiteral("tmp")),
                  QStringLiteral("--user=root"),
                  QStringLiteral("--auth-root-authentication-method=normal"),
                  QStringLiteral("--skip-test-db")},
                 {}, error))
        return false;
    m_port = freePort();
    return launch(error);
}

bool MariaDbFixture::launch(QString *error)
{
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    m_server->start(QStringLiteral("mariadbd"),
                    {QStringLiteral("--no-defaults"),
                     QStringLiteral("--datadir=") + m_dir->filePath(QStringLiteral("data")),
                     QStringLiteral("--tmpdir=") + m_dir->filePath(QStringLiteral("tmp")),
                     QStringLiteral("--socket=") + m_dir->filePath(QStringLiteral("sock")),
                     QStringLiteral("--port=%1").arg(m_port),
                     QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--user=root"),
                     QStringLiteral("--pid-file=") + m_dir->filePath(QStringLiteral("pid")),
                     QStringLiteral("--log-error=") + m_dir->filePath(QStringLiteral("err"))});
    if (!m_server->waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("mariadbd does not start");
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Polls every 200 ms for up to 60 s; a server that has exited ends the wait early instead of
    // being pinged until the deadline.
    while (clock.elapsed() < 60000) {
        if (m_server->state() != QProcess::Running)
            break;
        if (runTool(QStringLiteral("mariadb-admin"),
                    {QStringLiteral("--no-defaults"),
                     QStringLiteral("--socket=") + m_dir->filePath(QStringLiteral("sock")),
                     QStringLiteral("-uroot"), QStringLiteral("ping")},
                    {}, nullptr))
            return true;
        QThread::msleep(200);
    }
    // The reason comes from the server's error log in the fixture folder, since the merged output
    // of mariadbd is not read here.
    if (error) {
        QFile log(m_dir->filePath(QStringLiteral("err")));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("mariadbd is not ready: ") + QString::fromLocal8Bit(log.readAll());
    }
    return false;
}

void MariaDbFixture::stop()
{
    // The server is stopped before its data folder is deleted, so the folder is not removed from
    // under a running mariadbd.
    pause();
    m_dir.reset();
}

void MariaDbFixture::pause()
{
    if (!m_server)
        return;
    if (m_server->state() == QProcess::Running) {
        // Asks for a clean shutdown first and waits up to 30 s; only a server that outlasts that
        // is killed.
        m_server->terminate();
        if (!m_server->waitForFinished(30000)) {
            m_server->kill();
            m_server->waitForFinished(5000);
        }
    }
    m_server.reset();
}

bool MariaDbFixture::resume(QString *error)
{
    return launch(error);
}

bool MariaDbFixture::running() const
{
    return m_server && m_server->state() == QProcess::Running;
}

bool MariaDbFixture::execute(const QString &sql, const QString &database, QString *error) const
{
    QStringList arguments{QStringLiteral("--no-defaults"),
                          QStringLiteral("--socket=") + m_dir->filePath(QStringLiteral("sock")),
                          QStringLiteral("-uroot")};
    // A non-empty database name is passed as the client's positional argument, which makes it the
    // default database for the statements.
    if (!database.isEmpty())
        arguments.append(database);
    return runTool(QStringLiteral("mariadb"), arguments, sql.toUtf8(), error);
}

bool MariaDbFixture::createAlertDatabase(const QString &database, const QString &user,
                                         const QString &password, QString *error) const
{
    QFile schema(schemaPath());
    if (!schema.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("no schema file ") + schemaPath();
        return false;
    }
    const QString create = QStringLiteral("CREATE DATABASE `%1`;\n"
                                          "CREATE USER '%2'@'127.0.0.1' IDENTIFIED BY '%3';\n"
                                          "GRANT ALL ON `%1`.* TO '%2'@'127.0.0.1';\n")
                               .arg(database, user, password);
    // The && stops after a failed creation, so the schema is loaded only into a database that now
    // exists, and error holds the first failure.
    return execute(create, {}, error) &&
           execute(QString::fromUtf8(schema.readAll()), database, error);
}
