/*
 * Checks existingFolderOf, which picks the folder a file chooser opens in. It takes the folder of
 * the given path if that folder exists, then the fallback folder if it exists, and otherwise the
 * home folder. Each row runs against a new temporary folder.
 */
#include "console/base/startfolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// Where a file chooser opens: never in the working folder by accident.
class TestStartFolder : public QObject
{
    Q_OBJECT

private slots:
    void folders_data();
    void folders();
};

// A relative path never yields its own folder: with fallback "@" the result is the fallback. Only
// the folder has to exist, not the file.
void TestStartFolder::folders_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");
    // "@" is a temporary folder that exists, "~" the home folder.
    QTest::newRow("folder of the file") << "@/file.conf"
                                        << "/nowhere"
                                        << "@";
    QTest::newRow("file need not exist") << "@/new.conf" << QString() << "@";
    QTest::newRow("missing folder, fallback") << "/nowhere/snort"
                                              << "@"
                                              << "@";
    QTest::newRow("missing folder and fallback") << "/nowhere/snort"
                                                 << "/nowhere"
                                                 << "~";
    QTest::newRow("empty path") << QString() << QString() << "~";
    QTest::newRow("relative path") << "alert.ids"
                                   << "@"
                                   << "@";
}

void TestStartFolder::folders()
{
    QFETCH(QString, path);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Fills '@' with the temporary folder and '~' with the home folder; an empty string stays
    // empty.
    const auto fill = [&dir](QString text) {
        return text.replace(QLatin1Char('@'), dir.path())
            .replace(QLatin1Char('~'), QDir::homePath());
    };
    QCOMPARE(existingFolderOf(fill(path), fill(fallback)), fill(expected));
}

QTEST_GUILESS_MAIN(TestStartFolder)
#include "tst_startfolder.moc"
