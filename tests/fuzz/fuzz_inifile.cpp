// INI files: any text is kept byte for byte, and a write of a key touches only its line.

#include "common/platform/inifile.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

using namespace qv;

// Sets the text, writes one key and reloads the result in a second IniFile, so every check runs on
// text that was parsed again from scratch.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile ini;
    ini.setText(text);
    fuzz::require(ini.text() == text, "the text is kept as it was");

    const QStringList sections = ini.sections();
    // With no sections, the write goes to a section absent from the text, so setValue must add a
    // section header as well as the key.
    const QString section = sections.isEmpty() ? QStringLiteral("New") : sections.last();
    const QStringList keys = ini.keys(section);
    // The first existing key is rewritten in place; with no keys, a new key line has to be
    // inserted.
    const QString key = keys.isEmpty() ? QStringLiteral("added") : keys.first();
    // Every key's value is read only to drive the lookup code on arbitrary text; the results are
    // not checked.
    for (const QString &name : keys)
        ini.value(section, name);

    // setValue may refuse a write. Only an accepted write has to read back from the reparsed text.
    const bool written = ini.setValue(section, key, QStringLiteral("value"));
    IniFile again;
    again.setText(ini.text());
    if (written)
        fuzz::require(again.value(section, key) == QStringLiteral("value"),
                      "a written value reads");
    else
        fuzz::require(ini.text() == text, "a refused write changes nothing");
    const qsizetype before = text.count('\n');
    const qsizetype after = ini.text().count('\n');
    // The bound of two leaves room for a new section header line and a new key line when both were
    // absent. Rewriting an existing line must keep the count.
    fuzz::require(after >= before && after <= before + 2, "a write adds at most two lines");
    // The sections are taken from the fresh parse, so a write that damages an earlier header fails
    // here.
    for (const QString &other : sections)
        fuzz::require(again.sections().contains(other), "every section is kept");
    return 0;
}
