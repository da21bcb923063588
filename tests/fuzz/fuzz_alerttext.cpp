// An alert log: any bytes are parsed; every entry is a text of its own (no entry twice, in any
// case), and cleaning the list and taking each entry's address never fail.

#include "console/alerts/alerttextparser.h"
#include "console/alerts/cleanblocklist.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QSet>
#include <cstddef>
#include <cstdint>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const AlertLines lines(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    BlockList blocklist;
    fuzz::require(parsealertlog(lines, blocklist), "a text in memory is always read");
    QSet<QString> seen;
    for (const QString &entry : blocklist.entries()) {
        fuzz::require(!entry.isEmpty(), "no empty entry");
        fuzz::require(!seen.contains(entry.toCaseFolded()), "no entry twice");
        seen.insert(entry.toCaseFolded());
        static_cast<void>(extractaddress(entry));
    }
    cleanblocklist(blocklist);
    return 0;
}
