// The settings tree file: any text either loads, and then writes back to a text that loads to
// the same tree, or is refused with the file name and a line number of the text.

#include "common/platform/settingsfileformat.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

using namespace qv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    SettingsNode root;
    QString error;
    if (!SettingsFileFormat::parse(text, QStringLiteral("f.reg"), &root, &error)) {
        fuzz::require(error.startsWith(QStringLiteral("f.reg, line ")),
                      "a refusal names the file and the line");
        const qsizetype line = error.mid(12).section(QLatin1Char(':'), 0, 0).toLongLong();
        fuzz::require(line >= 1 && line <= text.count('\n') + 1, "the line is one of the text");
        return 0;
    }
    const QByteArray written = SettingsFileFormat::format(root);
    SettingsNode again;
    fuzz::require(SettingsFileFormat::parse(written, QStringLiteral("g.reg"), &again, &error),
                  "what loads is written in a form that loads");
    fuzz::require(SettingsFileFormat::format(again) == written, "a second round trip is stable");
    return 0;
}
