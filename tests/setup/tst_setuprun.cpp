/*
 * Runs SetupRun from start to finish on a fresh copy of the fixture bundle. Outside effects go
 * through Seams callbacks, a scripted service manager and a clock that only records sleep lengths.
 * init rebuilds the bundle, scratch directory, tree, services and clock before each test. run
 * connects the seams to member lists, so tests can compare the messages shown, progress values,
 * service calls, console lines and programs started. The cases cover a full run, refused answers,
 * an unusable folder, a running console, services already running, a missing configuration file
 * and a failed service install, checking how far each run got before it stopped.
 */
#include "bundlefixture.h"
#include "common/platform/settingstree.h"
#include "setup/setupchecks.h"
#include "setup/setupregistry.h"
#include "setup/setuprun.h"
#include "support/manualserviceclock.h"
#include "support/scriptedservicemanager.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qv;

namespace {

// Builds a QStringList from UTF-8 literals so expected lists can be written inline.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// Passing answers with nic 2, which the interface list in run maps to eth1. The password holds a
// blank, quotes and a dollar sign.
SetupRecord goodAnswers()
{
    SetupRecord r;
    r.webname = QStringLiteral("ids.example.net");
    r.port = QStringLiteral("8877");
    r.adminmail = QStringLiteral("admin@example.net");
    r.username = QStringLiteral("marsh");
    r.password = QStringLiteral("s3cret \"$pw\"");
    r.snorthomeedit = QStringLiteral("192.168.1.0/24");
    r.primarydns = QStringLiteral("192.168.1.1/32");
    r.secondarydns = QStringLiteral("192.168.1.2/32");
    r.nic = QStringLiteral("2");
    return r;
}

} // namespace

// Whole setup runs on a copy of the fixture bundle, with scripted services and a clock that
// does not wait.
class TestSetupRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void completeRunConfiguresTheBundleInOrder();
    void refusedAnswersChangeNothing();
    void unusableBundleFolderChangesNothing();
    void runningConsoleStopsAfterTheAnswersAreSaved();
    void runningServicesAreStoppedFirst_data();
    void runningServicesAreStoppedFirst();
    void missingFileStopsAfterTheFilesBeforeIt();
    void snortServiceThatCannotBeInstalledIsReported();

private:
    bool run(const SetupRecord &record, const QString &root = {});
    QStringList serviceCalls() const;

    // init replaces each pointer before every test, so no test sees another's files, tree or
    // service state.
    std::unique_ptr<BundleFixture> m_bundle;
    std::unique_ptr<QTemporaryDir> m_scratch;
    std::unique_ptr<SettingsTree> m_tree;
    std::unique_ptr<ScriptedServiceManager> m_services;
    std::unique_ptr<ManualServiceClock> m_clock;
    // Filled by the seams in run: messages shown, progress values, service console lines, programs
    // given to autostart and programs started.
    QStringList m_messages;
    QList<int> m_progress;
    QStringList m_console;
    QStringList m_autostart;
    QStringList m_started;
    // Returned by the consoleRunning seam, so a test can make the run see a running console.
    bool m_consoleRunning = false;
};

void TestSetupRun::init()
{
    m_bundle = std::make_unique<BundleFixture>();
    QVERIFY(m_bundle->isValid());
    m_scratch = std::make_unique<QTemporaryDir>();
    m_tree = std::make_unique<SettingsTree>(m_scratch->filePath(QStringLiteral("registry.reg")));
    m_services = std::make_unique<ScriptedServiceManager>();
    m_clock = std::make_unique<ManualServiceClock>();
    m_messages.clear();
    m_progress.clear();
    m_console.clear();
    m_autostart.clear();
    m_started.clear();
    m_consoleRunning = false;
}

void TestSetupRun::cleanup()
{
    // Released in the reverse of init's order of creation.
    m_clock.reset();
    m_services.reset();
    m_tree.reset();
    m_scratch.reset();
    m_bundle.reset();
}

// Each call builds a new SetupRun over m_tree with the list eth0, eth1, so nic 2 means eth1. An
// empty root means the fixture bundle's own root. The enableAutostart seam always reports success
// and never fills its error text.
bool TestSetupRun::run(const SetupRecord &record, const QString &root)
{
    SetupRun::Seams seams;
    seams.information = [this](const QString &text) { m_messages << text; };
    seams.progress = [this](int value) { m_progress << value; };
    seams.consoleRunning = [this] { return m_consoleRunning; };
    seams.serviceConsole = [this](const QString &line) { m_console << line; };
    seams.enableAutostart = [this](const QString &program, QString *) {
        m_autostart << program;
        return true;
    };
    seams.startConsole = [this](const QString &program) { m_started << program; };
    const BundleFolder folder(root.isEmpty() ? m_bundle->root() : root);
    return SetupRun(folder, *m_tree, {QStringLiteral("eth0"), QStringLiteral("eth1")}, seams)
        .run(record);
}

QStringList TestSetupRun::serviceCalls() const
{
    QStringList calls = m_services->calls();
    // Status queries are dropped, so comparisons see only the calls that change services.
    calls.removeIf([](const QString &call) { return call.startsWith(QLatin1String("query")); });
    return calls;
}

void TestSetupRun::completeRunConfiguresTheBundleInOrder()
{
    const QString r = m_bundle->root();
    QVERIFY(run(goodAnswers()));

    QCOMPARE(m_messages, QStringList{QString::fromLatin1(SetupDoneMessage)});
    // Progress steps through a fixed sequence to 100. With snort.conf missing, the run stops after
    // 60.
    QCOMPARE(m_progress, (QList<int>{10, 30, 40, 60, 65, 70, 80, 90, 100}));
    // Apache and MySql are installed and then started before SnortSvc is installed and set to
    // start automatically.
    QCOMPARE(serviceCalls(),
             strings({"install Apache_Marshlight", "install MySql", "start Apache_Marshlight",
                      "start MySql", "install SnortSvc", "autostart SnortSvc"}));
    // The first three waits are 5000, 5000 and 3000 ms and the last is 4000; the waits in between
    // are not checked.
    QCOMPARE(m_clock->sleeps().mid(0, 3), (QList<int>{5000, 5000, 3000}));
    QCOMPARE(m_clock->sleeps().last(), 4000);
    QVERIFY(m_services->autoStart(QStringLiteral("SnortSvc")));

    const ServiceDefinition snort = m_services->definition(QStringLiteral("SnortSvc"));
    // The service uses the bundle root in each path, and the interface eth1 from nic 2 follows the
    // fixed -d -e -X options.
    QCOMPARE(snort.program, r + QLatin1String("Snort/bin/snort"));
    const QStringList arguments =
        QStringList{QStringLiteral("-c"), r + QLatin1String("Snort/etc/snort.conf"),
                    QStringLiteral("-l"), r + QLatin1String("Snort/logs")} +
        strings({"-d", "-e", "-X", "-i", "eth1"});
    QCOMPARE(snort.arguments, arguments);
    QCOMPARE(m_services->definition(QStringLiteral("Apache_Marshlight")).program,
             r + QLatin1String("Apache/bin/httpd"));
    // The service console receives a fixed line first and an empty line last.
    QCOMPARE(m_console.first(), QString::fromLatin1(SnortServiceConsoleLine));
    QCOMPARE(m_console.last(), QString());

    // The console program is registered for autostart once and started once.
    QCOMPARE(m_autostart, QStringList{r + QLatin1String("quorvane/quorvane")});
    QCOMPARE(m_started, QStringList{r + QLatin1String("quorvane/quorvane")});

    // Every file of the bundle was written.
    QVERIFY(m_bundle->lines(QStringLiteral("Apache/conf/httpd.conf"))
                .contains(QStringLiteral("ServerName ids.example.net")));
    const QStringList passwords = m_bundle->lines(QStringLiteral("Apache/passwd/admin.txt"));
    QCOMPARE(passwords.size(), 1);
    QVERIFY(passwords.first().startsWith(QStringLiteral("marsh:$apr1$")));
    QVERIFY(m_bundle->lines(QStringLiteral("Snort/etc/snort.conf"))
                .contains(QStringLiteral("var HTTP_PORTS 80 8877")));
    QVERIFY(m_bundle->bytes(QStringLiteral("etc/php.ini")).contains("extension_dir="));
    QVERIFY(m_bundle->bytes(QStringLiteral("etc/my.ini")).contains("basedir="));
    QVERIFY(m_bundle->bytes(QStringLiteral("Apache/htdocs/acid/acid_conf.php")).contains("adodb"));
    QVERIFY(
        m_bundle->bytes(QStringLiteral("Oink/oinkmaster.conf")).contains("tmpdir = " + r.toUtf8()));
    // start.sh must end up executable, not just written.
    QVERIFY(QFileInfo(m_bundle->path(QStringLiteral("Oink/start.sh"))).isExecutable());

    // The tree on disk holds the answers and the console's settings.
    SettingsTree saved(m_tree->filePath());
    // A second tree read from the same file proves the values were saved to disk, not only held in
    // m_tree.
    QVERIFY(saved.load());
    QCOMPARE(saved.readString(SetupRegistry::apacheKey(), QStringLiteral("ServerName")),
             QStringLiteral("ids.example.net"));
    QCOMPARE(saved.readString(SetupRegistry::consoleKey(QStringLiteral("Objects")),
                              QStringLiteral("Interface")),
             QStringLiteral("eth1"));
    // Commandline equals what SetupRegistry::commandline builds for this bundle and eth1.
    QCOMPARE(saved.readString(SetupRegistry::consoleKey(), QStringLiteral("Commandline")),
             SetupRegistry::commandline(m_bundle->folder(), QStringLiteral("eth1")));
    QCOMPARE(saved.readString(SetupRegistry::consoleKey(QStringLiteral("Settings")),
                              QStringLiteral("Oinkconf")),
             r + QLatin1String("Oink/oinkmaster.conf"));
}

void TestSetupRun::refusedAnswersChangeNothing()
{
    SetupRecord record = goodAnswers();
    record.port = QStringLiteral("80a");
    const QByteArray snort = m_bundle->bytes(QStringLiteral("Snort/etc/snort.conf"));
    QVERIFY(!run(record));
    QCOMPARE(m_messages, QStringList{QString::fromLatin1(PortRangeMessage)});
    QVERIFY(!QFileInfo::exists(m_tree->filePath()));
    QVERIFY(m_services->calls().isEmpty());
    QCOMPARE(m_bundle->bytes(QStringLiteral("Snort/etc/snort.conf")), snort);
    QVERIFY(m_progress.isEmpty());
}

// A root under the bundle that the run rejects gives one message naming that root. No tree file is
// written and no service is called.
void TestSetupRun::unusableBundleFolderChangesNothing()
{
    const QString root = m_bundle->root() + QLatin1String("odd$folder/");
    QVERIFY(!run(goodAnswers(), root));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains(root));
    QVERIFY(!QFileInfo::exists(m_tree->filePath()));
    QVERIFY(m_services->calls().isEmpty());
}

// With the console running, the answers reach the tree file, but the run stops before the console
// keys, any bundle file or any service. httpd.conf is not created, and the running MySql service
// gets no call.
void TestSetupRun::runningConsoleStopsAfterTheAnswersAreSaved()
{
    m_consoleRunning = true;
    m_services->addService(QStringLiteral("MySql"), ServiceRunning);
    const QByteArray snort = m_bundle->bytes(QStringLiteral("Snort/etc/snort.conf"));
    QVERIFY(!run(goodAnswers()));
    QCOMPARE(m_messages, QStringList{QString::fromLatin1(ConsoleRunningMessage)});
    QVERIFY(m_services->calls().isEmpty());
    QCOMPARE(m_bundle->bytes(QStringLiteral("Snort/etc/snort.conf")), snort);
    QVERIFY(!QFileInfo::exists(m_bundle->path(QStringLiteral("Apache/conf/httpd.conf"))));

    SettingsTree saved(m_tree->filePath());
    QVERIFY(saved.load());
    QCOMPARE(saved.readString(SetupRegistry::snortKey(), QStringLiteral("Homenet")),
             QStringLiteral("192.168.1.0/24"));
    QVERIFY(!saved.keyExists(SetupRegistry::consoleKey()));
}

void TestSetupRun::runningServicesAreStoppedFirst_data()
{
    QTest::addColumn<QString>("running");
    QTest::newRow("MySQL only") << "MySql";
    QTest::newRow("Apache only") << "Apache_Marshlight";
    QTest::newRow("Snort only") << "SnortSvc";
}

void TestSetupRun::runningServicesAreStoppedFirst()
{
    QFETCH(QString, running);
    // Whichever one service is running, the run reports that services were stopped. It stops
    // Apache_Marshlight and MySql, uninstalls SnortSvc before installing Apache again, and first
    // waits 5000 ms.
    for (const char *name : {"Apache_Marshlight", "MySql", "SnortSvc"}) {
        const QString service = QLatin1String(name);
        m_services->addService(service, service == running ? ServiceRunning : ServiceStopped);
    }
    QVERIFY(run(goodAnswers()));
    QCOMPARE(m_messages, (QStringList{QString::fromLatin1(ServicesStoppedMessage),
                                      QString::fromLatin1(SetupDoneMessage)}));
    QCOMPARE(serviceCalls().mid(0, 4),
             strings({"stop Apache_Marshlight", "stop MySql", "uninstall SnortSvc",
                      "install Apache_Marshlight"}));
    QCOMPARE(m_clock->sleeps().first(), 5000);
}

void TestSetupRun::missingFileStopsAfterTheFilesBeforeIt()
{
    // Files are written in a fixed order. With snort.conf removed, httpd.conf and the password
    // file are already written and progress has reached 60. php.ini, which comes later, is
    // untouched, no service is called and the console key is absent.
    QVERIFY(QFile::remove(m_bundle->path(QStringLiteral("Snort/etc/snort.conf"))));
    const QByteArray php = m_bundle->bytes(QStringLiteral("etc/php.ini"));
    QVERIFY(!run(goodAnswers()));
    QCOMPARE(m_messages, QStringList{QStringLiteral(
                             "Snort configuration file not found. Reinstall Marshlight")});
    QCOMPARE(m_progress, (QList<int>{10, 30, 40, 60}));
    QVERIFY(QFileInfo::exists(m_bundle->path(QStringLiteral("Apache/conf/httpd.conf"))));
    QVERIFY(m_bundle->bytes(QStringLiteral("Apache/passwd/admin.txt")).startsWith("marsh:"));
    QCOMPARE(m_bundle->bytes(QStringLiteral("etc/php.ini")), php);
    QVERIFY(serviceCalls().isEmpty());
    SettingsTree saved(m_tree->filePath());
    QVERIFY(saved.load());
    QVERIFY(!saved.keyExists(SetupRegistry::consoleKey()));
}

void TestSetupRun::snortServiceThatCannotBeInstalledIsReported()
{
    // A failed service install is shown as a message and echoed on the service console, but the
    // run still reaches 100 and returns true.
    m_services->setInstallFails(true);
    QVERIFY(run(goodAnswers()));
    QCOMPARE(m_messages, (QStringList{QString::fromLatin1(SnortServiceFailedMessage),
                                      QString::fromLatin1(SetupDoneMessage)}));
    QVERIFY(m_console.contains(QStringLiteral("Cannot install SnortSvc")));
    QCOMPARE(m_progress.last(), 100);
}

QTEST_GUILESS_MAIN(TestSetupRun)
#include "tst_setuprun.moc"
