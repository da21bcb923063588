/*
 * Runs a ScreenshotTour over a main window, then checks the PNG files it saved and that the window
 * is left as it started. A second case puts the target folder below an ordinary file, and expects
 * run to fail with that path in its error text. The checks read the files as soon as run returns,
 * so the tour must finish inside run.
 */
#include "console/base/ui/messagebox.h"
#include "console/shell/ui/consoletray.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/screenshottour.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

class TestScreenshotTour : public QObject
{
    Q_OBJECT

private slots:
    void everyPageAndWindowIsSaved();
    void unwritableFolderIsReported();
};

void TestScreenshotTour::everyPageAndWindowIsSaved()
{
    MessageBox::setTestMode(true);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TForm1 window;
    // Forces the tray to count as available, which the tray-menu shot checked below depends on.
    window.hooks().trayAvailable = [] { return true; };
    // Counts TForm1::ended over the whole tour; it must still be zero at the end.
    QSignalSpy ended(&window, &TForm1::ended);
    ScreenshotTour tour(&window, dir.filePath(QStringLiteral("shots")));
    QString error;
    QVERIFY2(tour.run(&error), qPrintable(error));

    const QDir shots(dir.filePath(QStringLiteral("shots")));
    for (int page : TForm1::pageNumbers()) {
        // Zero-padded page number plus the panel's object name, e.g. page 3 with panel Pane gives
        // page-03-Pane.png.
        const QString name = QStringLiteral("page-%1-%2.png")
                                 .arg(page, 2, 10, QLatin1Char('0'))
                                 .arg(window.pagePanel(page)->objectName());
        const QImage image(shots.filePath(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        // Every page shot has exactly the client area size.
        QCOMPARE(image.size(), QSize(TForm1::ClientWidth, TForm1::ClientHeight));
    }
    for (const char *name : {"tray-menu.png", "about.png", "splash.png", "tray-images.png"})
        QVERIFY2(!QImage(shots.filePath(QLatin1String(name))).isNull(), name);
    QCOMPARE(QImage(shots.filePath(QStringLiteral("splash.png"))).size(), QSize(520, 317));
    // The tour leaves the console as it found it: page 1, menu closed, main window usable.
    QCOMPARE(window.currentPage(), 1);
    QVERIFY(!window.tray()->menu()->isVisible());
    QVERIFY(window.isEnabled());
    QCOMPARE(ended.count(), 0);
}

void TestScreenshotTour::unwritableFolderIsReported()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TForm1 window;
    // The path cannot be created because "file" is a regular file, so run must return false and
    // name the path.
    ScreenshotTour tour(&window, dir.filePath(QStringLiteral("file/shots")));
    QString error;
    QVERIFY(!tour.run(&error));
    QVERIFY(error.contains(QStringLiteral("file/shots")));
}

QTEST_MAIN(TestScreenshotTour)
#include "tst_screenshottour.moc"
