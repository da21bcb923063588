#pragma once

#include <QObject>
#include <QString>

namespace qv {

class TForm1;

// Saves pictures of the console for the documentation and for review: every page panel, the
// tray menu, the About window, the splash and the tray images. Run by the screenshot script
// through the environment variable QUORVANE_SCREENSHOT_DIR.
class ScreenshotTour : public QObject
{
    Q_OBJECT

public:
    static QString folderFromEnvironment();

    ScreenshotTour(TForm1 *window, QString folder, QObject *parent = nullptr);

    // Takes every picture; false (with the reason) when a file could not be written.
    bool run(QString *error = nullptr);

private:
    bool save(const QPixmap &pixmap, const QString &name, QString *error);

    TForm1 *m_window;
    QString m_folder;
};

} // namespace qv
