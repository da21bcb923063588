// The classification file: any bytes are read, and the file written from what was read reads
// back to the same classes.

#include "console/ruletools/classificationfile.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<TClassification> classes = readclassificationfile(bytes);
    fuzz::require(classnames(bytes).size() == classes.size(), "every class has a name");
    fuzz::require(readclassificationfile(writeclassificationfile(classes)) == classes,
                  "the written classes read back the same");
    return 0;
}
