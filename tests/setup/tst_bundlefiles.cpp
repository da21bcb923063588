/*
 * Tests how setup edits the bundle's configuration files, in two layers. The line edits for
 * Apache, Snort, ACID and Oinkmaster run on single lines from data tables, with fixed answers and
 * a root folder containing a blank. The BundleFiles operations then run on a fresh BundleFixture
 * copy. These check the written text, line endings, progress reports, error messages and the .bak
 * copy of the previous version. In these tests a BundleFiles operation reports success as an empty
 * string and failure as a message.
 */
#include "bundlefixture.h"
#include "common/platform/inifile.h"
#include "setup/apacheconf.h"
#include "setup/bundlefiles.h"
#include "setup/bundlelineedits.h"

#include <QProcess>
#include <QTest>

using namespace qv;

namespace {

// The root ends with a slash and has a blank, so the rules that quote paths or join them to the
// root show it in their output.
const QString root = QStringLiteral("/opt/Mar sh/");

// Every test uses the same answers; only the web authentication changes, Basic by default.
SetupRecord answers(WebAuthentication authentication = WebAuthentication::Basic)
{
    SetupRecord r;
    r.webname = QStringLiteral("ids.example.net");
    r.port = QStringLiteral("8877");
    r.adminmail = QStringLiteral("admin@example.net");
    r.authentication = authentication;
    r.username = QStringLiteral("marsh");
    r.password = QStringLiteral("secret");
    r.snorthomeedit = QStringLiteral("192.168.1.0/24");
    r.primarydns = QStringLiteral("192.168.1.1/32");
    r.secondarydns = QStringLiteral("192.168.1.2/32");
    return r;
}

} // namespace

// The edits of the bundle's configuration files: each rule on a table of lines, then each file
// written on a copy of the fixture bundle.
class TestBundleFiles : public QObject
{
    Q_OBJECT

private slots:
    void apacheRules_data();
    void apacheRules();
    void apacheProgressAndFileOnTheFixture();
    void snortRules_data();
    void snortRules();
    void acidAndOinkmasterRules_data();
    void acidAndOinkmasterRules();
    void iniFilesSetTheirKeysAndKeepTheRest();
    void startScriptRunsPerlInTheOinkFolder();
    void missingFileStopsWithItsMessage_data();
    void missingFileStopsWithItsMessage();
    void unwritableFileIsReportedAndLeftUnchanged_data();
    void unwritableFileIsReportedAndLeftUnchanged();
    void rewriteKeepsThePreviousVersionOnce();
};

void TestBundleFiles::apacheRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("md5");
    QTest::addColumn<QStringList>("expected");

    // Builds one row. The expected lines are a list because one input line can grow into several,
    // as the document folder tag does.
    const auto row = [](const char *name, const char *line, bool md5,
                        std::initializer_list<const char *> expected) {
        QStringList lines;
        for (const char *text : expected)
            lines << QString::fromUtf8(text);
        QTest::newRow(name) << QString::fromUtf8(line) << md5 << lines;
    };
    // A ServerAdmin line is found anywhere and loses its blanks and comment mark. ServerName is
    // rewritten only when it starts the line.
    row("server admin anywhere", "  #ServerAdmin you@x", false, {"ServerAdmin admin@example.net"});
    row("server name at start", "ServerName localhost", false, {"ServerName ids.example.net"});
    row("server name not at start", "#ServerName localhost", false, {"#ServerName localhost"});
    row("port", "Port 80", false, {"Port 8877"});
    // The digest module lines are uncommented only when MD5 authentication is chosen.
    row("digest module stays off with Basic",
        "#LoadModule digest_auth_module modules/mod_auth_digest.so", false,
        {"#LoadModule digest_auth_module modules/mod_auth_digest.so"});
    row("digest module on with MD5", "#LoadModule digest_auth_module modules/mod_auth_digest.so",
        true, {"LoadModule digest_auth_module modules/mod_auth_digest.so"});
    row("digest add module on with MD5", "#AddModule mod_auth_digest.c", true,
        {"AddModule mod_auth_digest.c"});
    row("digest add module off with Basic", "#AddModule mod_auth_digest.c", false,
        {"#AddModule mod_auth_digest.c"});
    row("server root", "ServerRoot \"C:/Marshlight/Apache\"", false,
        {"ServerRoot \"/opt/Mar sh/Apache\""});
    row("php module", "LoadModule php4_module c:/php/php4apache.dll", false,
        {"LoadModule php4_module \"/opt/Mar sh/php/sapi/php4apache.so\""});
    row("document root", "DocumentRoot \"C:/x\"", false,
        {"DocumentRoot \"/opt/Mar sh/Apache/htdocs\""});
    // The htdocs tag is followed by four access lines. The password file there is the root plus
    // "/Apache/...", and because the root already ends with a slash the result holds "//".
    row("document folder with Basic block", "<Directory \"C:/Marshlight/Apache/htdocs\">", false,
        {"<Directory \"/opt/Mar sh/Apache/htdocs\">", "AuthType Basic",
         "AuthName \"Marshlight IDS authentication\"",
         "AuthUserFile \"/opt/Mar sh//Apache/passwd/admin.txt\"", "require user marsh"});
    row("document folder with MD5 block", "<Directory \"C:/Marshlight/Apache/htdocs\">", true,
        {"<Directory \"/opt/Mar sh/Apache/htdocs\">", "AuthType Digest",
         "AuthName \"Marshlight IDS authentication\"",
         "AuthDigestFile \"/opt/Mar sh//Apache/passwd/admin.txt\"", "require user marsh"});
    // The tag is recognised by its htdocs folder whether it names the old path or this root.
    row("document folder of this bundle gets the block too",
        "<Directory \"/opt/Mar sh/Apache/htdocs\">", false,
        {"<Directory \"/opt/Mar sh/Apache/htdocs\">", "AuthType Basic",
         "AuthName \"Marshlight IDS authentication\"",
         "AuthUserFile \"/opt/Mar sh//Apache/passwd/admin.txt\"", "require user marsh"});
    row("other folder tag gets no block", "<Directory \"C:/Other/htdocs\">", false,
        {"<Directory \"C:/Other/htdocs\">"});
    row("password file", "#AuthUserFile c:/Marshlight/Apache/passwd/admin.txt", false,
        {"AuthUserFile \"/opt/Mar sh/Apache/passwd/admin.txt\""});
    // Trailing slashes are dropped from the rewritten folders, and leading blanks from the UserDir
    // line.
    row("user folders", "    UserDir \"C:/Marshlight/Apache/users/\"", false,
        {"UserDir \"/opt/Mar sh/Apache/users\""});
    row("icons alias", "Alias /icons/ \"C:/Marshlight/Apache/icons/\"", false,
        {"Alias /icons/ \"/opt/Mar sh/Apache/icons\""});
    row("icons folder", "<Directory \"C:/Marshlight/Apache/icons\">", false,
        {"<Directory \"/opt/Mar sh/Apache/icons\">"});
    row("cgi alias", "ScriptAlias /cgi-bin/ \"C:/Marshlight/Apache/cgi-bin/\"", false,
        {"ScriptAlias /cgi-bin/ \"/opt/Mar sh/Apache/cgi-bin\""});
    row("cgi folder", "<Directory \"C:/Marshlight/Apache/cgi-bin/\">", false,
        {"<Directory \"/opt/Mar sh/Apache/cgi-bin\">"});
    row("unmatched line stays", "Timeout 300", false, {"Timeout 300"});
    // Matching is case-sensitive: a lower-case directive passes unchanged.
    row("case matters", "serverroot \"C:/x\"", false, {"serverroot \"C:/x\""});
}

void TestBundleFiles::apacheRules()
{
    QFETCH(QString, line);
    QFETCH(bool, md5);
    QFETCH(QStringList, expected);
    const SetupRecord r = answers(md5 ? WebAuthentication::Md5 : WebAuthentication::Basic);
    // apacheconf takes a list of lines and returns the edited list, so one input line checks one
    // rule in isolation.
    QCOMPARE(apacheconf({line}, r, root), expected);
}

void TestBundleFiles::apacheProgressAndFileOnTheFixture()
{
    BundleFixture bundle;
    QVERIFY(bundle.isValid());
    QList<int> progress;
    BundleFiles files(bundle.folder(), answers());
    // Progress goes through the callback as 10, 30 and 40, in that order.
    QCOMPARE(files.writeapacheconf([&](int value) { progress << value; }), QString());
    QCOMPARE(progress, (QList<int>{10, 30, 40}));

    const QByteArray written = bundle.bytes(QStringLiteral("Apache/conf/httpd.conf"));
    // Every newline must belong to a CR LF pair, with one at the very end of the file.
    QVERIFY(written.endsWith("\r\n"));
    QCOMPARE(written.count("\r\n"), written.count('\n'));
    const QStringList lines = bundle.lines(QStringLiteral("Apache/conf/httpd.conf"));
    const QStringList templ = bundle.lines(QStringLiteral("Apache/conf/httpd_marshlight.conf"));
    // The output is the template plus four lines, the access block after the htdocs tag.
    QCOMPARE(lines.size(), templ.size() + 4);
    const qsizetype tag =
        lines.indexOf(QStringLiteral("<Directory \"%1Apache/htdocs\">").arg(bundle.root()));
    QVERIFY(tag > 0);
    // The four lines after the tag are the Basic block, from AuthType to the require line.
    QCOMPARE(lines.at(tag + 1), QStringLiteral("AuthType Basic"));
    QCOMPARE(lines.at(tag + 4), QStringLiteral("require user marsh"));
    QVERIFY(lines.contains(QStringLiteral("ServerRoot \"%1Apache\"").arg(bundle.root())));
    QVERIFY(!bundle.bytes(QStringLiteral("Apache/conf/httpd.conf")).contains("C:/Marshlight"));

    // An LF template without the document folder gets no block and is still written CR LF.
    bundle.write(QStringLiteral("Apache/conf/httpd_marshlight.conf"), "Port 80\nServerName x");
    // The template was LF-only and had no final newline. The result still ends each line with CR
    // LF and has no block, since there is no htdocs tag.
    QCOMPARE(files.writeapacheconf(), QString());
    QCOMPARE(bundle.bytes(QStringLiteral("Apache/conf/httpd.conf")),
             QByteArray("Port 8877\r\nServerName ids.example.net\r\n"));
}

void TestBundleFiles::snortRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("home") << "var HOME_NET any"
                          << "var HOME_NET 192.168.1.0/24";
    QTest::newRow("primary dns") << "var PRIMARY_DNS 1.1.1.1"
                                 << "var PRIMARY_DNS 192.168.1.1/32";
    QTest::newRow("secondary dns") << "var SECONDARY_DNS 1.1.1.2"
                                   << "var SECONDARY_DNS 192.168.1.2/32";
    QTest::newRow("rule path") << "var RULE_PATH C:\\x"
                               << "var RULE_PATH /opt/Mar sh/Snort/Rules";
    // HTTP_PORTS is replaced by 80 and the chosen port; the old ports are not kept.
    QTest::newRow("http ports drop the old value") << "var HTTP_PORTS 8080 8000"
                                                   << "var HTTP_PORTS 80 8877";
    // The HTTP decoder line gets the chosen port after 80 and a fixed list of decoding options.
    QTest::newRow("http decoder")
        << "preprocessor http_decode: 80 unicode"
        << "preprocessor http_decode: 80 8877 unicode iis_alt_unicode double_encode "
           "iis_flip_slash full_whitespace";
    // Old backslash include paths are rewritten under the root's Snort/etc folder. Includes of
    // other files stay as they are.
    QTest::newRow("classification include")
        << "include C:\\Marshlight\\snort\\etc\\classification.config"
        << "include /opt/Mar sh/Snort/etc/classification.config";
    QTest::newRow("reference include") << "include C:\\Marshlight\\snort\\etc\\reference.config"
                                       << "include /opt/Mar sh/Snort/etc/reference.config";
    QTest::newRow("commented variable stays") << "#var HOME_NET any"
                                              << "#var HOME_NET any";
    QTest::newRow("other include stays") << "include $RULE_PATH/web.rules"
                                         << "include $RULE_PATH/web.rules";
}

void TestBundleFiles::snortRules()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(BundleLineEdits::snortconf({line}, answers(), root), QStringList{expected});
}

void TestBundleFiles::acidAndOinkmasterRules_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    // Leading blanks are dropped, and the value is replaced only when it is written in double
    // quotes.
    QTest::newRow("adodb") << "acid"
                           << "  $DBlib_path = \"C:\\php\\adodb\";"
                           << "$DBlib_path = \"/opt/Mar sh/php/adodb\";";
    QTest::newRow("jpgraph") << "acid"
                             << "$ChartLib_path = \"\";"
                             << "$ChartLib_path = \"/opt/Mar sh/php/jpgraph/src\";";
    QTest::newRow("acid without quote stays") << "acid"
                                              << "$DBlib_path = '';"
                                              << "$DBlib_path = '';";
    // The Oinkmaster path gets the root's Oink folder first, then the standard binary folders.
    QTest::newRow("oink path") << "oink"
                               << "path = /cygdrive/c/x"
                               << "path = /opt/Mar sh/Oink:/usr/local/bin:/usr/bin:/bin";
    // A commented tmpdir line is uncommented and pointed at the root's tmp folder.
    QTest::newRow("oink tmpdir") << "oink"
                                 << "# tmpdir = /tmp"
                                 << "tmpdir = /opt/Mar sh/tmp";
    // A line holding both keys is treated as a path line only.
    QTest::newRow("both texts: path wins")
        << "oink"
        << "path = x tmpdir = y"
        << "path = /opt/Mar sh/Oink:/usr/local/bin:/usr/bin:/bin";
    QTest::newRow("oink url stays") << "oink"
                                    << "url = http://x/y.tar.gz"
                                    << "url = http://x/y.tar.gz";
}

void TestBundleFiles::acidAndOinkmasterRules()
{
    QFETCH(QString, file);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    const QStringList result = file == QLatin1String("acid")
                                   ? BundleLineEdits::acidconf({line}, root)
                                   : BundleLineEdits::oinkmasterconf({line}, root);
    QCOMPARE(result, QStringList{expected});
}

void TestBundleFiles::iniFilesSetTheirKeysAndKeepTheRest()
{
    BundleFixture bundle;
    QVERIFY(bundle.isValid());
    BundleFiles files(bundle.folder(), answers());
    QCOMPARE(files.editphpini(), QString());
    QCOMPARE(files.editmyini(), QString());

    IniFile php(bundle.path(QStringLiteral("etc/php.ini")));
    QVERIFY(php.load());
    // PHP values are stored quoted and joined to the root, whose trailing slash means no extra
    // slash is added.
    const QString quotedTmp = QLatin1Char('"') + bundle.root() + QLatin1String("Apache/tmp\"");
    QCOMPARE(php.value(QStringLiteral("PHP"), QStringLiteral("extension_dir")),
             QLatin1Char('"') + bundle.root() + QLatin1String("php/extensions\""));
    QCOMPARE(php.value(QStringLiteral("PHP"), QStringLiteral("session.save_path")), quotedTmp);
    QCOMPARE(php.value(QStringLiteral("PHP"), QStringLiteral("session.cookie_path")), quotedTmp);
    QCOMPARE(php.value(QStringLiteral("PHP"), QStringLiteral("engine")), QStringLiteral("On"));
    QCOMPARE(php.value(QStringLiteral("Session"), QStringLiteral("session.name")),
             QStringLiteral("PHPSESSID"));
    // session.cookie_path is set under [PHP] only and must not be added to [Session].
    QVERIFY(!php.value(QStringLiteral("Session"), QStringLiteral("session.cookie_path")));

    IniFile my(bundle.path(QStringLiteral("etc/my.ini")));
    QVERIFY(my.load());
    QCOMPARE(my.value(QStringLiteral("mysqld"), QStringLiteral("basedir")),
             bundle.root() + QLatin1String("MySql"));
    QCOMPARE(my.value(QStringLiteral("mysqld"), QStringLiteral("datadir")),
             bundle.root() + QLatin1String("MySql/data"));
    QCOMPARE(my.value(QStringLiteral("WinMySQLadmin"), QStringLiteral("Server")),
             bundle.root() + QLatin1String("MySql/bin/mysqld"));
    // Lines that are not set, comments included, are kept byte for byte with their LF ending.
    QVERIFY(bundle.bytes(QStringLiteral("etc/my.ini")).contains("#bind-address=127.0.0.1\n"));

    // A file without the section gets it at its end.
    bundle.write(QStringLiteral("etc/my.ini"), "[client]\r\nport=3306\r\n");
    QCOMPARE(files.editmyini(), QString());
    // The original text must stay as the unchanged start of the file, CR LF endings included.
    QVERIFY(bundle.bytes(QStringLiteral("etc/my.ini")).startsWith("[client]\r\nport=3306\r\n"));
    // The same IniFile object reloads the rewritten file.
    QVERIFY(my.load());
    QCOMPARE(my.value(QStringLiteral("mysqld"), QStringLiteral("basedir")),
             bundle.root() + QLatin1String("MySql"));
}

void TestBundleFiles::startScriptRunsPerlInTheOinkFolder()
{
    BundleFixture bundle;
    QVERIFY(bundle.isValid());
    BundleFiles files(bundle.folder(), answers());
    QCOMPARE(files.writestartscript(), QString());
    const QString script = bundle.path(QStringLiteral("Oink/start.sh"));
    // The start script must be written with execute permission.
    QVERIFY(QFileInfo(script).isExecutable());

    // A stand-in perl that shows where it runs and what it was given.
    QTemporaryDir bin;
    const QString perl = bin.filePath(QStringLiteral("perl"));
    {
        QFile out(perl);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("#!/bin/sh\npwd\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
    }
    QVERIFY(QFile::setPermissions(perl, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The temporary folder comes first in PATH, so the script's call to perl finds the script
    // written above.
    environment.insert(QStringLiteral("PATH"), bin.path() + QLatin1String(":/usr/bin:/bin"));
    run.setProcessEnvironment(environment);
    // Starting in the temporary folder shows that the script changes folder itself: pwd must print
    // the bundle's Oink folder.
    run.setWorkingDirectory(bin.path());
    // Arguments with a blank, a dollar sign and quotes must arrive unexpanded and one each, so
    // each is printed in its own brackets.
    run.start(script, {QStringLiteral("oinkmaster.pl"), QStringLiteral("-o"), QStringLiteral("a b"),
                       QStringLiteral("$HOME'\"")});
    QVERIFY(run.waitForFinished(10000));
    QCOMPARE(run.exitCode(), 0);
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    QCOMPARE(output, bundle.root() + QLatin1String("Oink\n[oinkmaster.pl]\n[-o]\n[a b]\n") +
                         QLatin1String("[$HOME'\"]\n"));
}

void TestBundleFiles::missingFileStopsWithItsMessage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");
    // operation indexes the table in missingFileStopsWithItsMessage; 0 stands for writeapacheconf.
    QTest::newRow("apache") << "Apache/conf/httpd_marshlight.conf" << 0
                            << "Apache configuration file backup (httpd_marshlight.conf) not "
                               "found. Reinstall Marshlight";
    QTest::newRow("snort") << "Snort/etc/snort.conf" << 1
                           << "Snort configuration file not found. Reinstall Marshlight";
    QTest::newRow("php") << "etc/php.ini" << 2
                         << "PHP configuration file not found. Reinstall Marshlight";
    QTest::newRow("mysql") << "etc/my.ini" << 3
                           << "MySQL configuration file not found. Reinstall Marshlight";
    QTest::newRow("acid") << "Apache/htdocs/acid/acid_conf.php" << 4
                          << "ACID configuration file not found. Reinstall Marshlight";
    QTest::newRow("oinkmaster") << "Oink/oinkmaster.conf" << 5
                                << "Oinkmaster configuration file not found. Reinstall Marshlight";
}

void TestBundleFiles::missingFileStopsWithItsMessage()
{
    QFETCH(QString, file);
    QFETCH(int, operation);
    QFETCH(QString, message);
    BundleFixture bundle;
    QVERIFY(bundle.isValid());
    QVERIFY(QFile::remove(bundle.path(file)));
    BundleFiles files(bundle.folder(), answers());
    // writeapacheconf takes a callback parameter that has a default, so it cannot be stored as a
    // zero-argument member pointer. Slot 0 is left null and index 0 calls it directly.
    QString (BundleFiles::*operations[])() = {nullptr,
                                              &BundleFiles::editsnortconf,
                                              &BundleFiles::editphpini,
                                              &BundleFiles::editmyini,
                                              &BundleFiles::editacidconf,
                                              &BundleFiles::editoinkmasterconf};
    const QString result =
        operation == 0 ? files.writeapacheconf() : (files.*operations[operation])();
    QCOMPARE(result, message);
    // The operation must not create the missing file again.
    QVERIFY(!QFileInfo::exists(bundle.path(file)));
}

void TestBundleFiles::unwritableFileIsReportedAndLeftUnchanged_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("failingPath");
    QTest::newRow("read-only file") << true << "Snort/etc/snort.conf";
    QTest::newRow("backup cannot be written") << false << "Snort/etc/snort.conf.bak";
}

void TestBundleFiles::unwritableFileIsReportedAndLeftUnchanged()
{
    QFETCH(bool, readOnly);
    QFETCH(QString, failingPath);
    BundleFixture bundle;
    QVERIFY(bundle.isValid());
    const QString snort = QStringLiteral("Snort/etc/snort.conf");
    const QByteArray before = bundle.bytes(snort);
    if (readOnly) {
        QVERIFY(QFile::setPermissions(bundle.path(snort), QFile::ReadOwner));
        // The superuser can write read-only files, so the write would not fail; the row is skipped
        // then.
        if (QFileInfo(bundle.path(snort)).isWritable())
            QSKIP("the superuser writes read-only files");
    } else {
        // A folder in the backup's place makes the backup fail after the new text was written.
        QVERIFY(QDir().mkpath(bundle.path(failingPath)));
    }
    BundleFiles files(bundle.folder(), answers());
    const QString error = files.editsnortconf();
    // The message must name the path that failed, either the file or its .bak.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot write %1").arg(bundle.path(failingPath))),
             qPrintable(error));
    // After either failure the original text stays.
    QCOMPARE(bundle.bytes(snort), before);
    // No .bak or other file is left in Snort/etc. The folder made for the backup row is not a
    // file, so it does not count.
    QCOMPARE(QDir(bundle.path(QStringLiteral("Snort/etc"))).entryList(QDir::Files),
             QStringList{QStringLiteral("snort.conf")});
}

void TestBundleFiles::rewriteKeepsThePreviousVersionOnce()
{
    BundleFixture bundle;
    QVERIFY(bundle.isValid());
    const QString acid = QStringLiteral("Apache/htdocs/acid/acid_conf.php");
    const QByteArray shipped = bundle.bytes(acid);
    BundleFiles files(bundle.folder(), answers());
    QCOMPARE(files.editacidconf(), QString());
    // The first edit keeps the shipped text as .bak.
    QCOMPARE(bundle.bytes(acid + QLatin1String(".bak")), shipped);
    const QByteArray first = bundle.bytes(acid);
    QVERIFY(first != shipped);
    // The rewritten file uses CR LF.
    QVERIFY(first.contains("\r\n"));

    QCOMPARE(files.editacidconf(), QString());
    // A second edit replaces the .bak with the first result instead of making a .bak.bak, so only
    // one previous version is kept.
    QCOMPARE(bundle.bytes(acid + QLatin1String(".bak")), first);
    QVERIFY(!QFileInfo::exists(bundle.path(acid + QLatin1String(".bak.bak"))));
}

QTEST_GUILESS_MAIN(TestBundleFiles)
#include "tst_bundlefiles.moc"
