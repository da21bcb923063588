/*
 * Runs the repository's include-check script as a separate process, first on the repository itself
 * and then on a throwaway source tree built for each data row. Each row puts one source file under
 * src/ whose second line includes one header, and creates that header. It then expects either exit
 * code 0 with no output, or exit code 1 with output containing the given text. The rows fix the
 * rank order of console folders, the ban on logic including ui/ folders, the bans on common and
 * setup including console, and the refusal of a folder without a rank.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The include check of scripts/ on small source trees: which includes it lets through, which it
// refuses, and that a refusal names the file, the line and the rule.
class TestCheckIncludes : public QObject
{
    Q_OBJECT

private slots:
    void passesTheRepository();
    void includes_data();
    void includes();

private:
    static QString script();
    static int run(const QString &root, QString *output);
};

QString TestCheckIncludes::script()
{
    // The script is found from the test data folder, two levels up and then in scripts/, so the
    // test does not depend on the working directory.
    return QFileInfo(QStringLiteral(QV_TEST_DATA_DIR "/../../scripts/check-includes"))
        .absoluteFilePath();
}

int TestCheckIncludes::run(const QString &root, QString *output)
{
    QProcess process;
    // Merged channels, so the expected message is found whichever stream the script writes it to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(script(), {root});
    // A run that is still going after sixty seconds gives -1 without reading the output. A crash
    // also gives -1, so neither can pass as 0 or 1.
    if (!process.waitForFinished(60000))
        return -1;
    *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void TestCheckIncludes::passesTheRepository()
{
    QString output;
    // The parent of the scripts folder is the repository root. The real tree must pass with no
    // output at all.
    QCOMPARE(run(QFileInfo(script()).absolutePath() + QStringLiteral("/.."), &output), 0);
    QVERIFY2(output.isEmpty(), qPrintable(output));
}

void TestCheckIncludes::includes_data()
{
    QTest::addColumn<QString>("file");    // below src/
    QTest::addColumn<QString>("include"); // as written in the file, on its second line
    QTest::addColumn<QString>("failure"); // empty when the include is allowed

    QTest::newRow("ui uses base widgets") << "console/snortconf/ui/page.cpp"
                                          << "console/base/ui/messagebox.h" << QString();
    QTest::newRow("ui uses its own logic") << "console/runner/ui/page.cpp"
                                           << "console/runner/runner.h" << QString();
    QTest::newRow("logic uses a lower subsystem") << "console/shell/apply.cpp"
                                                  << "console/snortconf/config.h" << QString();
    QTest::newRow("wiring uses the main window") << "console/app/install.cpp"
                                                 << "console/shell/ui/mainwindow.h" << QString();
    QTest::newRow("every folder uses the platform") << "console/base/folder.cpp"
                                                    << "common/platform/paths.h" << QString();
    QTest::newRow("subsystem includes the main window")
        << "console/snortconf/ui/page.cpp"
        << "console/shell/ui/mainwindow.h"
        << "src/console/snortconf/ui/page.cpp:2: includes \"console/shell/ui/mainwindow.h\": "
           "console/snortconf (rank 2) includes console/shell (rank 5), a higher rank";
    QTest::newRow("subsystem includes the wiring")
        << "console/runner/ui/page.cpp"
        << "console/app/install.h"
        << "console/runner (rank 3) includes console/app (rank 6), a higher rank";
    // Equal ranks are refused as well as higher ones.
    QTest::newRow("siblings")
        << "console/alerts/check.cpp"
        << "console/runner/runner.h"
        << "console/alerts (rank 3) includes console/runner (rank 3), the same rank";
    QTest::newRow("logic includes widgets")
        << "console/runner/runner.cpp"
        << "console/base/ui/messagebox.h"
        << "src/console/runner/runner.cpp:2: includes \"console/base/ui/messagebox.h\": logic "
           "never includes a ui/ folder";
    // A relative include is resolved against the including file's folder: ../shell/apply.h from
    // src/console/base names console/shell.
    QTest::newRow("relative path upward")
        << "console/base/folder.cpp"
        << "../shell/apply.h"
        << "console/base (rank 1) includes console/shell (rank 5), a higher rank";
    QTest::newRow("platform includes the console")
        << "common/platform/paths.cpp"
        << "console/base/folder.h"
        << "src/common/platform/paths.cpp:2: includes \"console/base/folder.h\": common never "
           "includes console";
    QTest::newRow("setup tool includes the console") << "setup/main.cpp"
                                                     << "console/base/folder.h"
                                                     << "setup never includes console";
    QTest::newRow("folder without a rank")
        << "console/newpart/part.cpp"
        << "console/base/folder.h"
        << "src/console/newpart/part.cpp:1: folder src/console/newpart has no rank";
}

void TestCheckIncludes::includes()
{
    QFETCH(QString, file);
    QFETCH(QString, include);
    QFETCH(QString, failure);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // A relative include is resolved from the including file's folder. Any other include is placed
    // below src/, where the script is expected to find it.
    const QString included =
        QFileInfo(root.filePath(QStringLiteral("src/") + file)).dir().filePath(include);
    const QString includedFromSrc = root.filePath(QStringLiteral("src/") + include);
    const QString target = include.startsWith(QLatin1String("..")) ? included : includedFromSrc;
    for (const QString &path : {root.filePath(QStringLiteral("src/") + file), target}) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (path != target)
            out.write("#pragma once\n#include \"" + include.toUtf8() + "\"\n");
    }

    QString output;
    const int code = run(root.path(), &output);
    if (failure.isEmpty()) {
        QCOMPARE(code, 0);
        QVERIFY2(output.isEmpty(), qPrintable(output));
    } else {
        // A refusal must exit with exactly 1 and name the rule. The output is shown when it does
        // not.
        QCOMPARE(code, 1);
        QVERIFY2(output.contains(failure), qPrintable(output));
    }
}

QTEST_GUILESS_MAIN(TestCheckIncludes)
#include "tst_checkincludes.moc"
