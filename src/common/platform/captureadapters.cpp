#include "common/platform/captureadapters.h"

// The capture library is optional at build time; without it there are no adapters to offer.
#if __has_include(<pcap/pcap.h>)

#include <pcap/pcap.h>

namespace qv {

CaptureAdapterList findcaptureadapters()
{
    CaptureAdapterList result;
    char errbuf[PCAP_ERRBUF_SIZE] = {};
    pcap_if_t *devices = nullptr;
    if (pcap_findalldevs(&devices, errbuf) != 0) {
        result.error = QString::fromLocal8Bit(errbuf);
        return result;
    }
    for (const pcap_if_t *device = devices; device; device = device->next) {
        result.adapters.append(
            {QString::fromLocal8Bit(device->name),
             device->description ? QString::fromLocal8Bit(device->description) : QString()});
    }
    pcap_freealldevs(devices);
    return result;
}

} // namespace qv

#else

namespace qv {

CaptureAdapterList findcaptureadapters()
{
    return {{}, QStringLiteral("This build has no capture library.")};
}

} // namespace qv

#endif
