/*
 * Test fixture that extends ConsoleFixture with the rules wizard installed on its window and
 * session. It also has helpers to reach the session's Snort configuration, to write input files
 * into the temporary folder and to collect the texts of the message boxes shown so far.
 */
#pragma once

#include "console/app/installruleswizard.h"
#include "console/base/ui/messagebox.h"
#include "console/snortconf/snortconfig.h"
#include "support/consolefixture.h"

#include <QFile>
#include <QTest>
#include <stdexcept>

// Pages 2 and 24 installed on the console fixture's main window and session.
struct RulesWizardFixture : ConsoleFixture
{
    RulesWizardFixture()
    {
        // Throws, so no test body runs on a fixture without a folder.
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        // restart runs before installRulesWizard, which is handed the fixture's window and
        // session.
        restart();
        pages = qv::installRulesWizard(window.get(), session.get());
    }

    qv::TSnortConfig &config() const { return *session->snortConfig(); }

    // Writes a file below the temporary folder and returns its path.
    QString writeFile(const QString &name, const QByteArray &content) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // A failed open or a short write throws instead of returning the path of an incomplete
        // file.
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

    qv::RulesWizardPages pages;
};
