// The activity log file: any bytes give the rows before the first damage, and the rows that
// were read are written in a form that reads to the same rows.

#include "console/shell/activitylogfile.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ActivityLogFile::ReadResult read = ActivityLogFile::parse(bytes);
    const QByteArray written = ActivityLogFile::serialise(read.rows);
    const ActivityLogFile::ReadResult again = ActivityLogFile::parse(written);
    fuzz::require(again.ok(), "written rows read back without error");
    fuzz::require(again.rows == read.rows, "written rows read back the same");
    return 0;
}
