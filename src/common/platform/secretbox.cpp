/*
 * Seals a text with libsodium secretbox under a key from the key file, which the first protect
 * creates when missing, and stores Base64 of the marker, a random nonce, the MAC and the
 * ciphertext. unprotect decides by the marker alone whether a value is clear or sealed, then
 * decodes it strictly and opens it with the same key; it never creates a key. Key and clear bytes
 * are wiped after use.
 */
#include "secretbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <mutex>
#include <sodium.h>
#include <unistd.h>

namespace qv {

namespace {

const QByteArray magic("QVP1");

bool sodiumReady()
{
    static std::once_flag once;
    static bool ready = false;
    // sodium_init runs once even with several threads; every later call returns the first result.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

// Reads an existing key; false when the file is missing or not a key.
bool readKey(const QString &path, QByteArray *key, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    *key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key->size() != crypto_secretbox_KEYBYTES) {
        sodium_memzero(key->data(), size_t(key->size()));
        if (error)
            *error = QStringLiteral("%1: not a key file (it has the wrong size); move it away so "
                                    "that a new password can be protected")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

// Creates the key file, readable by its owner only from the first byte on. When another
// program creates it at the same moment, its key wins and is used.
bool createKey(const QString &path, QByteArray *key, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1: the folder cannot be created")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // QTemporaryFile creates its file with mode 0600.
    QTemporaryFile file(path + QLatin1String(".XXXXXX"));
    if (!file.open()) {
        if (error)
            *error =
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    QByteArray fresh(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(fresh.data()));
    // The fsync comes before the rename, so the name never points at an unwritten key.
    const bool written =
        file.write(fresh) == fresh.size() && file.flush() && ::fsync(file.handle()) == 0;
    // rename does not replace an existing file.
    if (written && file.rename(path)) {
        // Without this, the temporary object would delete the key file, now under its final name,
        // when it goes out of scope.
        file.setAutoRemove(false);
        *key = fresh;
        return true;
    }
    sodium_memzero(fresh.data(), size_t(fresh.size()));
    // A failed rename while the path exists means another creator won. Its key is read, this fresh
    // one is wiped, and its temporary file is removed.
    if (QFileInfo::exists(path))
        return readKey(path, key, error);
    if (error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

} // namespace

SecretBox::SecretBox(QString keyFilePath) : m_keyFilePath(std::move(keyFilePath)) {}

QString SecretBox::keyFileBeside(const QString &settingsFilePath)
{
    const QFileInfo info(settingsFilePath);
    return info.dir().filePath(info.completeBaseName() + QLatin1String(".key"));
}

QString SecretBox::protect(const QString &clearText, bool *ok, QString *error) const
{
    const auto fail = [ok, error](const QString &text) {
        if (ok)
            *ok = false;
        if (error)
            *error = text;
        return QString();
    };
    if (ok)
        *ok = true;
    // Empty text gives an empty result with ok true and creates no key.
    if (clearText.isEmpty())
        return QString();
    if (!sodiumReady())
        return fail(QStringLiteral("The cryptography library cannot be initialised"));

    QByteArray key;
    const bool haveKey = QFileInfo::exists(m_keyFilePath) ? readKey(m_keyFilePath, &key, error)
                                                          : createKey(m_keyFilePath, &key, error);
    if (!haveKey) {
        if (ok)
            *ok = false;
        return QString();
    }

    QByteArray clear = clearText.toUtf8();
    // For size, "hello" gives 4 + 24 + 16 + 5 = 49 bytes, which is 68 Base64 characters.
    QByteArray sealed(magic.size() + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                          clear.size(),
                      Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(sealed.data());
    std::copy(magic.begin(), magic.end(), out);
    unsigned char *nonce = out + magic.size();
    // Each call gets a fresh random nonce, so the same password sealed twice gives different text.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(clear.constData()),
                          quint64(clear.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(clear.data(), size_t(clear.size()));
    sodium_memzero(key.data(), size_t(key.size()));
    return QString::fromLatin1(sealed.toBase64());
}

SecretBox::Unprotected SecretBox::unprotect(const QString &stored) const
{
    const QByteArray latin = stored.toLatin1();
    // Text that is not pure Latin-1 cannot be Base64, so it is a clear password.
    if (stored.isEmpty() || QString::fromLatin1(latin) != stored)
        return {stored, Form::Clear};
    // The marker is looked for leniently: a damaged or cut protected value is still one.
    if (!QByteArray::fromBase64(latin).startsWith(magic))
        return {stored, Form::Clear};
    const Unprotected undecryptable{QString(), Form::Undecryptable};

    const auto decoded =
        QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &sealed = decoded.decoded;
    const qsizetype headerSize = magic.size() + crypto_secretbox_NONCEBYTES;
    // The strict decode must succeed and leave at least the marker, nonce and MAC; a value damaged
    // this far is Undecryptable, not clear.
    if (!decoded || sealed.size() < headerSize + qsizetype(crypto_secretbox_MACBYTES))
        return undecryptable;
    if (!sodiumReady())
        return undecryptable;
    QByteArray key;
    // No key is created here and the read error is dropped: a missing key only makes the value
    // undecryptable.
    if (!QFileInfo::exists(m_keyFilePath) || !readKey(m_keyFilePath, &key, nullptr))
        return undecryptable;

    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData()) + magic.size();
    const qsizetype cipherSize = sealed.size() - headerSize;
    QByteArray clear(cipherSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const int opened = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char *>(clear.data()), nonce + crypto_secretbox_NONCEBYTES,
        quint64(cipherSize), nonce, reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(key.data(), size_t(key.size()));
    // A non-zero result is a failed MAC check, from another key or altered bytes.
    if (opened != 0)
        return undecryptable;
    // The result's QString is built before the byte buffer is wiped.
    Unprotected result{QString::fromUtf8(clear), Form::Protected};
    sodium_memzero(clear.data(), size_t(clear.size()));
    return result;
}

} // namespace qv
