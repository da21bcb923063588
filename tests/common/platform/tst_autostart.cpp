/*
 * Checks Autostart, which writes, reads and removes a desktop entry in the autostart folder under
 * the XDG configuration home. init gives each test its own temporary folder as XDG_CONFIG_HOME,
 * and cleanup puts the old value back, so entries never reach the real user folder. The cases
 * cover the exact file written, removal, entries switched off by a later line, file names built
 * from a suffix, quoting of the Exec value and a folder that cannot be created.
 */
#include "common/platform/autostart.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qv;

class TestAutostart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void enableWritesEntry();
    void disableRemovesEntry();
    void switchedOffEntryIsNotEnabled_data();
    void switchedOffEntryIsNotEnabled();
    void suffixesAreSeparate();
    void execQuoting_data();
    void execQuoting();
    void unwritableFolderIsReported();

private:
    // Replaced in every init, which destroys the previous folder and its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldConfig;
};

void TestAutostart::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    // Set before any Autostart is built in the test, since entryPath is compared against this
    // folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path()));
}

void TestAutostart::cleanup()
{
    // An empty saved value is treated as unset, so a variable that was set but empty comes back
    // unset.
    if (m_oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

void TestAutostart::enableWritesEntry()
{
    Autostart autostart(QStringLiteral("2"));
    // The suffix goes into both the file name and the Name line: "2" gives quorvane2.desktop and
    // Quorvane2.
    QCOMPARE(autostart.entryPath(), m_dir->path() + QStringLiteral("/autostart/quorvane2.desktop"));
    QVERIFY(!autostart.isEnabled());
    QString error;
    QVERIFY2(autostart.enable(QStringLiteral("/opt/quorvane/quorvane"), &error), qPrintable(error));
    QVERIFY(autostart.isEnabled());
    QFile file(autostart.entryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Quorvane2\n"
                                        "Exec=\"/opt/quorvane/quorvane\"\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n"));
    // Enabling again replaces the entry (a new program path).
    QVERIFY(autostart.enable(QStringLiteral("/new/quorvane")));
    // Closed and opened again so the read starts at the beginning of the replaced file.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Exec=\"/new/quorvane\"\n"));
}

void TestAutostart::disableRemovesEntry()
{
    Autostart autostart{QString()};
    // Disabling when no entry exists still reports success.
    QVERIFY(autostart.disable()); // nothing to remove
    QVERIFY(autostart.enable(QStringLiteral("/opt/quorvane/quorvane")));
    QVERIFY(QFile::exists(m_dir->path() + QStringLiteral("/autostart/quorvane.desktop")));
    QString error;
    QVERIFY2(autostart.disable(&error), qPrintable(error));
    QVERIFY(!autostart.isEnabled());
    QVERIFY(!QFile::exists(autostart.entryPath()));
}

void TestAutostart::switchedOffEntryIsNotEnabled_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("hidden") << QByteArray("Hidden=true") << false;
    QTest::newRow("gnome off") << QByteArray("X-GNOME-Autostart-enabled=false") << false;
    QTest::newRow("not hidden") << QByteArray("Hidden=false") << true;
}

void TestAutostart::switchedOffEntryIsNotEnabled()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, enabled);
    Autostart autostart(QStringLiteral("x"));
    QVERIFY(autostart.enable(QStringLiteral("/p")));
    QFile file(autostart.entryPath());
    QVERIFY(file.open(QIODevice::Append));
    // Appended after the written lines, so in the second row the file already holds
    // X-GNOME-Autostart-enabled=true before the false one, and the entry still counts as switched
    // off.
    file.write(line + '\n');
    file.close();
    QCOMPARE(autostart.isEnabled(), enabled);
}

void TestAutostart::suffixesAreSeparate()
{
    Autostart first(QStringLiteral("A"));
    Autostart second(QStringLiteral("B"));
    QVERIFY(first.enable(QStringLiteral("/p")));
    QVERIFY(first.isEnabled());
    QVERIFY(!second.isEnabled());
    Autostart slashed(QStringLiteral("../x"));
    QVERIFY(slashed.entryPath().startsWith(m_dir->path() + QStringLiteral("/autostart/quorvane")));
    // 11 is the length of "/autostart/", so mid leaves just the file name; it must hold no slash,
    // so "../x" cannot lead out of the folder.
    QVERIFY(!slashed.entryPath().mid(m_dir->path().size() + 11).contains(QLatin1Char('/')));
}

void TestAutostart::execQuoting_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << QStringLiteral("/usr/bin/quorvane")
                           << QStringLiteral("\"/usr/bin/quorvane\"");
    QTest::newRow("spaces") << QStringLiteral("/home/u/My Apps/quorvane")
                            << QStringLiteral("\"/home/u/My Apps/quorvane\"");
    // Two levels of escaping apply: a quote, backquote or dollar gets two backslashes in front, a
    // single backslash becomes four, and a percent sign is doubled.
    QTest::newRow("reserved") << QStringLiteral("/a\"b`c$d")
                              << QStringLiteral("\"/a\\\\\"b\\\\`c\\\\$d\"");
    QTest::newRow("backslash") << QStringLiteral("/a\\b") << QStringLiteral("\"/a\\\\\\\\b\"");
    QTest::newRow("percent") << QStringLiteral("/100%/q") << QStringLiteral("\"/100%%/q\"");
}

void TestAutostart::execQuoting()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(Autostart::execValue(path), exec);
}

void TestAutostart::unwritableFolderIsReported()
{
    // A plain file named autostart stands where the folder would be made, so enable cannot write
    // the entry, and the error names the entry file.
    QFile blocker(m_dir->filePath(QStringLiteral("autostart")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Autostart autostart{QString()};
    QString error;
    QVERIFY(!autostart.enable(QStringLiteral("/p"), &error));
    QVERIFY(error.contains(QStringLiteral("quorvane.desktop")));
    // A program path holding a line break is refused as well, since it would end the Exec line
    // early.
    QVERIFY(!autostart.enable(QStringLiteral("/p\n/q"), &error));
}

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
