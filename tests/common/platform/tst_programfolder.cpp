/*
 * Tests programFolder, which chooses the folder the program keeps its files in, and userName.
 * programFolderFor is the pure rule, fed an executable folder while QUORVANE_HOME and
 * XDG_DATA_HOME are set per row. programFolder applies that rule to the running binary and creates
 * an overridden folder if needed. init clears both variables and cleanup restores them, so every
 * row starts from an unset environment. Every expected folder ends in one slash.
 */
#include "common/platform/programfolder.h"
#include "common/platform/username.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// The program folder and the user name: the two facts about where and as whom the program runs.
class TestProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rules_data();
    void rules();
    void executableFolderByDefault();
    void overrideIsCreated();
    void userNameIsTheEffectiveUser();

private:
    // An empty saved value is restored as unset, so a variable that was set to an empty string
    // comes back unset.
    QByteArray m_oldHome;
    QByteArray m_oldData;
};

void TestProgramFolder::init()
{
    m_oldHome = qgetenv("QUORVANE_HOME");
    m_oldData = qgetenv("XDG_DATA_HOME");
    qunsetenv("QUORVANE_HOME");
    qunsetenv("XDG_DATA_HOME");
}

void TestProgramFolder::cleanup()
{
    for (const auto &[name, value] :
         {std::pair{"QUORVANE_HOME", m_oldHome}, std::pair{"XDG_DATA_HOME", m_oldData}}) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

void TestProgramFolder::rules_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<QString>("expected");

    // This is the fallback for binaries under /usr: ~/.local/share/quorvane/, used when
    // XDG_DATA_HOME is unset or relative.
    const QString data = QDir::homePath() + QStringLiteral("/.local/share/quorvane/");
    // A folder outside /usr is taken as a portable install and used as is, with a slash added when
    // it lacks one.
    QTest::newRow("portable") << QString() << QString() << QStringLiteral("/opt/quorvane/bin")
                              << QStringLiteral("/opt/quorvane/bin/");
    QTest::newRow("build tree") << QString() << QString() << QStringLiteral("/work/build/src/")
                                << QStringLiteral("/work/build/src/");
    QTest::newRow("usr bin") << QString() << QString() << QStringLiteral("/usr/bin") << data;
    QTest::newRow("usr local bin")
        << QString() << QString() << QStringLiteral("/usr/local/bin") << data;
    QTest::newRow("usr itself") << QString() << QString() << QStringLiteral("/usr") << data;
    // /usrlocal only shares a prefix with /usr, so the /usr match must be on whole path
    // components.
    QTest::newRow("usr lookalike") << QString() << QString() << QStringLiteral("/usrlocal/bin")
                                   << QStringLiteral("/usrlocal/bin/");
    // An absolute XDG_DATA_HOME replaces ~/.local/share. /usr/lib/quorvane lies under /usr, so the
    // data rule gives /data/home/quorvane/.
    QTest::newRow("data home") << QString() << QStringLiteral("/data/home")
                               << QStringLiteral("/usr/lib/quorvane")
                               << QStringLiteral("/data/home/quorvane/");
    QTest::newRow("relative data home ignored")
        << QString() << QStringLiteral("rel/data") << QStringLiteral("/usr/bin") << data;
    // QUORVANE_HOME wins over both the data home and the executable folder.
    QTest::newRow("override") << QStringLiteral("/srv/qv") << QStringLiteral("/data/home")
                              << QStringLiteral("/usr/bin") << QStringLiteral("/srv/qv/");
    QTest::newRow("override with slash") << QStringLiteral("/srv/qv/") << QString()
                                         << QStringLiteral("/opt/x") << QStringLiteral("/srv/qv/");
}

void TestProgramFolder::rules()
{
    QFETCH(QString, home);
    QFETCH(QString, dataHome);
    QFETCH(QString, executableFolder);
    QFETCH(QString, expected);
    // init has already unset both variables, so an empty column means unset.
    if (!home.isEmpty())
        qputenv("QUORVANE_HOME", home.toUtf8());
    if (!dataHome.isEmpty())
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    QCOMPARE(programFolderFor(executableFolder), expected);
}

void TestProgramFolder::executableFolderByDefault()
{
    QString error;
    // With no override, this expects the test binary to sit outside /usr, as in the build tree
    // row.
    const QString folder = programFolder(&error);
    QVERIFY(error.isEmpty());
    QCOMPARE(folder, QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

void TestProgramFolder::overrideIsCreated()
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("new/home"));
    qputenv("QUORVANE_HOME", home.toUtf8());
    QString error;
    // new/home does not exist yet, so programFolder must create the missing parents and still
    // report no error.
    QCOMPARE(programFolder(&error), home + QLatin1Char('/'));
    QVERIFY(error.isEmpty());
    QVERIFY(QDir(home).exists());

    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a regular file can never become a folder, which forces the creation error.
    qputenv("QUORVANE_HOME", blocker.fileName().toUtf8() + "/below");
    // The returned folder is ignored; only the error text is checked.
    programFolder(&error);
    QVERIFY(error.contains(QStringLiteral("cannot be created")));
}

void TestProgramFolder::userNameIsTheEffectiveUser()
{
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-un")});
    // A timeout after 5 s or a nonzero exit skips the test instead of failing it, because the
    // comparison needs id.
    if (!id.waitForFinished(5000) || id.exitCode() != 0)
        QSKIP("id is not available");
    const QString expected = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
    // id -un prints the effective user's name, so userName must follow the effective id.
    QCOMPARE(userName(), expected);
    QVERIFY(!userName().isEmpty());
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
