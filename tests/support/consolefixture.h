#pragma once

// Header-only: the other files here are linked into logic-only tests that have no widgets, so
// only ui tests include this.

#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/snortconfig.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>

// A main window and a console session over a temporary folder, which is both the program folder
// and the home of the settings tree; message boxes and file dialogs are answered by the test.
class ConsoleFixture
{
public:
    ConsoleFixture()
    {
        qv::MessageBox::setTestMode(true);
        qv::MessageBox::clearShown();
        qv::FileDialog::setTestMode(true);
    }

    ~ConsoleFixture()
    {
        session.reset();
        window.reset();
        qv::MessageBox::setTestMode(false);
        qv::FileDialog::setTestMode(false);
    }

    ConsoleFixture(const ConsoleFixture &) = delete;
    ConsoleFixture &operator=(const ConsoleFixture &) = delete;

    QString programFolder() const { return dir.path() + QLatin1Char('/'); }
    QString treePath() const { return dir.filePath(QStringLiteral("registry.reg")); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // Starts the console, or starts it again as a new run would: the old session goes before
    // the new one reads the settings tree.
    void restart()
    {
        session.reset();
        window = std::make_unique<qv::TForm1>();
        session = std::make_unique<qv::ConsoleSession>(window.get(), programFolder(), treePath());
    }

    template <typename T> T *control(const char *name) const
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            throw std::runtime_error(name);
        return widget;
    }

    QTemporaryDir dir;
    std::unique_ptr<qv::TForm1> window;
    std::unique_ptr<qv::ConsoleSession> session;
};

// The three editing locks with the message and page of their refusal, as a _data() table with
// the columns list, message and page.
inline void addLockRefusalRows()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page");
    QTest::newRow("variables") << int(qv::TEditList::variables)
                               << QStringLiteral("Variables wizard: modify the list first") << 21;
    QTest::newRow("output") << int(qv::TEditList::output)
                            << QStringLiteral("Output plugins wizard: modify the list first") << 23;
    QTest::newRow("rule files") << int(qv::TEditList::rulefiles)
                                << QStringLiteral("Ruleset wizard: modify the list first") << 24;
}
