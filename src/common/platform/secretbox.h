#pragma once

#include <QString>

namespace qv {

// Protects a secret (the alert database password) for storage in the settings tree: libsodium
// secretbox with a per-installation key file (mode 0600), stored as Base64 of magic + nonce +
// ciphertext. The clear text is never written or logged.
class SecretBox
{
public:
    // The key file lives at keyFilePath; it is created on first protect().
    explicit SecretBox(QString keyFilePath);

    // The key file beside the given settings file.
    static QString keyFileBeside(const QString &settingsFilePath);

    // Empty text stays empty. Returns an empty optional-like failure through ok.
    QString protect(const QString &clearText, bool *ok = nullptr, QString *error = nullptr) const;

    struct Unprotected
    {
        QString clearText;
        bool wasProtected = false; // false: the stored value was taken as the clear text itself
    };
    // A stored value that does not decode is taken as a clear password (older settings).
    Unprotected unprotect(const QString &stored) const;

private:
    QString m_keyFilePath;
};

} // namespace qv
