// Rule files and option lists from outside: reading, writing back and the option codec must
// never crash, and a file written back must read as the same rules and lines.
#include "console/ruletools/classificationfile.h"
#include "console/ruletools/rulefile.h"
#include "console/ruletools/ruleoptioncodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace qv;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const TRuleFileText file = readrulefile(bytes);
    const QByteArray written = writerulefile(file.rows, file.trailer, file.lineending, file.latin1);
    const TRuleFileText again = readrulefile(written);
    if (again.rows != file.rows || again.trailer != file.trailer)
        std::abort();
    for (const TRuleRow &row : file.rows) {
        TRuleOptions options;
        parseoptions(row.entry.options, options);
        buildoptions(options);
    }
    readclassificationfile(bytes);
    return 0;
}
