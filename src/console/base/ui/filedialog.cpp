/*
 * Wraps Qt's static file dialogs behind one answer() check: in test mode a process-wide state
 * records each request and hands back queued names, otherwise Qt's dialog is shown unless modal
 * dialogs have ended.
 */
#include "console/base/ui/filedialog.h"

#include "console/base/ui/modaldialogs.h"

#include <QFileDialog>

namespace qv {

namespace {

// Held in a function-local static, so it is made on first use and shared by all calls in the
// process.
struct FileDialogTestState
{
    bool on = false;
    QList<QString> names;
    QList<FileDialog::Asked> asked;
};

FileDialogTestState &fileDialogTestState()
{
    static FileDialogTestState state;
    return state;
}

} // namespace

QString FileDialog::getOpenFileName(QWidget *parent, const QString &title, const QString &dir,
                                    const QString &filter)
{
    QString name;
    // A true answer() settles the result without a dialog; false falls through to Qt's dialog.
    if (answer(Kind::Open, title, dir, filter, name))
        return name;
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString FileDialog::getSaveFileName(QWidget *parent, const QString &title, const QString &dir,
                                    const QString &filter)
{
    QString name;
    if (answer(Kind::Save, title, dir, filter, name))
        return name;
    return QFileDialog::getSaveFileName(parent, title, dir, filter);
}

QString FileDialog::getFileName(QWidget *parent, const QString &title, const QString &dir,
                                const QString &filter)
{
    QString name;
    if (answer(Kind::Name, title, dir, filter, name))
        return name;
    // The file is only named here, so an existing one is no reason to ask about replacing it.
    return QFileDialog::getSaveFileName(parent, title, dir, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString FileDialog::getExistingDirectory(QWidget *parent, const QString &title, const QString &dir)
{
    QString name;
    if (answer(Kind::Directory, title, dir, QString(), name))
        return name;
    return QFileDialog::getExistingDirectory(parent, title, dir);
}

// Switching mode either way drops queued names and recorded requests.
void FileDialog::setTestMode(bool on)
{
    FileDialogTestState &state = fileDialogTestState();
    state.on = on;
    state.names.clear();
    state.asked.clear();
}

bool FileDialog::testMode()
{
    return fileDialogTestState().on;
}

void FileDialog::setNextFileName(const QString &name)
{
    fileDialogTestState().names.append(name);
}

QList<FileDialog::Asked> FileDialog::asked()
{
    return fileDialogTestState().asked;
}

void FileDialog::clearAsked()
{
    fileDialogTestState().asked.clear();
}

bool FileDialog::answer(Kind kind, const QString &title, const QString &dir, const QString &filter,
                        QString &name)
{
    FileDialogTestState &state = fileDialogTestState();
    // The name is cleared first so that when modaldialogsended() is true the caller gets an empty
    // name, read as cancelled.
    if (!state.on) {
        // The console is ending: the dialog answers as cancelled without showing.
        name.clear();
        return modaldialogsended();
    }
    state.asked.append({kind, title, dir, filter});
    // Names are used first in, first out; an empty queue gives an empty name, which callers read
    // as cancelled.
    name = state.names.isEmpty() ? QString() : state.names.takeFirst();
    return true;
}

} // namespace qv
