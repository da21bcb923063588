#pragma once

#include <QString>

namespace qv {

// The one line of the bundle's Apache password file. The password itself is never written.
class ApachePasswords
{
public:
    // user + ":" + the password in Apache's APR1 MD5-crypt form with a fresh random salt, as
    // Apache's own password tool writes it for Basic authentication; empty when the hash fails.
    static QString basicLine(const QString &user, const QString &password);
    // user + ":" + realm + ":" + the lower-case hex MD5 of user:realm:password, the form of
    // Apache's digest password files.
    static QString digestLine(const QString &user, const QString &realm, const QString &password);
    // The APR1 MD5-crypt hash of the password with the given salt (at most 8 characters of
    // "./0-9A-Za-z"): "$apr1$" + salt + "$" + 22 characters.
    static QString apr1(const QString &password, const QString &salt);
    // 8 salt characters from the system's random source.
    static QString randomSalt();
};

} // namespace qv
