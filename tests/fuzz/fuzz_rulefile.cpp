// A rule file: any bytes are read, and writing what was read gives a file that reads back to
// the same rules and lines, and writes the same bytes again.

#include "console/ruletools/rulefile.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TRuleFileText read = readrulefile(bytes);
    const QByteArray written = writerulefile(read.rows, read.trailer, read.lineending, read.latin1);
    const TRuleFileText again = readrulefile(written);
    fuzz::require(again.rows == read.rows && again.trailer == read.trailer,
                  "the written rules and lines read back the same");
    fuzz::require(writerulefile(again.rows, again.trailer, again.lineending, again.latin1) ==
                      written,
                  "a second write gives the same bytes");
    return 0;
}
