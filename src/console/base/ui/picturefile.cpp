#include "console/base/ui/picturefile.h"

#include <QDir>
#include <QPixmap>
#include <QSaveFile>

namespace qv {

bool savepicture(const QPixmap &picture, const QString &folder, const QString &name, QString *error)
{
    const QString path = QDir(folder).filePath(name);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write ") + path;
    return false;
}

} // namespace qv
