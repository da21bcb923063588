/*
 * Produces the single line of Apache's password file in Basic (APR1 MD5-crypt with a random salt)
 * or Digest (hex MD5 of user:realm:password) form. basicLine combines randomSalt and apr1, while
 * digestLine needs no salt.
 */
#include "setup/apachepasswords.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <apr_md5.h>

namespace qv {

QString ApachePasswords::basicLine(const QString &user, const QString &password)
{
    const QString hash = apr1(password, randomSalt());
    // An empty hash means apr1 failed, and the empty result is what makes
    // BundleFiles::writepasswords stop the run.
    return hash.isEmpty() ? QString() : user + QLatin1Char(':') + hash;
}

QString ApachePasswords::digestLine(const QString &user, const QString &realm,
                                    const QString &password)
{
    const QByteArray secret =
        (user + QLatin1Char(':') + realm + QLatin1Char(':') + password).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(secret, QCryptographicHash::Md5).toHex();
    return user + QLatin1Char(':') + realm + QLatin1Char(':') + QString::fromLatin1(digest);
}

QString ApachePasswords::apr1(const QString &password, const QString &salt)
{
    const QByteArray clear = password.toUtf8();
    const QByteArray setting = QByteArrayLiteral("$apr1$") + salt.toLatin1();
    // The hash is "$apr1$", at most 8 salt characters, "$" and 22 characters.
    char hash[64] = {};
    // A nonzero status from APR is a failure; the 64-byte buffer leaves room beyond the 37
    // characters and the terminating NUL.
    if (apr_md5_encode(clear.constData(), setting.constData(), hash, sizeof hash) != 0)
        return {};
    return QString::fromLatin1(hash);
}

QString ApachePasswords::randomSalt()
{
    static const char alphabet[] =
        "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString salt;
    for (int i = 0; i < 8; ++i)
        salt += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(64)]);
    return salt;
}

} // namespace qv
