#include "common/platform/settingstree.h"
#include "console/shell/activitylog.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/consolesession.h"
#include "console/shell/ui/mainwindow.h"
#include "console/shell/ui/messagebox.h"
#include "console/snortconf/snortconfig.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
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
    void reloadRefusedWhileAListIsLocked_data();
    void reloadRefusedWhileAListIsLocked();
    void reloadBeforeApplyShowsTheNoticeThenLoads();
    void autostartRunsTheToggle();

private:
    void startSession();
    QString treePath() const { return m_dir->filePath(QStringLiteral("registry.reg")); }
    QString programFolder() const { return m_dir->path() + QLatin1Char('/'); }
    template <typename T> T *control(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            throw std::runtime_error(name);
        return widget;
    }
    // Saves an applied configuration whose files exist, as a successful Apply leaves it.
    void saveAppliedSettings(const std::function<void(TConsoleSettings &)> &edit = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_window;
    std::unique_ptr<ConsoleSession> m_session;
};

void TestConsoleSession::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    MessageBox::setTestMode(true);
    MessageBox::clearShown();
    startSession();
}

void TestConsoleSession::cleanup()
{
    m_session.reset();
    m_window.reset();
    MessageBox::setTestMode(false);
}

void TestConsoleSession::startSession()
{
    m_session.reset();
    m_window = std::make_unique<TForm1>();
    m_session = std::make_unique<ConsoleSession>(m_window.get(), programFolder(), treePath());
}

void TestConsoleSession::saveAppliedSettings(const std::function<void(TConsoleSettings &)> &edit)
{
    const QString conf = m_dir->filePath(QStringLiteral("snort.conf"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("var HOME_NET 10.1.1.0/24\r\nvar EXTERNAL_NET any\r\n");
    file.close();

    TConsoleSettings settings;
    settings.configapplied = true;
    settings.Commandline = QStringLiteral("\"/usr/sbin/snort\" -c snort.conf");
    settings.Rulefile = conf;
    settings.Classification = m_dir->filePath(QStringLiteral("classification.config"));
    settings.Snortexeedit = QStringLiteral("/usr/sbin/snort");
    if (edit)
        edit(settings);
    SettingsStore store(treePath(), m_dir->filePath(QStringLiteral("registry.key")));
    QString error;
    QVERIFY2(store.save(settings, &error), qPrintable(error));
}

void TestConsoleSession::firstStartShowsTheInitialState()
{
    m_session->readsettings();
    QVERIFY(!m_window->settings().configapplied);
    QCOMPARE(control<QLineEdit>("directorylogedit")->text(), QStringLiteral("/alert.ids"));
    QVERIFY(control<QRadioButton>("Snort20radio")->isChecked());
    QVERIFY(control<QRadioButton>("prioritynormalradio")->isChecked());
    QVERIFY(!control<QCheckBox>("activitycheck")->isChecked());
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestConsoleSession::savedValuesReachThePagesAfterARestart()
{
    m_session->readsettings();
    control<QLineEdit>("snortexeedit")->setText(QStringLiteral("/opt/snort/bin/snort"));
    control<QRadioButton>("priorityhighradio")->setChecked(true);
    control<QRadioButton>("snort17radio")->setChecked(true);
    control<QCheckBox>("activitycheck")->setChecked(true);
    control<QCheckBox>("actsnort")->setChecked(true);
    m_window->settings().configapplied = true;
    QString error;
    QVERIFY2(m_session->writesettings(&error), qPrintable(error));

    startSession();
    m_session->readsettings();
    QCOMPARE(control<QLineEdit>("snortexeedit")->text(), QStringLiteral("/opt/snort/bin/snort"));
    QVERIFY(control<QRadioButton>("priorityhighradio")->isChecked());
    QVERIFY(control<QRadioButton>("snort17radio")->isChecked());
    QVERIFY(control<QCheckBox>("activitycheck")->isChecked());
    QVERIFY(control<QCheckBox>("actsnort")->isChecked());
    QVERIFY(!control<QCheckBox>("actfile")->isChecked());
    // Without a configuration file and a classification path the load is not applied.
    QVERIFY(!m_window->settings().configapplied);
}

void TestConsoleSession::activityLogIsLoadedFromTheProgramFolder()
{
    saveAppliedSettings([](TConsoleSettings &s) {
        s.ActivityLog = true;
        s.ActLogStart = true;
    });
    m_session->readsettings();
    m_session->addactivity(QStringLiteral("Quorvane started"), QStringLiteral("Logged in user a"));
    QVERIFY(QFileInfo::exists(programFolder() + QStringLiteral("idsactivity.log")));

    startSession();
    m_session->readsettings();
    QCOMPARE(m_session->activityLog()->rowCount(), 1);
    QCOMPARE(m_session->activityLog()->entries().first().details,
             QStringLiteral("Logged in user a"));
}

void TestConsoleSession::configurationFileIsReadIntoTheModel()
{
    saveAppliedSettings();
    QString shownText;
    m_session->seams().showConfigurationText = [&shownText](const QString &text) {
        shownText = text;
    };
    m_session->readsettings();
    QVERIFY(m_window->settings().configapplied);
    QVERIFY(shownText.startsWith(QStringLiteral("var HOME_NET")));
    const QList<TNetVariable> &variables = m_session->snortConfig()->netvarlist;
    QCOMPARE(variables.size(), 2);
    QCOMPARE(variables.at(0).name, QStringLiteral("HOME_NET"));
    QCOMPARE(variables.at(0).value, QStringLiteral("10.1.1.0/24"));
    QVERIFY(QFileInfo::exists(programFolder() + QStringLiteral("snortconf.ids")));
}

void TestConsoleSession::damagedTreeIsReported()
{
    QFile file(treePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n"
               "\"broken\"=dword:zz\r\n");
    file.close();
    m_session->readsettings();
    QCOMPARE(MessageBox::shown().size(), 1);
    QVERIFY(MessageBox::shown().first().text.contains(QStringLiteral("line 4")));
    QVERIFY(!m_window->settings().configapplied);
}

void TestConsoleSession::reloadRefusedWhileAListIsLocked_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page");
    QTest::newRow("variables") << int(TEditList::variables)
                               << QStringLiteral("Variables wizard: modify the list first") << 21;
    QTest::newRow("output") << int(TEditList::output)
                            << QStringLiteral("Output plugins wizard: modify the list first") << 23;
    QTest::newRow("rule files") << int(TEditList::rulefiles)
                                << QStringLiteral("Ruleset wizard: modify the list first") << 24;
}

void TestConsoleSession::reloadRefusedWhileAListIsLocked()
{
    QFETCH(int, list);
    QFETCH(QString, message);
    QFETCH(int, page);
    saveAppliedSettings();
    m_session->snortConfig()->setlocked(TEditList(list), true);
    control<QLineEdit>("snortexeedit")->setText(QStringLiteral("edited"));

    m_session->resetconfigbuttonClick();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text, message);
    QCOMPARE(m_window->currentPage(), page);
    QCOMPARE(control<QLineEdit>("snortexeedit")->text(), QStringLiteral("edited"));
}

void TestConsoleSession::reloadBeforeApplyShowsTheNoticeThenLoads()
{
    saveAppliedSettings([](TConsoleSettings &s) { s.Rulefile = QStringLiteral("/nonexistent"); });
    m_session->readsettings();
    QVERIFY(!m_window->settings().configapplied);
    control<QLineEdit>("snortexeedit")->setText(QStringLiteral("edited"));

    m_session->resetconfigbuttonClick();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text,
             QStringLiteral("Setup a configuration first by clicking on \"Apply\""));
    QCOMPARE(control<QLineEdit>("snortexeedit")->text(), QStringLiteral("/usr/sbin/snort"));
    QCOMPARE(m_window->snortControlCaption(), QStringLiteral("&Stop Snort"));
}

void TestConsoleSession::autostartRunsTheToggle()
{
    saveAppliedSettings([](TConsoleSettings &s) { s.AutostartSnort = true; });
    int toggles = 0;
    m_session->seams().startOrStopSnort = [this, &toggles] {
        QCOMPARE(m_window->snortControlCaption(), QStringLiteral("&Start Snort"));
        ++toggles;
    };
    m_session->readsettings();
    QCOMPARE(toggles, 1);
    QVERIFY(MessageBox::shown().isEmpty());
}

QTEST_MAIN(TestConsoleSession)
#include "tst_consolesession.moc"
