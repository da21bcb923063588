// Oinkmaster's configuration: any bytes are read, and the file written with the options read
// from it reads back to the same options.

#include "console/maintenance/oinkmasterconf.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const TOinkmasterOptions options = readoinkmasterconf(text);
    fuzz::require(readoinkmasterconf(writeoinkmasterconf(text, options)) == options,
                  "the written options read back the same");
    return 0;
}
