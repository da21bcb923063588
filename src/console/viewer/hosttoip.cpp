/*
 * Resolves a host name to its first IPv4 address as dotted text through getaddrinfo.
 */
#include "console/viewer/hosttoip.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

namespace qv {

QString hosttoip(const QString &name)
{
    const QByteArray host = name.trimmed().toUtf8();
    if (host.isEmpty())
        return {};
    addrinfo hints{};
    // AF_INET limits the results to IPv4, so a name with only IPv6 addresses yields empty;
    // SOCK_STREAM avoids one result per socket type.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host.constData(), nullptr, &hints, &found) != 0 || !found)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto *address = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    const bool ok = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    return ok ? QString::fromLatin1(text) : QString();
}

} // namespace qv
