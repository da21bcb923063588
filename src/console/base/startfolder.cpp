/*
 * Returns the absolute folder of path when path is non-empty and that folder exists, else an empty
 * string.
 */
#include "console/base/startfolder.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

QString existingFolderOf(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.absoluteDir().exists() ? info.absolutePath() : QString();
}

} // namespace qv
