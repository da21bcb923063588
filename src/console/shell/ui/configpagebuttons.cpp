/*
 * Wires the configuration page's three browse buttons to file dialogs that fill the matching line
 * edits. connectConfigPageButtons looks each edit up by object name and connects the page's click
 * signals. The viewer and HTML buttons go through chooseInto, which only sets the text. The
 * alert-log button goes through setlogdirbutton, which also hands the old and new path to
 * chooselogpath so the MonitoredFileList is edited, then reports the outcome and enables Apply.
 */
#include "console/shell/ui/configpagebuttons.h"

#include "console/base/pagenumbers.h"
#include "console/base/startfolder.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/logpathchoice.h"
#include "console/shell/ui/configpage.h"
#include "console/shell/ui/mainwindow.h"

#include <QFileInfo>
#include <QLineEdit>

namespace qv {

namespace {

// An executable or HTML file chosen for a field of the viewer group; the field's own change
// handler enables Apply.
void chooseInto(ConfigPage *page, QLineEdit *edit, const QString &title, const QString &filter)
{
    // The dialog starts in the folder that existingFolderOf finds for the current text. A
    // cancelled dialog returns an empty name, which leaves the edit untouched.
    const QString name =
        FileDialog::getOpenFileName(page, title, existingFolderOf(edit->text()), filter);
    if (!name.isEmpty())
        edit->setText(name);
}

void setlogdirbutton(TForm1 *window, QLineEdit *edit, const MonitoredFileList &list)
{
    const QString current = edit->text();
    const QFileInfo info(current);
    // A path that ends in a slash or has no file part, such as "C:/logs/", proposes alert.ids in
    // that folder. "C:/logs/a.ids" proposes a.ids.
    const QString fileName = current.endsWith(QLatin1Char('/')) || info.fileName().isEmpty()
                                 ? QStringLiteral("alert.ids")
                                 : info.fileName();
    const QString folder = existingFolderOf(current);
    // The alert log often does not exist before Snort's first start, so the dialog takes new
    // names too.
    const QString chosen = FileDialog::getSaveFileName(
        window, QStringLiteral("Log/Alert file"),
        folder.isEmpty() ? fileName : folder + QLatin1Char('/') + fileName,
        QStringLiteral("Log/Alert file (*)"));
    // Cancelling still enables Apply, and it leaves both the edit and the monitored list
    // unchanged.
    if (chosen.isEmpty()) {
        window->enableapply();
        return;
    }
    // chooselogpath works on a copy of the list. The copy is written back through setFiles before
    // any outcome is acted on.
    QStringList files = list.files();
    const TLogPathChoice outcome =
        chooselogpath(files, current, chosen, QFileInfo(chosen).isFile());
    list.setFiles(files);
    edit->setText(chosen);
    switch (outcome) {
    // A full list shows the limit message and jumps to the alert detection page. This is the only
    // outcome that returns without enabling Apply, although the edit already holds the new path.
    case TLogPathChoice::full:
        MessageBox::information(window, QStringLiteral("Quorvane will only monitor 100 files."));
        window->showpanel(pagenumber::AlertDetection);
        return;
    case TLogPathChoice::missing:
        MessageBox::information(
            window, chosen + QStringLiteral(" not found -> this cause an alarm, when Snort is "
                                            "started for the first time"));
        break;
    case TLogPathChoice::added:
        break;
    }
    window->enableapply();
}

} // namespace

// The three edits are looked up once here, and the lambdas keep these pointers for as long as the
// connections live.
void connectConfigPageButtons(TForm1 *window, const MonitoredFileList &list)
{
    ConfigPage *page = window->configPage();
    auto *logpath = page->findChild<QLineEdit *>(QStringLiteral("directorylogedit"));
    auto *viewer = page->findChild<QLineEdit *>(QStringLiteral("externalviewedit"));
    auto *html = page->findChild<QLineEdit *>(QStringLiteral("externalhtmledit"));
    // The list is captured by value, so later changes to the caller's MonitoredFileList do not
    // reach this button.
    QObject::connect(page, &ConfigPage::setlogdirbuttonClicked, window,
                     [window, logpath, list] { setlogdirbutton(window, logpath, list); });
    QObject::connect(page, &ConfigPage::setexternviewerClicked, window, [page, viewer] {
        chooseInto(page, viewer, QStringLiteral("Select external viewer"),
                   QStringLiteral("External viewer (*)"));
    });
    QObject::connect(page, &ConfigPage::setexternhtmlviewerClicked, window, [page, html] {
        chooseInto(page, html, QStringLiteral("Snort HTML logfile"),
                   QStringLiteral("Snort HTML log (*.html *.htm)"));
    });
}

} // namespace qv
