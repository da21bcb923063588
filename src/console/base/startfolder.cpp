#include "console/base/startfolder.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

QString existingFolderOf(const QString &path, const QString &fallback)
{
    const QFileInfo info(path);
    if (!path.isEmpty() && info.isAbsolute() && info.absoluteDir().exists())
        return info.absolutePath();
    if (!fallback.isEmpty() && QFileInfo(fallback).isDir())
        return fallback;
    return QDir::homePath();
}

} // namespace qv
