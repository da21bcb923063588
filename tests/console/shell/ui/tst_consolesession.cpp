/*
 * Exercises the console session's settings load, save and Reload against a ConsoleFixture that
 * owns a temporary folder, a settings tree and the main window. Each test function writes state in
 * one of two ways: through the window's controls and writesettings, or straight through
 * SettingsStore via saveAppliedSettings. It then calls readsettings and checks the window's
 * settings, the page controls, the session's models and the message boxes listed by
 * MessageBox::shown. restart() separates a save from the load that must bring it back. The
 * session's seams() replace the configuration text display and the start/stop toggle so their
 * calls can be observed.
 */
#include "common/platform/settingstree.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/activitylog.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/snortconfig.h"
#include "support/consolefixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace qv;

// The settings load, save and Reload as the main window runs them, on a temporary settings
// tree and program folder.
class TestConsoleSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartShowsTheInitialState();
    void savedValuesReachThePagesAfterARestart();
    void activityLogIsLoadedFromTheProgramFolder();
    void configurationFileIsReadIntoTheModel();
    void damagedTreeIsReported();
    void oversizedConfigurationFileIsRefused();
    void loadStopsWhenTheConsoleIsEnding();
    void undecryptablePasswordIsKeptAndReported_data();
    void undecryptablePasswordIsKeptAndReported();
    void reloadRefusedWhileAListIsLocked_data();
    void reloadRefusedWhileAListIsLocked();
    void reloadBeforeApplyShowsTheNoticeThenLoads();
    void autostartRunsTheToggle();

private:
    // Saves an applied configuration whose files exist, as a successful Apply leaves it.
    void saveAppliedSettings(const std::function<void(TConsoleSettings &)> &edit = {});

    // Owned per test function: created in init and destroyed in cleanup, so no folder, tree or
    // window state carries over from one test to the next.
    std::unique_ptr<ConsoleFixture> m_console;
};

void TestConsoleSession::init()
{
    // A new fixture for every test function, so files written by one test never reach the next.
    m_console = std::make_unique<ConsoleFixture>();
    QVERIFY(m_console->dir.isValid());
    // Every test begins from the same freshly started state before it writes anything.
    m_console->restart();
}

void TestConsoleSession::cleanup()
{
    // Resetting here ends the fixture after each test function instead of at the end of the whole
    // run.
    m_console.reset();
}

void TestConsoleSession::saveAppliedSettings(const std::function<void(TConsoleSettings &)> &edit)
{
    // The file holds two var lines with CRLF endings; configurationFileIsReadIntoTheModel expects
    // exactly these two variables, with HOME_NET first.
    const QString conf = m_console->dir.filePath(QStringLiteral("snort.conf"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("var HOME_NET 10.1.1.0/24\r\nvar EXTERNAL_NET any\r\n");
    file.close();

    TConsoleSettings settings;
    // configapplied alone does not survive a load: savedValuesReachThePagesAfterARestart shows it
    // comes back false without a Rulefile and a Classification path, so both are filled here.
    settings.configapplied = true;
    settings.Commandline = QStringLiteral("\"/usr/sbin/snort\" -c snort.conf");
    settings.Rulefile = conf;
    settings.Classification = m_console->dir.filePath(QStringLiteral("classification.config"));
    settings.Snortexeedit = QStringLiteral("/usr/sbin/snort");
    // The edit runs after the defaults, so a caller can override any of them, for example by
    // pointing Rulefile at a missing path.
    if (edit)
        edit(settings);
    // Saving leaves both the tree and the registry.key file in the fixture folder;
    // undecryptablePasswordIsKeptAndReported relies on that file existing so it can rename it.
    SettingsStore store(m_console->treePath(),
                        m_console->dir.filePath(QStringLiteral("registry.key")));
    QString error;
    QVERIFY2(store.save(settings, &error), qPrintable(error));
}

void TestConsoleSession::firstStartShowsTheInitialState()
{
    // An empty tree is no error: the load must show no message box and keep configapplied false.
    m_console->session->readsettings();
    QVERIFY(!m_console->window->settings().configapplied);
    QCOMPARE(m_console->control<QLineEdit>("directorylogedit")->text(),
             QStringLiteral("/alert.ids"));
    QVERIFY(m_console->control<QRadioButton>("Snort20radio")->isChecked());
    QVERIFY(m_console->control<QRadioButton>("prioritynormalradio")->isChecked());
    QVERIFY(!m_console->control<QCheckBox>("activitycheck")->isChecked());
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestConsoleSession::savedValuesReachThePagesAfterARestart()
{
    m_console->session->readsettings();
    m_console->control<QLineEdit>("snortexeedit")->setText(QStringLiteral("/opt/snort/bin/snort"));
    m_console->control<QRadioButton>("priorityhighradio")->setChecked(true);
    m_console->control<QRadioButton>("snort17radio")->setChecked(true);
    m_console->control<QCheckBox>("activitycheck")->setChecked(true);
    m_console->control<QCheckBox>("actsnort")->setChecked(true);
    // configapplied is set by hand so that the saved tree claims applied; the check after the
    // restart proves the loader works it out again.
    m_console->window->settings().configapplied = true;
    QString error;
    // The edits made through the controls above are what this save stores.
    QVERIFY2(m_console->session->writesettings(&error), qPrintable(error));

    // After the restart, the values below can only come back through readsettings from what
    // writesettings stored.
    m_console->restart();
    m_console->session->readsettings();
    QCOMPARE(m_console->control<QLineEdit>("snortexeedit")->text(),
             QStringLiteral("/opt/snort/bin/snort"));
    QVERIFY(m_console->control<QRadioButton>("priorityhighradio")->isChecked());
    QVERIFY(m_console->control<QRadioButton>("snort17radio")->isChecked());
    QVERIFY(m_console->control<QCheckBox>("activitycheck")->isChecked());
    QVERIFY(m_console->control<QCheckBox>("actsnort")->isChecked());
    // actfile was never checked, so this confirms that only the boxes that were set are stored as
    // on.
    QVERIFY(!m_console->control<QCheckBox>("actfile")->isChecked());
    // Without a configuration file and a classification path the load is not applied.
    QVERIFY(!m_console->window->settings().configapplied);
}

void TestConsoleSession::activityLogIsLoadedFromTheProgramFolder()
{
    // With ActivityLog and ActLogStart both on, addactivity writes to idsactivity.log in the
    // program folder.
    saveAppliedSettings([](TConsoleSettings &s) {
        s.ActivityLog = true;
        s.ActLogStart = true;
    });
    m_console->session->readsettings();
    m_console->session->addactivity(QStringLiteral("Quorvane started"),
                                    QStringLiteral("Logged in user a"));
    // programFolder() ends with a separator, since the file name is appended directly.
    QVERIFY(QFileInfo::exists(m_console->programFolder() + QStringLiteral("idsactivity.log")));

    m_console->restart();
    m_console->session->readsettings();
    // Exactly one entry comes back from the file, so readsettings itself adds no entry on this
    // load.
    QCOMPARE(m_console->session->activityLog()->rowCount(), 1);
    QCOMPARE(m_console->session->activityLog()->entries().first().details,
             QStringLiteral("Logged in user a"));
}

void TestConsoleSession::configurationFileIsReadIntoTheModel()
{
    saveAppliedSettings();
    QString shownText;
    // The seam captures the text instead of showing it, so the test can see what was read from the
    // file.
    m_console->session->seams().showConfigurationText = [&shownText](const QString &text) {
        shownText = text;
    };
    m_console->session->readsettings();
    QVERIFY(m_console->window->settings().configapplied);
    QVERIFY(shownText.startsWith(QStringLiteral("var HOME_NET")));
    const QList<TNetVariable> &variables = m_console->session->snortConfig()->netvarlist;
    QCOMPARE(variables.size(), 2);
    QCOMPARE(variables.at(0).name, QStringLiteral("HOME_NET"));
    QCOMPARE(variables.at(0).value, QStringLiteral("10.1.1.0/24"));
    // A successful load also leaves snortconf.ids in the program folder.
    QVERIFY(QFileInfo::exists(m_console->programFolder() + QStringLiteral("snortconf.ids")));
}

void TestConsoleSession::damagedTreeIsReported()
{
    // The tree is replaced by registry-export text whose fourth line holds a dword with non-hex
    // digits; the load must name that line in exactly one message box and leave the settings
    // unapplied.
    QFile file(m_console->treePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n"
               "\"broken\"=dword:zz\r\n");
    file.close();
    m_console->session->readsettings();
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(MessageBox::shown().first().text.contains(QStringLiteral("line 4")));
    QVERIFY(!m_console->window->settings().configapplied);
}

void TestConsoleSession::oversizedConfigurationFileIsRefused()
{
    saveAppliedSettings();
    QFile conf(m_console->path(QStringLiteral("snort.conf")));
    QVERIFY(conf.resize(1024LL * 1024 * 1024)); // a gigabyte of NUL bytes on one line (sparse)
    bool shown = false;
    m_console->session->seams().showConfigurationText = [&shown](const QString &) { shown = true; };
    m_console->session->readsettings();
    // The size check must refuse the file before any text reaches showConfigurationText or the
    // parser, so the variable list stays empty and one message names the file.
    QVERIFY(!shown);
    QVERIFY(m_console->session->snortConfig()->netvarlist.isEmpty());
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY2(MessageBox::shown().first().text.contains(conf.fileName()),
             qPrintable(MessageBox::shown().first().text));
}

void TestConsoleSession::loadStopsWhenTheConsoleIsEnding()
{
    saveAppliedSettings([](TConsoleSettings &s) { s.AutostartSnort = true; });
    SettingsTree tree(m_console->treePath());
    QVERIFY(tree.load());
    // Ten thousand extra dwords under a Bulk subkey of the base key give the load many entries to
    // go through.
    for (int i = 0; i < 10000; ++i)
        tree.writeDword(SettingsStore::baseKey({}) + QStringLiteral("\\Bulk"),
                        QStringLiteral("Value%1").arg(i), quint32(i));
    QVERIFY(tree.save());

    bool toggled = false;
    m_console->session->seams().startOrStopSnort = [&toggled] { toggled = true; };
    // The interruption callback always answers true, so the store learns at its first check that
    // the console is ending; the load must then stop quietly, with no message, no autostart toggle
    // and no applied configuration.
    m_console->session->store()->setInterruption([] { return true; });
    m_console->session->readsettings();
    QVERIFY(MessageBox::shown().isEmpty());
    QVERIFY(!toggled);
    QVERIFY(!m_console->window->settings().configapplied);
}

void TestConsoleSession::undecryptablePasswordIsKeptAndReported_data()
{
    QTest::addColumn<QByteArray>("keyFile"); // empty: the key file is missing
    QTest::newRow("key file missing") << QByteArray();
    // Three ways for the key to be unusable: no file at all, a file of repeated 'o' bytes that is
    // not the key used to save, and a short text.
    QTest::newRow("another installation's key") << QByteArray(32, 'o');
    QTest::newRow("key file of the wrong size") << QByteArray("not a key");
}

void TestConsoleSession::undecryptablePasswordIsKeptAndReported()
{
    QFETCH(QByteArray, keyFile);
    saveAppliedSettings([](TConsoleSettings &s) { s.DBPass = QStringLiteral("db secret"); });
    const QString keyPath = m_console->path(QStringLiteral("registry.key"));
    const QString realKey = keyPath + QStringLiteral(".real");
    // The real key is moved aside rather than deleted, so the end of the test can restore it and
    // prove the password comes back.
    QVERIFY(QFile::rename(keyPath, realKey));
    if (!keyFile.isEmpty()) {
        QFile other(keyPath);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(keyFile);
    }
    // Reads the raw DBPass value from the tree's Settings subkey without going through the store,
    // so it sees the stored form exactly as saved; it yields nullopt when the tree does not load.
    const auto storedPassword = [this] {
        SettingsTree tree(m_console->treePath());
        return tree.load()
                   ? tree.readString(SettingsStore::baseKey({}) + QStringLiteral("\\Settings"),
                                     QStringLiteral("DBPass"))
                   : std::nullopt;
    };
    const auto stored = storedPassword();
    // A non-empty stored value means the later comparison would catch a save that cleared it.
    QVERIFY(stored && !stored->isEmpty());

    m_console->session->readsettings();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text,
             QStringLiteral("The stored database password could not be decrypted: the key file "
                            "is missing or belongs to another installation. Enter the password "
                            "again."));
    QCOMPARE(m_console->window->settings().DBPass, QString());

    // Saving without a new password keeps the stored value; it is not taken for a clear one.
    QString error;
    QVERIFY2(m_console->session->writesettings(&error), qPrintable(error));
    // The optionals are compared, so the value must still be present and its stored text
    // unchanged.
    QCOMPARE(storedPassword(), stored);

    // The right key brings the password back.
    QFile::remove(keyPath);
    QVERIFY(QFile::rename(realKey, keyPath));
    // Messages from the failed load are cleared so the next check sees only what the restarted
    // load shows.
    MessageBox::clearShown();
    m_console->restart();
    m_console->session->readsettings();
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(m_console->window->settings().DBPass, QStringLiteral("db secret"));
}

void TestConsoleSession::reloadRefusedWhileAListIsLocked_data()
{
    // addLockRefusalRows supplies the list, message and page columns that the test fetches.
    addLockRefusalRows();
}

void TestConsoleSession::reloadRefusedWhileAListIsLocked()
{
    QFETCH(int, list);
    QFETCH(QString, message);
    QFETCH(int, page);
    saveAppliedSettings();
    // The row's list number is cast to TEditList to pick which list gets locked.
    m_console->session->snortConfig()->setlocked(TEditList(list), true);
    m_console->control<QLineEdit>("snortexeedit")->setText(QStringLiteral("edited"));

    // Reload while a list is locked must be refused: one message, the window switched to the row's
    // page, and the unsaved edit in snortexeedit left as it was.
    m_console->session->resetconfigbuttonClick();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text, message);
    QCOMPARE(m_console->window->currentPage(), page);
    QCOMPARE(m_console->control<QLineEdit>("snortexeedit")->text(), QStringLiteral("edited"));
}

void TestConsoleSession::reloadBeforeApplyShowsTheNoticeThenLoads()
{
    // Rulefile points at a missing path, so readsettings leaves configapplied false.
    saveAppliedSettings([](TConsoleSettings &s) { s.Rulefile = QStringLiteral("/nonexistent"); });
    m_console->session->readsettings();
    QVERIFY(!m_console->window->settings().configapplied);
    m_console->control<QLineEdit>("snortexeedit")->setText(QStringLiteral("edited"));

    // Before Apply, Reload shows the not-applied notice and then still loads, so the edit is
    // replaced by the stored path.
    m_console->session->resetconfigbuttonClick();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text,
             QStringLiteral("Setup a configuration first by clicking on \"Apply\""));
    QCOMPARE(m_console->control<QLineEdit>("snortexeedit")->text(),
             QStringLiteral("/usr/sbin/snort"));
    QCOMPARE(m_console->window->snortControlCaption(), QStringLiteral("&Stop Snort"));
}

void TestConsoleSession::autostartRunsTheToggle()
{
    saveAppliedSettings([](TConsoleSettings &s) { s.AutostartSnort = true; });
    int toggles = 0;
    // The seam checks that the caption still reads &Start Snort when the toggle runs; a failed
    // QCOMPARE only returns from the lambda but is still recorded as a failure.
    m_console->session->seams().startOrStopSnort = [this, &toggles] {
        QCOMPARE(m_console->window->snortControlCaption(), QStringLiteral("&Start Snort"));
        ++toggles;
    };
    m_console->session->readsettings();
    // One load with AutostartSnort set runs the toggle exactly once.
    QCOMPARE(toggles, 1);
    QVERIFY(MessageBox::shown().isEmpty());
}

QTEST_MAIN(TestConsoleSession)
#include "tst_consolesession.moc"
