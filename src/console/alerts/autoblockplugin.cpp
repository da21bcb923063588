/*
 * Calls the AutoBlock plugin's two exports, loading the library for a single call. Both entry
 * points go through callExport, which checks the path, loads the library, resolves the named
 * symbol and invokes it through a lambda from the caller. Each stage that can fail maps to its own
 * CallResult.
 */
#include "console/alerts/autoblockplugin.h"

#include <QFileInfo>
#include <QLibrary>
#include <vector>

namespace qv::autoblockplugin {

namespace {

using BlockIps = void (*)(const char *, const char *const *, int);
using LoadSetup = void (*)();

// Returns at the first stage that fails. Once the library has loaded, it is unloaded again whether
// or not the export was found.
template <typename Function, typename Call>
CallResult callExport(const QString &path, const char *name, Call call)
{
    if (!usable(path))
        return CallResult::NotUsable;
    QLibrary library(path);
    if (!library.load())
        return CallResult::NotLoaded;
    const auto function = reinterpret_cast<Function>(library.resolve(name));
    CallResult result = CallResult::NoExport;
    if (function) {
        call(function);
        result = CallResult::Called;
    }
    library.unload();
    return result;
}

} // namespace

bool usable(const QString &path)
{
    if (path.isEmpty() || path.size() > MaxPathLength)
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

CallResult blockips(const QString &path, const QString &folder, const QStringList &entries)
{
    const QByteArray nativeFolder = folder.toLocal8Bit();
    // The byte arrays in texts must stay alive through the call, because pointers only holds their
    // constData. The pointer array ends with a null entry in addition to the count that is passed.
    std::vector<QByteArray> texts;
    texts.reserve(entries.size());
    for (const QString &entry : entries)
        texts.push_back(entry.toLocal8Bit());
    std::vector<const char *> pointers;
    pointers.reserve(texts.size() + 1);
    for (const QByteArray &text : texts)
        pointers.push_back(text.constData());
    pointers.push_back(nullptr);
    return callExport<BlockIps>(path, "blockips", [&](BlockIps function) {
        function(nativeFolder.constData(), pointers.data(), int(texts.size()));
    });
}

CallResult loadsetup(const QString &path)
{
    return callExport<LoadSetup>(path, "loadsetup", [](LoadSetup function) { function(); });
}

} // namespace qv::autoblockplugin
