#include "console/base/ui/filedialog.h"

#include <QFileDialog>

namespace qv {

namespace {

struct TestState
{
    bool on = false;
    QList<QString> names;
    QList<FileDialog::Asked> asked;
};

TestState &testState()
{
    static TestState state;
    return state;
}

} // namespace

QString FileDialog::getOpenFileName(QWidget *parent, const QString &title, const QString &dir,
                                    const QString &filter)
{
    QString name;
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

QString FileDialog::getExistingDirectory(QWidget *parent, const QString &title, const QString &dir)
{
    QString name;
    if (answer(Kind::Directory, title, dir, QString(), name))
        return name;
    return QFileDialog::getExistingDirectory(parent, title, dir);
}

void FileDialog::setTestMode(bool on)
{
    TestState &state = testState();
    state.on = on;
    state.names.clear();
    state.asked.clear();
}

bool FileDialog::testMode()
{
    return testState().on;
}

void FileDialog::setNextFileName(const QString &name)
{
    testState().names.append(name);
}

QList<FileDialog::Asked> FileDialog::asked()
{
    return testState().asked;
}

void FileDialog::clearAsked()
{
    testState().asked.clear();
}

bool FileDialog::answer(Kind kind, const QString &title, const QString &dir, const QString &filter,
                        QString &name)
{
    TestState &state = testState();
    if (!state.on)
        return false;
    state.asked.append({kind, title, dir, filter});
    name = state.names.isEmpty() ? QString() : state.names.takeFirst();
    return true;
}

} // namespace qv
