#pragma once

#include "common/platform/captureadapters.h"

#include <QString>
#include <QStringList>

namespace qv {

// What "Update lists" on the parameters page offers: the home-network choices of ipedit and the
// capture adapters of adapterlist.
struct TNetworkChoices
{
    QStringList ipchoices;           // the local addresses (getlocaladdresses)
    QStringList adapterrows;         // "1: eth0", "2: any", ... the rows of adapterlist
    QStringList adapternames;        // the device name of each row, what interfaceedit takes
    QStringList adapterdescriptions; // the capture library's description of each row
    QString adaptererror;            // why the adapter list is empty; empty when it is not
};

// The choices from the given addresses and adapters: each adapter row is its 1-based number,
// ": " and its device name.
TNetworkChoices networkchoices(const QStringList &addresses, const CaptureAdapterList &adapters);

// The choices of this machine (getlocaladdresses, findcaptureadapters).
TNetworkChoices updateips();

// The text for interfaceedit when the operator picks a row of adapterlist: the device name, or
// an empty text for a row that is not there.
QString adapterinterface(const TNetworkChoices &choices, int row);

} // namespace qv
