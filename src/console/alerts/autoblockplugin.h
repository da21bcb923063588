#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The AutoBlock plugin contract: a shared library exporting
//   void blockips(const char *folder, const char *const *entries, int count)
//   void loadsetup(void)
// loaded for each call and unloaded right after it.
namespace autoblockplugin {

inline constexpr int MaxPathLength = 255;

// At most 255 characters and an existing file.
bool usable(const QString &path);

enum class CallResult
{
    NotUsable,
    NotLoaded,
    NoExport,
    Called
};

CallResult blockips(const QString &path, const QString &folder, const QStringList &entries);
CallResult loadsetup(const QString &path);

} // namespace autoblockplugin

} // namespace qv
