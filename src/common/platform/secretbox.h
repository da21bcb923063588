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

    enum class Form
    {
        Clear,        // no protected form's marker: a clear password of an older version
        Protected,    // decrypted
        Undecryptable // the marker, but the key file is missing, damaged or another one's
    };
    struct Unprotected
    {
        QString clearText; // empty unless Clear or Protected
        Form form = Form::Clear;
    };
    // Only a value without the protected form's marker is taken as a clear password; a value
    // with it that does not decrypt is never mistaken for one.
    Unprotected unprotect(const QString &stored) const;

private:
    QString m_keyFilePath;
};

} // namespace qv
