/*
 * Takes the documentation pictures in a fixed order: each page panel, then the tray menu, the
 * About window, the splash picture and a composed sheet of the tray images. Each picture is
 * written as a PNG into the folder through savepicture. run shows the window from the tray first,
 * switches pages through the main window's showpanel, and calls settle between showing something
 * and grabbing it. The first failed save ends the tour with false and the reason in error.
 */
#include "screenshottour.h"

#include "aboutform.h"
#include "console/base/pagenumbers.h"
#include "console/base/ui/picturefile.h"
#include "consoletray.h"
#include "emblem.h"
#include "idssplash.h"
#include "mainwindow.h"

#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace qv {

QString ScreenshotTour::folderFromEnvironment()
{
    // qEnvironmentVariable gives an empty string when the variable is not set.
    return qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
}

ScreenshotTour::ScreenshotTour(TForm1 *window, QString folder, QObject *parent)
    : QObject(parent), m_window(window), m_folder(std::move(folder))
{}

bool ScreenshotTour::run(QString *error)
{
    // QDir::mkpath also returns true when the folder already exists, so a second tour into the
    // same folder overwrites its files.
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder ") + m_folder;
        return false;
    }
    m_window->showFromTray();
    settle(150);
    for (int page : TForm1::pageNumbers()) {
        m_window->showpanel(page);
        settle(150);
        // The page number is zero-padded to two digits so the files sort by page: page 3 with the
        // panel's object name N gives "page-03-N.png".
        const QString name = QStringLiteral("page-%1-%2.png")
                                 .arg(page, 2, 10, QLatin1Char('0'))
                                 .arg(m_window->pagePanel(page)->objectName());
        if (!save(m_window->grab(), name, error))
            return false;
    }
    // Leaves the window on the Configuration page once every page has been photographed.
    m_window->showpanel(pagenumber::Configuration);

    QMenu *menu = m_window->tray()->menu();
    menu->popup(m_window->mapToGlobal(QPoint(200, 120)));
    settle(150);
    const bool menuSaved = save(menu->grab(), QStringLiteral("tray-menu.png"), error);
    // The menu is hidden before the save result is checked, so a failed save does not leave the
    // popup open.
    menu->hide();
    if (!menuSaved)
        return false;

    m_window->changetoabout();
    settle(150);
    const bool aboutSaved =
        save(m_window->aboutWindow()->grab(), QStringLiteral("about.png"), error);
    // Closed before the check for the same reason as the tray menu.
    m_window->aboutWindow()->close();
    if (!aboutSaved || !save(Tidssplash::picture(), QStringLiteral("splash.png"), error))
        return false;

    // The tray images side by side, large and at tray size: frames 0-7, then the stopped image.
    const int big = 64;
    const int small = 22;
    // One cell of big + 8 = 72 pixels per image, with an 8-pixel left margin. The height of 64 +
    // 22 + 24 = 110 holds the large row, the small row and their gaps.
    QPixmap sheet((emblem::RunningFrameCount + 1) * (big + 8) + 8, big + small + 24);
    sheet.fill(QColor(60, 60, 60));
    QPainter painter(&sheet);
    // The loop runs one step past the last running frame so that the final cell holds the stopped
    // image.
    for (int i = 0; i <= emblem::RunningFrameCount; ++i) {
        const QImage image = i < emblem::RunningFrameCount ? m_window->tray()->frameImage(i)
                                                           : m_window->tray()->stoppedImage();
        // Cell i starts at x = 8 + 72·i: cell 0 at 8, cell 1 at 80. The small copy is centred
        // under the large one at x + 21, y = 80.
        const int x = 8 + i * (big + 8);
        painter.drawImage(QRect(x, 8, big, big), image);
        painter.drawImage(
            QRect(x + (big - small) / 2, big + 16, small, small),
            image.scaled(small, small, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // The painter is ended before the sheet is saved, so no painting is still active on the pixmap
    // when it is written.
    painter.end();
    return save(sheet, QStringLiteral("tray-images.png"), error);
}

bool ScreenshotTour::save(const QPixmap &pixmap, const QString &name, QString *error)
{
    return savepicture(pixmap, m_folder, name, error);
}

} // namespace qv
