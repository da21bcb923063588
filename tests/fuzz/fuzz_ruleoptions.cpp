// A rule's option list: any text is parsed, and the list built from it parses into the same
// option set, so updating a rule unchanged never changes what it detects.

#include "console/ruletools/ruleoptioncodec.h"
#include "fuzzcheck.h"

#include <QString>
#include <cstddef>
#include <cstdint>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    TRuleOptions options;
    parseoptions(text, options);
    const QString built = buildoptions(options);
    TRuleOptions again;
    parseoptions(built, again);
    fuzz::require(buildoptions(again) == built, "a built option list builds the same again");
    return 0;
}
