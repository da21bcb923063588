#include "username.h"

#include <QByteArray>
#include <QFile>
#include <pwd.h>
#include <unistd.h>

namespace qv {

QString userName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    QByteArray buffer(size > 0 ? size : 16384, Qt::Uninitialized);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), size_t(buffer.size()), &found) == 0 && found &&
        found->pw_name && *found->pw_name)
        return QFile::decodeName(found->pw_name);
    // No passwd entry (a container with an unknown uid): the name of the log-in session.
    char login[256] = {};
    if (getlogin_r(login, sizeof login) == 0 && *login)
        return QFile::decodeName(login);
    return QString();
}

} // namespace qv
