// Snort's configuration file: any text is read (lines the reader does not understand are
// skipped), and what the model then holds is written as a configuration that reads again.

#include "console/snortconf/configreader.h"
#include "console/snortconf/configwriter.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/snortconfig.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace qv;

namespace {

// Truncates any earlier content and counts a short write as failure, so the reader never sees part
// of an earlier input.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Static, so one folder serves every run of the target. Each run overwrites the same
    // snort.conf in it.
    static QTemporaryDir folder;
    fuzz::require(folder.isValid(), "a temporary folder");
    const QString confPath = folder.filePath(QStringLiteral("snort.conf"));
    fuzz::require(
        writeFile(confPath, QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))),
        "the input is written");

    TSnortConfig config;
    // An empty handler discards the reader's information messages.
    config.setinformationhandler([](const QString &) {});
    TInlineSettings inlinesettings;
    // The folder path with a trailing slash and the inline settings are given to both reads.
    const ReadContext context{folder.path() + QLatin1Char('/'), &inlinesettings};
    QString error;
    // Any bytes must read. The error text is not looked at.
    fuzz::require(readconf(confPath, config, context, &error) == ReadConfResult::read,
                  "any text is read");

    // The built configuration replaces the input in the same file, so the second read uses the
    // same path and context.
    fuzz::require(writeFile(confPath, buildconf(config, inlinesettings)), "the text is written");
    // A fresh model, so nothing from the first read carries over. The inline settings object is
    // the one filled by the first read.
    TSnortConfig again;
    again.setinformationhandler([](const QString &) {});
    fuzz::require(readconf(confPath, again, context, &error) == ReadConfResult::read,
                  "the written configuration is read");
    return 0;
}
