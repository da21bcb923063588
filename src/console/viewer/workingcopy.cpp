#include "console/viewer/workingcopy.h"

#include <QFile>
#include <QFileInfo>

namespace qv {

QString workingcopypath(const QString &programFolder)
{
    return programFolder + QStringLiteral("quorvane.ids");
}

CopyOutcome copytoworkingcopy(const QString &source, const QString &target, QString *error)
{
    const QFileInfo info(source);
    if (!info.exists())
        return CopyOutcome::SourceMissing;
    // Reading a FIFO or a device would never end; a folder cannot be copied.
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("not a regular file");
        return CopyOutcome::Failed;
    }
    if (QFile::exists(target) && !QFile::remove(target)) {
        if (error)
            *error = QStringLiteral("the previous working copy cannot be removed");
        return CopyOutcome::Failed;
    }
    // QFile::copy writes a temporary file and renames it when complete, and clones or copies
    // in the kernel where it can.
    QFile file(source);
    if (!file.copy(target)) {
        if (error)
            *error = file.errorString();
        return CopyOutcome::Failed;
    }
    return CopyOutcome::Copied;
}

} // namespace qv
