/*
 * Drives the setup window only through its child controls, found by object name, with every
 * outside effect swapped for a recorder. init gives each test a fresh bundle, scratch folder,
 * settings tree, service manager and clock. makeWindow then builds the window over them. Its
 * environment callbacks read the address and adapter lists from fields on every call and append
 * messages, started programs and opened links to lists the test checks. A test can therefore
 * change the lists after the window exists and see the change on Update. cleanup tears everything
 * down in reverse order.
 */
#include "common/platform/settingstree.h"
#include "setup/bundlefixture.h"
#include "setup/setupregistry.h"
#include "setup/setuprun.h"
#include "setup/ui/setupwindow.h"
#include "support/manualserviceclock.h"
#include "support/scriptedservicemanager.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qv;

// The setup window, driven through its controls by name.
class TestSetupWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsCarryTheirDesignNames();
    void listsAreFilledAndUpdateRefillsThem();
    void clickingAnAdapterSetsItsNumber();
    void previousAnswersAreShownWithAnEmptyPassword();
    void refusedSetupKeepsTheWindowOpen();
    void completeSetupClosesTheWindow();
    void donationLinkOpensTheMakersPage();

private:
    std::unique_ptr<SetupWindow> makeWindow();
    // Finds a control by object name; qFatal ends the whole run when it is missing, so a lookup
    // whose result goes unused still proves the control exists.
    template <typename W> W *child(const char *name) const
    {
        W *widget = m_window->findChild<W *>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    std::unique_ptr<BundleFixture> m_bundle;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<SettingsTree> m_tree;
    std::unique_ptr<ScriptedServiceManager> m_services;
    std::unique_ptr<ManualServiceClock> m_clock;
    std::unique_ptr<SetupWindow> m_window;
    // Read by the environment callbacks on each call; init resets them to two addresses and three
    // adapters.
    QStringList m_addresses;
    QStringList m_adapters;
    QStringList m_messages;
    QList<QUrl> m_opened;
    QStringList m_started;
};

void TestSetupWindow::init()
{
    m_bundle = std::make_unique<BundleFixture>();
    QVERIFY(m_bundle->isValid());
    m_scratch = std::make_unique<QTemporaryDir>();
    // The tree's file sits in the scratch folder and is gone with it;
    // refusedSetupKeepsTheWindowOpen relies on the file not existing yet.
    m_tree = std::make_unique<SettingsTree>(m_scratch->filePath(QStringLiteral("registry.reg")));
    m_services = std::make_unique<ScriptedServiceManager>();
    m_clock = std::make_unique<ManualServiceClock>();
    m_addresses = {QStringLiteral("192.168.1.10"), QStringLiteral("10.0.0.7")};
    m_adapters = {QStringLiteral("eth0"), QStringLiteral("wlan0"), QStringLiteral("eth1")};
    m_messages.clear();
    m_opened.clear();
    m_started.clear();
}

void TestSetupWindow::cleanup()
{
    // Reverse of the build order, so the window goes before the tree and bundle folder it was
    // built over.
    m_window.reset();
    m_clock.reset();
    m_services.reset();
    m_tree.reset();
    m_scratch.reset();
    m_bundle.reset();
}

std::unique_ptr<SetupWindow> TestSetupWindow::makeWindow()
{
    SetupWindow::Environment environment;
    environment.localAddresses = [this] { return m_addresses; };
    environment.adapterNames = [this] { return m_adapters; };
    environment.information = [this](const QString &text) { m_messages << text; };
    // No console is running and autostart always succeeds, so setup never stops on either.
    environment.consoleRunning = [] { return false; };
    environment.enableAutostart = [](const QString &, QString *) { return true; };
    // Starting the console and opening a link only record what was asked, so no process or browser
    // is launched.
    environment.startConsole = [this](const QString &program) { m_started << program; };
    environment.openUrl = [this](const QUrl &url) { m_opened << url; };
    return std::make_unique<SetupWindow>(m_bundle->folder(), *m_tree, environment);
}

void TestSetupWindow::controlsCarryTheirDesignNames()
{
    m_window = makeWindow();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Marshlight configuration"));
    for (const char *name : {"webname", "snorthomeedit"})
        QVERIFY(child<QComboBox>(name)->isEditable());
    // The bare lookup is the check, since child aborts when any of these line edits is missing.
    for (const char *name :
         {"port", "adminmail", "username", "password", "primarydns", "secondarydns", "nic"})
        child<QLineEdit>(name);
    QCOMPARE(child<QLineEdit>("port")->maxLength(), 5);
    QCOMPARE(child<QLineEdit>("nic")->maxLength(), 18);
    QCOMPARE(child<QLineEdit>("password")->echoMode(), QLineEdit::Password);
    QVERIFY(child<QRadioButton>("basic")->isChecked());
    QVERIFY(!child<QRadioButton>("md5")->isChecked());
    QCOMPARE(child<QProgressBar>("status")->value(), 0);
    QVERIFY(child<QPushButton>("setupbutton")->isDefault());
    QCOMPARE(child<QPushButton>("update")->text(), QStringLiteral("Update"));
}

void TestSetupWindow::listsAreFilledAndUpdateRefillsThem()
{
    m_window = makeWindow();
    auto *webname = child<QComboBox>("webname");
    auto *niclist = child<QListWidget>("niclist");
    // Both combo boxes list the two addresses, and the adapter list numbers the adapters from 1,
    // so the third, eth1, shows as "3: eth1".
    QCOMPARE(webname->count(), 2);
    QCOMPARE(child<QComboBox>("snorthomeedit")->itemText(1), QStringLiteral("10.0.0.7"));
    QCOMPARE(niclist->count(), 3);
    QCOMPARE(niclist->item(0)->text(), QStringLiteral("1: eth0"));
    QCOMPARE(niclist->item(2)->text(), QStringLiteral("3: eth1"));
    // Filling the list selects nothing, so the host name starts empty.
    QCOMPARE(webname->currentText(), QString());

    // Typed text must survive Update even though the items under it are replaced by the single new
    // address.
    webname->setEditText(QStringLiteral("typed.example"));
    m_addresses = {QStringLiteral("172.16.0.1")};
    m_adapters = {QStringLiteral("enp3s0")};
    QTest::mouseClick(child<QPushButton>("update"), Qt::LeftButton);
    QCOMPARE(webname->count(), 1);
    QCOMPARE(webname->currentText(), QStringLiteral("typed.example"));
    QCOMPARE(niclist->count(), 1);
    QCOMPARE(niclist->item(0)->text(), QStringLiteral("1: enp3s0"));
}

void TestSetupWindow::clickingAnAdapterSetsItsNumber()
{
    m_window = makeWindow();
    // Shown so the list is laid out and visualItemRect gives a real rectangle to click.
    m_window->show();
    auto *niclist = child<QListWidget>("niclist");
    const QRect third = niclist->visualItemRect(niclist->item(2));
    QTest::mouseClick(niclist->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(child<QLineEdit>("nic")->text(), QStringLiteral("3"));
}

void TestSetupWindow::previousAnswersAreShownWithAnEmptyPassword()
{
    SetupRecord previous;
    previous.webname = QStringLiteral("ids.example.net");
    previous.port = QStringLiteral("8877");
    previous.adminmail = QStringLiteral("a@b.c");
    previous.authentication = WebAuthentication::Md5;
    previous.snorthomeedit = QStringLiteral("10.0.0.0/8");
    previous.primarydns = QStringLiteral("10.0.0.1/32");
    previous.secondarydns = QStringLiteral("10.0.0.2/32");
    // Stores answers as an earlier run would leave them, plus the adapter name under the console's
    // Objects key.
    SetupRegistry(*m_tree).writeanswers(previous);
    m_tree->writeString(SetupRegistry::consoleKey(QStringLiteral("Objects")),
                        QStringLiteral("Interface"), QStringLiteral("wlan0"));

    m_window = makeWindow();
    QCOMPARE(child<QComboBox>("webname")->currentText(), QStringLiteral("ids.example.net"));
    QCOMPARE(child<QLineEdit>("port")->text(), QStringLiteral("8877"));
    QCOMPARE(child<QLineEdit>("adminmail")->text(), QStringLiteral("a@b.c"));
    QVERIFY(child<QRadioButton>("md5")->isChecked());
    QCOMPARE(child<QComboBox>("snorthomeedit")->currentText(), QStringLiteral("10.0.0.0/8"));
    QCOMPARE(child<QLineEdit>("secondarydns")->text(), QStringLiteral("10.0.0.2/32"));
    // wlan0 is the second entry of m_adapters, so the stored name comes back as adapter number 2.
    QCOMPARE(child<QLineEdit>("nic")->text(), QStringLiteral("2"));
    QCOMPARE(child<QLineEdit>("password")->text(), QString());
}

void TestSetupWindow::refusedSetupKeepsTheWindowOpen()
{
    m_window = makeWindow();
    m_window->show();
    QTest::mouseClick(child<QPushButton>("setupbutton"), Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{QStringLiteral("Setup your configuration correctly please")});
    QVERIFY(m_window->isVisible());
    QVERIFY(child<QPushButton>("setupbutton")->isEnabled());
    // A refused setup writes nothing, so the settings tree file is never created.
    QVERIFY(!QFileInfo::exists(m_tree->filePath()));
}

void TestSetupWindow::completeSetupClosesTheWindow()
{
    m_window = makeWindow();
    m_window->show();
    // Combo boxes take text through setEditText, and line edits take it through typed key clicks.
    child<QComboBox>("webname")->setEditText(QStringLiteral("192.168.1.10"));
    QTest::keyClicks(child<QLineEdit>("port"), QStringLiteral("8877"));
    QTest::keyClicks(child<QLineEdit>("adminmail"), QStringLiteral("admin@example.net"));
    QTest::keyClicks(child<QLineEdit>("username"), QStringLiteral("marsh"));
    QTest::keyClicks(child<QLineEdit>("password"), QStringLiteral("pw"));
    child<QComboBox>("snorthomeedit")->setEditText(QStringLiteral("192.168.1.0/24"));
    QTest::keyClicks(child<QLineEdit>("primarydns"), QStringLiteral("192.168.1.1/32"));
    QTest::keyClicks(child<QLineEdit>("secondarydns"), QStringLiteral("192.168.1.2/32"));
    QTest::mouseClick(child<QPushButton>("setupbutton"), Qt::LeftButton);

    // Success shows exactly one message, fills the progress bar and starts one console program
    // from the bundle. It also hides the window and leaves the service in the scripted manager.
    QCOMPARE(m_messages, QStringList{QString::fromLatin1(SetupDoneMessage)});
    QCOMPARE(child<QProgressBar>("status")->value(), 100);
    QCOMPARE(m_started, QStringList{m_bundle->path(QStringLiteral("quorvane/quorvane"))});
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_services->exists(QStringLiteral("SnortSvc")));
}

void TestSetupWindow::donationLinkOpensTheMakersPage()
{
    m_window = makeWindow();
    // The handler is called directly, so no click on the label is needed.
    m_window->Label24Click();
    QCOMPARE(m_opened, QList<QUrl>{SetupWindow::makerPage()});
}

QTEST_MAIN(TestSetupWindow)
#include "tst_setupwindow.moc"
