/*
 * Writes window pictures as PNG files through a save file, and keeps the event loop running for a
 * while before a picture is taken.
 */
#include "console/base/ui/picturefile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSaveFile>
#include <QThread>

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

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The clock is checked before any events are processed, so settle(0) or a negative ms returns
    // at once.
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

} // namespace qv
