/*
 * Tests how SetupRegistry stores setup answers in a SettingsTree, reads them back into a
 * SetupRecord, and writes the console's paths, options and command line for a bundle folder. Each
 * test builds its own tree backed by a file in m_dir, and only save() puts values on disk. Besides
 * the tree, loadanswers reads the bundle's password file and turns the stored interface name into
 * its position in the list it is given. BundleFixture supplies a bundle folder whose files a test
 * can remove or overwrite before loading.
 */
#include "bundlefixture.h"
#include "common/platform/settingstree.h"
#include "setup/setupregistry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qv;

// The answers kept in the settings tree and the console settings the tool seeds.
class TestSetupRegistry : public QObject
{
    Q_OBJECT

private slots:
    void answersComeBackAtTheNextStart();
    void loadTakesOnlyWhatExists_data();
    void loadTakesOnlyWhatExists();
    void consoleSettingsForTheBundle_data();
    void consoleSettingsForTheBundle();

private:
    // Shared by the whole class; each test function uses its own file name inside it.
    QTemporaryDir m_dir;
};

namespace {

// A complete record with MD5 authentication and interface 2. The password is a marker string, so
// the saved file can be searched to show the password was not written.
SetupRecord someAnswers()
{
    SetupRecord r;
    r.webname = QStringLiteral("10.0.0.5");
    r.port = QStringLiteral("8877");
    r.adminmail = QStringLiteral("root@example.net");
    r.authentication = WebAuthentication::Md5;
    r.username = QStringLiteral("marsh");
    r.password = QStringLiteral("never stored");
    r.snorthomeedit = QStringLiteral("10.0.0.0/8");
    r.primarydns = QStringLiteral("10.0.0.1/32");
    r.secondarydns = QStringLiteral("10.0.0.2/32");
    r.nic = QStringLiteral("2");
    return r;
}

} // namespace

void TestSetupRegistry::answersComeBackAtTheNextStart()
{
    BundleFixture bundle;
    const QString file = m_dir.filePath(QStringLiteral("answers.reg"));
    {
        // This tree lives only inside the block, so the second tree below can see only what save()
        // put in the file.
        SettingsTree tree(file);
        SetupRegistry(tree).writeanswers(someAnswers());
        tree.writeString(SetupRegistry::consoleKey(QStringLiteral("Objects")),
                         QStringLiteral("Interface"), QStringLiteral("eth1"));
        QVERIFY(tree.save());
    }
    SettingsTree tree(file);
    QVERIFY(tree.load());
    // Port is stored as a number and MD5 as AuthType 1. The rows of loadTakesOnlyWhatExists show
    // that 2 reads as basic.
    QCOMPARE(tree.readDword(SetupRegistry::apacheKey(), QStringLiteral("Port")), 8877u);
    QCOMPARE(tree.readDword(SetupRegistry::apacheKey(), QStringLiteral("AuthType")), 1u);
    QCOMPARE(tree.readString(SetupRegistry::snortKey(), QStringLiteral("Homenet")),
             QStringLiteral("10.0.0.0/8"));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray savedText = saved.readAll();
    // The raw file must hold the server name and must not hold the password text.
    QVERIFY(savedText.contains("ids.example") || savedText.contains("10.0.0.5"));
    QVERIFY(!savedText.contains("never stored"));

    SetupRecord loaded;
    // The interface was stored as the name eth1. Loading turns it back into its 1-based position
    // in this list, which is 2.
    SetupRegistry(tree).loadanswers(loaded, bundle.folder(),
                                    {QStringLiteral("eth0"), QStringLiteral("eth1")});
    SetupRecord expected = someAnswers();
    // No password is ever loaded back, so the expected record drops it.
    expected.password.clear();
    // With MD5 chosen the user name is not taken from the password file.
    expected.username.clear();
    QCOMPARE(loaded.webname, expected.webname);
    QCOMPARE(loaded.port, expected.port);
    QCOMPARE(loaded.adminmail, expected.adminmail);
    QCOMPARE(loaded.authentication, expected.authentication);
    QCOMPARE(loaded.username, expected.username);
    QCOMPARE(loaded.password, QString());
    QCOMPARE(loaded.snorthomeedit, expected.snorthomeedit);
    QCOMPARE(loaded.primarydns, expected.primarydns);
    QCOMPARE(loaded.secondarydns, expected.secondarydns);
    QCOMPARE(loaded.nic, QStringLiteral("2"));
}

// Each row seeds only AuthType and the console's Interface value, plus a password file or none at
// all. It then gives the authentication, user name and nic the record should hold after loading.
void TestSetupRegistry::loadTakesOnlyWhatExists_data()
{
    QTest::addColumn<quint32>("authType");
    QTest::addColumn<QByteArray>("passwordFile");
    QTest::addColumn<QString>("interfaceValue");
    QTest::addColumn<bool>("md5");
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("nic");

    // With basic (2) the user is the text before the colon of the password line, without the CRLF.
    // With MD5 (1) the user stays empty. Type 7 reads the user as basic does, but the
    // authentication is not set to MD5.
    QTest::newRow("basic reads the user")
        << 2u << QByteArray("anna:$apr1$x$y\r\n") << "" << false << "anna"
        << "";
    QTest::newRow("md5 keeps the user")
        << 1u << QByteArray("anna:$apr1$x$y\r\n") << "" << true << ""
        << "";
    QTest::newRow("other auth type changes nothing")
        << 7u << QByteArray("anna:x\n") << "" << false << "anna"
        << "";
    // A line that starts with a colon, or has no colon, gives no user name.
    QTest::newRow("colon first gives no user") << 2u << QByteArray(":nobody\n") << "" << false << ""
                                               << "";
    QTest::newRow("no colon gives no user") << 2u << QByteArray("anna\n") << "" << false << ""
                                            << "";
    // An interface name missing from the list is kept as text, while a listed one becomes its
    // 1-based number, so eth1 becomes 2.
    QTest::newRow("unlisted interface stays as text")
        << 2u << QByteArray() << "wlan9" << false << ""
        << "wlan9";
    QTest::newRow("listed interface gives its number")
        << 2u << QByteArray() << "eth1" << false << ""
        << "2";
    QTest::newRow("empty interface") << 2u << QByteArray() << "" << false << ""
                                     << "";
}

void TestSetupRegistry::loadTakesOnlyWhatExists()
{
    QFETCH(quint32, authType);
    QFETCH(QByteArray, passwordFile);
    QFETCH(QString, interfaceValue);
    QFETCH(bool, md5);
    QFETCH(QString, username);
    QFETCH(QString, nic);

    BundleFixture bundle;
    // An empty passwordFile column means the bundle has no password file, not an empty one.
    if (passwordFile.isEmpty())
        QVERIFY(QFile::remove(bundle.path(QStringLiteral("Apache/passwd/admin.txt"))));
    else
        bundle.write(QStringLiteral("Apache/passwd/admin.txt"), passwordFile);
    SettingsTree tree(m_dir.filePath(QStringLiteral("partial.reg")));
    tree.writeDword(SetupRegistry::apacheKey(), QStringLiteral("AuthType"), authType);
    tree.writeString(SetupRegistry::consoleKey(QStringLiteral("Objects")),
                     QStringLiteral("Interface"), interfaceValue);

    SetupRecord record;
    // webname is preset and port is left empty to show that loadanswers keeps fields the tree has
    // no value for and sets no defaults.
    record.webname = QStringLiteral("kept");
    SetupRegistry(tree).loadanswers(record, bundle.folder(),
                                    {QStringLiteral("eth0"), QStringLiteral("eth1")});
    QCOMPARE(record.webname, QStringLiteral("kept"));
    QCOMPARE(record.port, QString());
    QCOMPARE(record.authentication == WebAuthentication::Md5, md5);
    QCOMPARE(record.username, username);
    QCOMPARE(record.nic, nic);
}

// The interface changes only the end of Commandline: without one the options stop at -X, and with
// one "-i" and the name follow.
void TestSetupRegistry::consoleSettingsForTheBundle_data()
{
    QTest::addColumn<QString>("interfaceName");
    QTest::addColumn<QString>("commandlineEnd");
    QTest::newRow("no interface") << ""
                                  << "-d -e -X";
    QTest::newRow("with interface") << "eth1"
                                    << "-d -e -X -i eth1";
}

void TestSetupRegistry::consoleSettingsForTheBundle()
{
    QFETCH(QString, interfaceName);
    QFETCH(QString, commandlineEnd);
    // A folder with a blank in its path shows that path values are stored as they are, while
    // inside Commandline each path is quoted.
    const BundleFolder folder(QStringLiteral("/opt/Mar sh"));
    SettingsTree tree(m_dir.filePath(QStringLiteral("console.reg")));
    SetupRegistry registry(tree);
    registry.writeconsolepaths(folder);
    registry.writeconsoleoptions(folder, someAnswers(), interfaceName);

    const auto text = [&](const char *subKey, const char *name) {
        return tree
            .readString(SetupRegistry::consoleKey(QLatin1String(subKey)), QLatin1String(name))
            .value_or(QStringLiteral("<missing>"));
    };
    // consoleKey() with no sub key is the root key; Objects, Options and Settings are sub keys
    // under it.
    QCOMPARE(SetupRegistry::consoleKey(),
             QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Tallowmere\\Quorvane"));
    QCOMPARE(text("Objects", "Snortexeedit"), QStringLiteral("/opt/Mar sh/Snort/bin/snort"));
    QCOMPARE(text("Objects", "Rulefile"), QStringLiteral("/opt/Mar sh/Snort/etc/snort.conf"));
    QCOMPARE(text("Objects", "Classification"),
             QStringLiteral("/opt/Mar sh/Snort/etc/classification.config"));
    QCOMPARE(text("Options", "SnortLogfile"), QStringLiteral("/opt/Mar sh/Snort/logs/alert.ids"));
    QCOMPARE(text("Settings", "OinkPerl"), QStringLiteral("/opt/Mar sh/Oink/start.sh"));
    QCOMPARE(text("Settings", "Oinkscript"), QStringLiteral("/opt/Mar sh/Oink/oinkmaster.pl"));
    QCOMPARE(text("Settings", "Oinkconf"), QStringLiteral("/opt/Mar sh/Oink/oinkmaster.conf"));
    QCOMPARE(text("Settings", "Oinkrules"), QStringLiteral("/opt/Mar sh/Snort/Rules"));
    QCOMPARE(text("Objects", "Interface"), interfaceName);
    QCOMPARE(
        text("", "Commandline"),
        QStringLiteral("\"/opt/Mar sh/Snort/bin/snort\" -c \"/opt/Mar sh/Snort/etc/snort.conf\" "
                       "-l \"/opt/Mar sh/Snort/logs\" ") +
            commandlineEnd);
    QCOMPARE(text("Options", "ExternHTML"), QStringLiteral("http://10.0.0.5:8877/acid"));
    // Logview and ExternHTMLRun are both stored as DWORD 1.
    QCOMPARE(tree.readDword(SetupRegistry::consoleKey(QStringLiteral("Options")),
                            QStringLiteral("Logview")),
             1u);
    QCOMPARE(tree.readDword(SetupRegistry::consoleKey(QStringLiteral("Settings")),
                            QStringLiteral("ExternHTMLRun")),
             1u);
    // The configuration is not marked applied: the console still asks for Apply.
    QVERIFY(!tree.valueNames(SetupRegistry::consoleKey())
                 .contains(QStringLiteral("Createdscript"), Qt::CaseInsensitive));
}

QTEST_GUILESS_MAIN(TestSetupRegistry)
#include "tst_setupregistry.moc"
