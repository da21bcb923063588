#pragma once

#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/filedialog.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/messagebox.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/installruleswizard.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>

// Pages 2 and 24 installed on a main window and a console session over a temporary settings
// tree and program folder; message boxes and file dialogs are answered by the test.
struct RulesWizardFixture
{
    RulesWizardFixture()
    {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        qv::MessageBox::setTestMode(true);
        qv::FileDialog::setTestMode(true);
        window = std::make_unique<qv::TForm1>();
        session =
            std::make_unique<qv::ConsoleSession>(window.get(), dir.path() + QLatin1Char('/'),
                                                 dir.filePath(QStringLiteral("registry.reg")));
        pages = qv::installRulesWizard(window.get(), session.get());
    }

    ~RulesWizardFixture()
    {
        session.reset();
        window.reset();
        qv::MessageBox::setTestMode(false);
        qv::FileDialog::setTestMode(false);
    }

    template <typename T> T *control(const char *name) const
    {
        T *widget = window->findChild<T *>(QLatin1String(name));
        if (!widget)
            throw std::runtime_error(name);
        return widget;
    }

    qv::TSnortConfig &config() const { return *session->snortConfig(); }

    // Writes a file below the temporary folder and returns its path.
    QString writeFile(const QString &name, const QByteArray &content) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw std::runtime_error("cannot write fixture file");
        return path;
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const qv::MessageBox::Shown &shown : qv::MessageBox::shown())
            texts.append(shown.text);
        return texts;
    }

    QTemporaryDir dir;
    std::unique_ptr<qv::TForm1> window;
    std::unique_ptr<qv::ConsoleSession> session;
    qv::RulesWizardPages pages;
};
