/*
 * Writes a self-signed certificate and its key into a folder by running the openssl command and
 * waiting for it to finish.
 */
#include "localcertificate.h"

#include <QProcess>

bool LocalCertificate::make(const QString &folder, const QString &name, const QStringList &altnames,
                            QString *error)
{
    // Both paths are set before openssl runs, so they hold names even when make fails; folder
    // /tmp/x and name smtp give /tmp/x/smtp.crt and /tmp/x/smtp.key.
    certificatefile = folder + QStringLiteral("/") + name + QStringLiteral(".crt");
    keyfile = folder + QStringLiteral("/") + name + QStringLiteral(".key");
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=") + name, QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=") + altnames.join(QLatin1Char(',')),
                   QStringLiteral("-keyout"), keyfile, QStringLiteral("-out"), certificatefile});
    // Success needs openssl to finish within 30 seconds and exit normally with code 0. Otherwise
    // the error text holds the process error string followed by all that openssl printed, since
    // both channels were merged.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl req failed: ") + openssl.errorString() +
                 QStringLiteral(" ") + QString::fromLocal8Bit(openssl.readAll());
        return false;
    }
    return true;
}
