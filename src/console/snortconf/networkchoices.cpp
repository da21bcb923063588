/*
 * Builds what "Update lists" offers from a list of addresses and a list of capture adapters;
 * updateips fills both from this machine. Rows, names and descriptions are appended together, so
 * index i refers to the same adapter in all three lists.
 */
#include "console/snortconf/networkchoices.h"

#include "common/platform/localaddresses.h"

namespace qv {

TNetworkChoices networkchoices(const QStringList &addresses, const CaptureAdapterList &adapters)
{
    TNetworkChoices choices;
    choices.ipchoices = addresses;
    choices.adaptererror = adapters.error;
    int number = 0;
    for (const CaptureAdapter &adapter : adapters.adapters) {
        ++number;
        choices.adapterrows.append(QString::number(number) + QStringLiteral(": ") + adapter.name);
        choices.adapternames.append(adapter.name);
        choices.adapterdescriptions.append(adapter.description);
    }
    return choices;
}

TNetworkChoices updateips()
{
    return networkchoices(getlocaladdresses(), findcaptureadapters());
}

QString adapterinterface(const TNetworkChoices &choices, int row)
{
    // QList::value gives an empty string for any row out of range, including -1.
    return choices.adapternames.value(row);
}

} // namespace qv
