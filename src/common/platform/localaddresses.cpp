#include "common/platform/localaddresses.h"

#include <QAbstractSocket>
#include <QNetworkInterface>

namespace qv {

QStringList getlocaladdresses()
{
    // Only interfaces that are up, in the order the system lists them.
    return localaddresstexts(QNetworkInterface::allAddresses());
}

QStringList localaddresstexts(const QList<QHostAddress> &addresses)
{
    QStringList texts;
    for (const QHostAddress &address : addresses) {
        if (texts.size() >= maxlocaladdresses)
            break;
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback())
            continue;
        texts.append(address.toString());
    }
    return texts;
}

} // namespace qv
