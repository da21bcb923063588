#pragma once

#include <QString>
#include <QStringList>

// A self-signed certificate and its key, made for a test by the openssl command into a folder
// the test owns (a QTemporaryDir), so that no key is ever kept with the sources.
struct LocalCertificate
{
    QString certificatefile; // PEM; also the file a client trusts it by
    QString keyfile;         // PEM, EC P-256

    // altnames: subjectAltName entries such as "DNS:localhost" or "IP:127.0.0.1".
    bool make(const QString &folder, const QString &name, const QStringList &altnames,
              QString *error);
};
