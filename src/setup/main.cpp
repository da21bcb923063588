/*
 * Starts the setup tool: it loads the settings tree, builds the setup window with an Environment
 * whose callbacks reach the real platform, and runs the event loop. The tree is loaded before any
 * window exists, and a load failure ends the program with code 1 after a message box. When
 * MARSHLIGHT_SCREENSHOT is set, the window saves a picture of itself and quits without waiting for
 * the user.
 */
#include "common/platform/autostart.h"
#include "common/platform/captureadapters.h"
#include "common/platform/localaddresses.h"
#include "common/platform/runninglock.h"
#include "common/platform/settingstree.h"
#include "setup/bundlefolder.h"
#include "setup/ui/setupwindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>
#include <cstdio>

namespace {

// The names come in the order the capture-adapter search returns them; the window numbers them
// from 1 in this order, and the interface number counts in it.
QStringList adapterNames()
{
    QStringList names;
    for (const qv::CaptureAdapter &adapter : qv::findcaptureadapters().adapters)
        names.append(adapter.name);
    return names;
}

// MARSHLIGHT_SCREENSHOT names a PNG file: the window is saved there once shown, and the program
// ends.
void saveScreenshotAndQuit(QWidget *window, const QString &path)
{
    // The half-second delay lets the shown window lay out and paint before it is grabbed.
    // QSaveFile writes the PNG only on commit, so a failed grab leaves no partial file. The exit
    // code is 0 on success and 1 otherwise.
    QTimer::singleShot(500, window, [window, path] {
        QSaveFile file(path);
        const bool saved =
            file.open(QIODevice::WriteOnly) && window->grab().save(&file, "PNG") && file.commit();
        if (!saved)
            std::fprintf(stderr, "marshlightconfig: cannot save %s\n", qPrintable(path));
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marshlight setup"));

    qv::SettingsTree tree(qv::SettingsTree::defaultFilePath());
    QString error;
    if (!tree.load(&error)) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), error);
        return 1;
    }

    // The pointer stays null until the setup window exists, and the information callback reads it
    // through the reference when it is called.
    qv::SetupWindow *window = nullptr;
    qv::SetupWindow::Environment environment;
    environment.localAddresses = &qv::getlocaladdresses;
    environment.adapterNames = &adapterNames;
    environment.information = [&window](const QString &text) {
        QMessageBox::information(window, QApplication::applicationName(), text);
    };
    environment.consoleRunning = [] { return qv::RunningConsoleLock(QString()).isHeldByOther(); };
    environment.enableAutostart = [](const QString &program, QString *error) {
        return qv::Autostart(QString()).enable(program, error);
    };
    environment.startConsole = [](const QString &program) {
        QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
    };
    environment.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };

    qv::SetupWindow setupWindow(qv::BundleFolder::current(), tree, environment);
    window = &setupWindow;
    setupWindow.show();

    const QString screenshot = qEnvironmentVariable("MARSHLIGHT_SCREENSHOT");
    if (!screenshot.isEmpty())
        saveScreenshotAndQuit(&setupWindow, screenshot);
    return app.exec();
}
