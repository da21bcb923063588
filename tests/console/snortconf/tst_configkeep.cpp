/*
 * Checks that TSnortConfig keeps a configuration file's text through a read and a write. An
 * unchanged model writes back the same statements and comment lines, and each model change
 * replaces, inserts or drops only its own statements. init gives every test a fresh temporary
 * folder, model and inline settings. read writes text into snort.conf and calls readconf; apply
 * calls saveconf on the same path and returns the file's bytes. snortstatements and commentlines
 * from the shared header compare results without the console's reader, and exact byte comparisons
 * expect CR LF line endings.
 */
#include "console/snortconf/configreader.h"
#include "console/snortconf/configwriter.h"
#include "console/snortconf/inlinesettings.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/variableedit.h"
#include "console/snortconf/variableseditor.h"
#include "snortstatements.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

// Every LF becomes CR LF, so the input must hold LF endings only; "a\r\n" would become "a\r\r\n".
QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

// Returns an empty array when the fixture cannot be opened, which shippedFilesComeBackUnchanged
// checks for.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(QV_TEST_DATA_DIR "/snortconf/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the first statement that starts with the prefix, or -1 if none does; with the prefix
// "var HOME_NET ", "var HOME_NET any" matches and "var HOME_NETS any" does not.
int indexofstatement(const QStringList &statements, const QString &start)
{
    for (int i = 0; i < statements.size(); ++i) {
        if (statements.at(i).startsWith(start))
            return i;
    }
    return -1;
}

} // namespace

// Reading a configuration file and applying it without a change gives back what Snort reads;
// a change made in a wizard changes its own statements and no other.
class TestConfigKeep : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void unchangedFileComesBackWhole_data();
    void unchangedFileComesBackWhole();
    void continuedLinesAreOneStatement();
    void typedVariablesKeepTheirKeyword();
    void dynamicLibrariesStayBeforeTheirPreprocessors();
    void unknownConfigKeysStay();
    void commentsStayBesideTheirStatements();
    void shippedFilesComeBackUnchanged_data();
    void shippedFilesComeBackUnchanged();
    void wizardChangesTouchOnlyTheirStatements_data();
    void wizardChangesTouchOnlyTheirStatements();
    void newItemsGoBesideTheirNeighbours();
    void removedItemsDisappearAndTheirCommentsStay();
    void inlineModeWritesTheParametersPageKeys();
    void noFileReadGivesTheFreshLayout();

private:
    // Valid only after init has created the folder.
    QString confpath() const { return m_dir->filePath(QStringLiteral("snort.conf")); }
    void read(const QByteArray &text);
    // Apply: writes the configuration file and reads it back, as the console does.
    QByteArray apply();

    // The folder and the model are replaced in init before every test, so no test sees another
    // test's file or model.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TSnortConfig> m_config;
    TInlineSettings m_settings;
};

void TestConfigKeep::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_config = std::make_unique<TSnortConfig>();
    m_config->ruleclassificationlabel = QStringLiteral("classification.config");
    m_settings = TInlineSettings{};
}

void TestConfigKeep::read(const QByteArray &text)
{
    QFile file(confpath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // write returns the number of bytes written; comparing it with the size catches a short write.
    QCOMPARE(file.write(text), text.size());
    file.close();
    // The reader gets the folder and a pointer to the inline settings, which it can fill (see
    // inlineModeWritesTheParametersPageKeys).
    const ReadContext context{m_dir->path(), &m_settings};
    // A failed check here returns only from this helper; QTest records the failure, and the
    // calling test goes on.
    QCOMPARE(readconf(confpath(), *m_config, context), ReadConfResult::read);
}

QByteArray TestConfigKeep::apply()
{
    QString error;
    const ReadContext context{m_dir->path(), &m_settings};
    // On a failed save the result is "write failed: " plus the error, so the caller's comparison
    // fails and shows the message.
    if (!saveconf(*m_config, m_settings, confpath(), context, &error))
        return QByteArray("write failed: ") + error.toUtf8();
    QFile file(confpath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Small files, one for each kind of statement that a literal reading used to lose.
void TestConfigKeep::unchangedFileComesBackWhole_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("continued preprocessor lines, then a one-line statement")
        << QByteArray("preprocessor http_inspect: global \\\n"
                      "    iis_unicode_map unicode.map 1252\n"
                      "preprocessor bo\n");
    QTest::newRow("ipvar and portvar")
        << QByteArray("ipvar HOME_NET [10.0.0.0/8,192.168.0.0/16]\nipvar EXTERNAL_NET !$HOME_NET\n"
                      "portvar HTTP_PORTS [80,8080]\nportvar ORACLE_PORTS 1024:\n");
    QTest::newRow("dynamic libraries")
        << QByteArray("dynamicpreprocessor directory /usr/lib/snort_dynamicpreprocessor/\n"
                      "dynamicengine /usr/lib/snort_dynamicengine/libsf_engine.so\n"
                      "dynamicdetection directory /usr/lib/snort_dynamicrules\n"
                      "preprocessor ssh: server_ports { 22 }\n");
    QTest::newRow("config keys the wizards do not show")
        << QByteArray("config flowbits_size: 128\nconfig event_queue: max_queue 8 log 3\n"
                      "config pcre_match_limit: 1500\nconfig disable_tcpopt_ttcp_alerts\n");
    QTest::newRow("comments everywhere")
        << QByteArray("# Our sensor in the DMZ\nvar HOME_NET 10.1.1.0/24 \n\n"
                      "  # the old stream preprocessor, still wanted\n"
                      "preprocessor stream4: detect_scans\n#include $RULE_PATH/old.rules\n");
    // No final line break and CR LF endings; the test normalises both before the byte comparison.
    QTest::newRow("no final line break, CR LF endings")
        << QByteArray("var HOME_NET any\r\npreprocessor frag2: timeout 30\r\ninclude local.rules");
}

void TestConfigKeep::unchangedFileComesBackWhole()
{
    QFETCH(QByteArray, text);
    read(text);
    const QByteArray written = apply();
    // Statements and comments are compared before the exact bytes, so a failure names the first
    // statement or comment that differs.
    QCOMPARE(snortstatements(written), snortstatements(text));
    QCOMPARE(commentlines(written), commentlines(text));
    // Kept lines are written as they stand, CR LF ended.
    QByteArray expected = text;
    // E.g. "a\r\nb" becomes "a\nb", then "a\nb\n", then "a\r\nb\r\n" through crlf.
    expected.replace("\r\n", "\n");
    if (!expected.endsWith('\n'))
        expected += '\n';
    QCOMPARE(written, crlf(expected));
}

void TestConfigKeep::continuedLinesAreOneStatement()
{
    // A comment sits inside the second continued statement, and a blank line follows the first.
    read("preprocessor http_inspect: global \\\n    iis_unicode_map unicode.map 1252\n\n"
         "preprocessor http_inspect_server: server default \\\n"
         "  # ports as shipped\n"
         "  profile all ports { 80 8080 }\n"
         "preprocessor telnet_decode\n");
    // Unsupported preprocessors are held as logical lines: the continuations are joined, the inner
    // comment is dropped, and runs of blanks become one.
    QCOMPARE(m_config->preunsupported,
             QStringList({QStringLiteral("preprocessor http_inspect: global iis_unicode_map "
                                         "unicode.map 1252"),
                          QStringLiteral("preprocessor http_inspect_server: server default "
                                         "profile all ports { 80 8080 }")}));
    QVERIFY(m_config->isenabled(TPreprocessor::telnet_decode));

    // Changing the one-line statement after them leaves the continued ones as they were.
    m_config->setenabled(TPreprocessor::telnet_decode, false);
    // Only the telnet_decode line is gone; the continued statements, their inner comment and the
    // blank line come back byte for byte.
    QCOMPARE(apply(), crlf("preprocessor http_inspect: global \\\n"
                           "    iis_unicode_map unicode.map 1252\n\n"
                           "preprocessor http_inspect_server: server default \\\n"
                           "  # ports as shipped\n"
                           "  profile all ports { 80 8080 }\n"));

    // An edited unsupported statement is written as its one logical line, in its place.
    m_config->preunsupported[0] = QStringLiteral("preprocessor http_inspect: global");
    // After a direct field edit, this test and the ones below call dowriteconf before apply; the
    // setenabled step above needed no such call.
    m_config->dowriteconf();
    // The edited statement is written on one line in its old place, while the untouched continued
    // statement keeps its original lines.
    QCOMPARE(apply(), crlf("preprocessor http_inspect: global\n\n"
                           "preprocessor http_inspect_server: server default \\\n"
                           "  # ports as shipped\n"
                           "  profile all ports { 80 8080 }\n"));
}

void TestConfigKeep::typedVariablesKeepTheirKeyword()
{
    // One statement of each keyword: ipvar, portvar and var.
    read("ipvar HOME_NET 10.0.0.0/8\nportvar HTTP_PORTS [80,8080]\nvar RULE_PATH ../rules\n");
    const QList<TNetVariable> &variables = m_config->netvarlist;
    QCOMPARE(variables.size(), 3);
    QCOMPARE(variables.at(0).name, QStringLiteral("HOME_NET"));
    QCOMPARE(variables.at(0).value, QStringLiteral("10.0.0.0/8"));
    QCOMPARE(variables.at(0).keyword, TVarKeyword::ipvar);
    QCOMPARE(variables.at(1).name, QStringLiteral("HTTP_PORTS"));
    QCOMPARE(variables.at(1).keyword, TVarKeyword::portvar);
    QCOMPARE(variables.at(2).keyword, TVarKeyword::var);
    // A port list is no network to watch for portscans.
    QCOMPARE(m_config->preprocessors.portscan.pscanhostchoices,
             QStringList({QStringLiteral("$HOME_NET"), QStringLiteral("$RULE_PATH")}));

    // Edited in the wizard's form, which knows no keyword.
    TVariablesEditor editor(*m_config);
    TVariableEdit form;
    // netvarlistClick loads the selected row into the form and acceptvar stores it back. The ipvar
    // keyword survives although the form has none, and the multiple form is written as a bracketed
    // list.
    QVERIFY(editor.netvarlistClick({0}, form));
    form.form = TVariableForm::multiple;
    form.multiple = QStringLiteral("10.0.0.0/8,172.16.0.0/12");
    QVERIFY(editor.acceptvar(form));
    // Only the name changes; row 1 keeps its value and its portvar keyword.
    QVERIFY(editor.netvarlistClick({1}, form));
    form.name = QStringLiteral("WEB_PORTS");
    QVERIFY(editor.acceptvar(form));
    QCOMPARE(m_config->netvarlist.at(0).keyword, TVarKeyword::ipvar);
    QCOMPARE(apply(), crlf("ipvar HOME_NET [10.0.0.0/8,172.16.0.0/12]\n"
                           "portvar WEB_PORTS [80,8080]\nvar RULE_PATH ../rules\n"));
}

void TestConfigKeep::dynamicLibrariesStayBeforeTheirPreprocessors()
{
    read("var HOME_NET any\n"
         "dynamicpreprocessor directory /usr/lib/snort_dynamicpreprocessor/\n"
         "dynamicengine /usr/lib/snort_dynamicengine/libsf_engine.so\n"
         "preprocessor ssh: server_ports { 22 }\n"
         "preprocessor bo\n");
    // Only the bo statement changes. The dynamic library lines keep their place ahead of the ssh
    // preprocessor.
    m_config->preprocessors.bo.bobruteforcecheck = true;
    m_config->dowriteconf();
    const QStringList statements = snortstatements(apply());
    QCOMPARE(statements, QStringList({QStringLiteral("var HOME_NET any"),
                                      QStringLiteral("dynamicpreprocessor directory "
                                                     "/usr/lib/snort_dynamicpreprocessor/"),
                                      QStringLiteral("dynamicengine /usr/lib/snort_dynamicengine/"
                                                     "libsf_engine.so"),
                                      QStringLiteral("preprocessor ssh: server_ports { 22 }"),
                                      QStringLiteral("preprocessor bo: -nobrute")}));
}

void TestConfigKeep::unknownConfigKeysStay()
{
    read("config flowbits_size: 128\nconfig disable_tcpopt_ttcp_alerts\n"
         "config event_queue: max_queue 8 log 3\n");
    // Snort's second spelling of the T/TCP switch is that switch.
    QVERIFY(m_config->detection.inctcpoptions);
    // The spelling read into inctcpoptions leaves nothing behind in incdetectionoptions.
    QCOMPARE(m_config->detection.incdetectionoptions, QString());

    // Clearing the switch drops its line. Setting the decode phase adds "config
    // disable_decode_alerts" after the kept unknown keys, which stay in their order.
    m_config->detection.inctcpoptions = false;
    m_config->detection.incdecodephase = true;
    m_config->dowriteconf();
    QCOMPARE(apply(), crlf("config flowbits_size: 128\nconfig event_queue: max_queue 8 log 3\n"
                           "config disable_decode_alerts\n"));
}

void TestConfigKeep::commentsStayBesideTheirStatements()
{
    read("# our web servers\nvar HTTP_SERVERS [10.1.1.5,10.1.1.6]\n"
         "# stream4 with scan detection\npreprocessor stream4: detect_scans\n"
         "# the rules we wrote ourselves\ninclude $RULE_PATH/local.rules\n");
    // Three edits: a variable's value, a stream4 option and a disabled rule file. Each comment
    // stays directly above its statement, and the disabled include is written commented out.
    m_config->netvarlist[0].value = QStringLiteral("10.1.1.5");
    m_config->preprocessors.stream4.s4timeoutedit = QStringLiteral("60");
    m_config->idsrulefilelist[0].enabled = false;
    m_config->dowriteconf();
    QCOMPARE(apply(), crlf("# our web servers\nvar HTTP_SERVERS 10.1.1.5\n"
                           "# stream4 with scan detection\n"
                           "preprocessor stream4: detect_scans, timeout 60\n"
                           "# the rules we wrote ourselves\n#include $RULE_PATH/local.rules\n"));
}

void TestConfigKeep::shippedFilesComeBackUnchanged_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("2.1 default") << QStringLiteral("snort2x.conf");
    QTest::newRow("2.3 default") << QStringLiteral("keep/shipped-2.3.conf");
    QTest::newRow("2.7 default") << QStringLiteral("keep/shipped-2.7.conf");
    QTest::newRow("2.9 default") << QStringLiteral("keep/shipped-2.9.conf");
}

void TestConfigKeep::shippedFilesComeBackUnchanged()
{
    QFETCH(QString, name);
    const QByteArray text = fixture(name);
    QVERIFY(!text.isEmpty());
    read(text);
    const QByteArray first = apply();
    QCOMPARE(snortstatements(first), snortstatements(text));
    QCOMPARE(commentlines(first), commentlines(text));
    // The file read back after the apply gives the same file again.
    QCOMPARE(apply(), first);
}

// One variable, one preprocessor option and one rule file changed: exactly those statements
// change, each in its place.
void TestConfigKeep::wizardChangesTouchOnlyTheirStatements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("preprocessor");
    QTest::addColumn<QString>("rulefile");

    QTest::newRow("2.1 default") << QStringLiteral("snort2x.conf")
                                 << QStringLiteral("var HOME_NET 10.9.0.0/16")
                                 << QStringLiteral("preprocessor rpc_decode: 111 32771 "
                                                   "alert_fragments")
                                 << QStringLiteral("include $RULE_PATH/changed.rules");
    QTest::newRow("2.3 default") << QStringLiteral("keep/shipped-2.3.conf")
                                 << QStringLiteral("var HOME_NET 10.9.0.0/16")
                                 << QStringLiteral("preprocessor rpc_decode: 111 32771 "
                                                   "alert_fragments")
                                 << QStringLiteral("include $RULE_PATH/changed.rules");
    QTest::newRow("2.7 default") << QStringLiteral("keep/shipped-2.7.conf")
                                 << QStringLiteral("var HOME_NET 10.9.0.0/16")
                                 << QStringLiteral("preprocessor rpc_decode: 111 32771 "
                                                   "alert_fragments")
                                 << QStringLiteral("include $RULE_PATH/changed.rules");
    // This fixture declares HOME_NET with ipvar, and its rpc_decode line carries more ports and
    // options, so its expected statements differ from the other rows.
    QTest::newRow("2.9 default") << QStringLiteral("keep/shipped-2.9.conf")
                                 << QStringLiteral("ipvar HOME_NET 10.9.0.0/16")
                                 << QStringLiteral("preprocessor rpc_decode: 111 32770 32771 32772 "
                                                   "alert_fragments no_alert_multiple_requests "
                                                   "no_alert_large_fragments no_alert_incomplete")
                                 << QStringLiteral("include $RULE_PATH/changed.rules");
}

void TestConfigKeep::wizardChangesTouchOnlyTheirStatements()
{
    QFETCH(QString, name);
    QFETCH(QString, variable);
    QFETCH(QString, preprocessor);
    QFETCH(QString, rulefile);
    const QByteArray text = fixture(name);
    read(text);
    const QStringList before = snortstatements(text);

    const auto variableat =
        std::find_if(m_config->netvarlist.begin(), m_config->netvarlist.end(),
                     [](const TNetVariable &v) { return v.name == QLatin1String("HOME_NET"); });
    QVERIFY(variableat != m_config->netvarlist.end());
    // Three model changes follow: HOME_NET's value, rpc_decode's fragment alert, and the path of
    // the local.rules entry.
    variableat->value = QStringLiteral("10.9.0.0/16");
    m_config->preprocessors.rpc_decode.rpcalertfrag = true;
    const auto rulefileat =
        std::find_if(m_config->idsrulefilelist.begin(), m_config->idsrulefilelist.end(),
                     [](const TRuleFileEntry &entry) {
                         return entry.path == QLatin1String("$RULE_PATH/local.rules");
                     });
    QVERIFY(rulefileat != m_config->idsrulefilelist.end());
    const int row = int(rulefileat - m_config->idsrulefilelist.begin());
    // The rule file list is locked before setrulefilepath, and the path change must succeed.
    m_config->setlocked(TEditList::rulefiles, true);
    QVERIFY(m_config->setrulefilepath(row, QStringLiteral("$RULE_PATH/changed.rules")));
    m_config->dowriteconf();

    const QByteArray written = apply();
    QStringList expected = before;
    const int variableindex = indexofstatement(before, variable.section(u' ', 0, 1) + u' ');
    const int preprocessorindex =
        indexofstatement(before, QStringLiteral("preprocessor rpc_decode"));
    const int rulefileindex = indexofstatement(before, QStringLiteral("include $RULE_PATH/local"));
    QVERIFY(variableindex >= 0 && preprocessorindex >= 0 && rulefileindex >= 0);
    // The expected list is the original with exactly three statements replaced in place, so any
    // statement that moves, appears or disappears fails the comparison.
    expected[variableindex] = variable;
    expected[preprocessorindex] = preprocessor;
    expected[rulefileindex] = rulefile;
    QCOMPARE(snortstatements(written), expected);
    QCOMPARE(commentlines(written), commentlines(text));
}

void TestConfigKeep::newItemsGoBesideTheirNeighbours()
{
    read("# networks\nvar HOME_NET any\nvar EXTERNAL_NET any\n\n"
         "# preprocessors\npreprocessor frag2\npreprocessor bo\n\n"
         "output alert_fast: alert.ids\n\n"
         "include classification.config\ninclude $RULE_PATH/local.rules\n\n"
         "# thresholds stay last\ninclude threshold.conf\n");
    // Inserted at index 1, the new variable is expected between HOME_NET and EXTERNAL_NET.
    m_config->netvarlist.insert(1, {QStringLiteral("DNS_SERVERS"), QStringLiteral("$HOME_NET")});
    m_config->setenabled(TPreprocessor::stream4, true);
    // The expected text shows stream4 written between frag2 and bo, and fnord after bo.
    m_config->setenabled(TPreprocessor::fnord, true);
    m_config->outputtree.addplugin(QStringLiteral("output log_tcpdump: snort.log"),
                                   TOutputKind::file);
    // The new rule file is expected after classification.config and before local.rules;
    // threshold.conf stays last.
    m_config->addrulefile(QStringLiteral("$RULE_PATH/web.rules"));
    m_config->detection.incminttl = QStringLiteral("3");
    m_config->dowriteconf();
    // A file without config lines gets them before its variables.
    QCOMPARE(apply(), crlf("# networks\nconfig min_ttl: 3\nvar HOME_NET any\n"
                           "var DNS_SERVERS $HOME_NET\nvar EXTERNAL_NET any\n\n"
                           "# preprocessors\npreprocessor frag2\npreprocessor stream4\n"
                           "preprocessor bo\npreprocessor fnord\n\n"
                           "output alert_fast: alert.ids\noutput log_tcpdump: snort.log\n\n"
                           "include classification.config\ninclude $RULE_PATH/web.rules\n"
                           "include $RULE_PATH/local.rules\n\n"
                           "# thresholds stay last\ninclude threshold.conf\n"));
}

void TestConfigKeep::removedItemsDisappearAndTheirCommentsStay()
{
    // The ruletype block spans five lines, braces included.
    read("# home\nvar HOME_NET any\n# old\nvar OLD_NET 10.0.0.0/8\n"
         "# back orifice\npreprocessor bo\n"
         "ruletype redalert\n{\n  type alert\n  output alert_syslog: LOG_AUTH LOG_ALERT\n}\n"
         "output alert_fast: alert.ids\n");
    // Deletes OLD_NET and disables bo. The output removal takes out the ruletype block, while
    // alert_fast stays.
    m_config->deletevariables({1});
    m_config->setenabled(TPreprocessor::bo, false);
    m_config->outputtree.remove({0, -1});
    // The comments "# old" and "# back orifice" stay even though their statements are gone.
    QCOMPARE(apply(), crlf("# home\nvar HOME_NET any\n# old\n# back orifice\n"
                           "output alert_fast: alert.ids\n"));
}

void TestConfigKeep::inlineModeWritesTheParametersPageKeys()
{
    const QByteArray text("config logdir: /var/log/snort\nconfig order\nconfig interface: eth1\n"
                          "var HOME_NET any\n");
    // Outside inline mode those keys are the file's own.
    read(text);
    // Outside inline mode the three config lines come back byte for byte.
    QCOMPARE(apply(), crlf(text));

    // Switched on after reading: the settings say what the file holds.
    m_settings.logginginlinecheck = true;
    // The trailing slash of the folder is dropped in the logdir line. "config order" disappears
    // because the ordering switch is off, and "config show_year" is added.
    m_settings.snortlogfolder = QStringLiteral("/var/log/quorvane/");
    m_settings.incyearcheck = true;
    m_config->setwizardchanged(true);
    QCOMPARE(apply(), crlf("config logdir: /var/log/quorvane\nconfig interface: eth1\n"
                           "config show_year\nvar HOME_NET any\n"));

    // Read in inline mode, the keys the reader filled stay as written; the log folder is always
    // the settings' one.
    QVERIFY(m_settings.incyearcheck);
    // Again the trailing slash is dropped: "/srv/log/" is written as "config logdir: /srv/log".
    m_settings.snortlogfolder = QStringLiteral("/srv/log/");
    QCOMPARE(apply(), crlf("config logdir: /srv/log\nconfig interface: eth1\n"
                           "config show_year\nvar HOME_NET any\n"));
}

void TestConfigKeep::noFileReadGivesTheFreshLayout()
{
    m_config->netvarlist.append({QStringLiteral("HOME_NET"), QStringLiteral("any")});
    const QByteArray written = apply();
    // With nothing read, the file starts with the fresh layout's header block, CR LF ended.
    QVERIFY(written.startsWith("#--------------------------------------------------\r\n"
                               "# Snort Quorvane ruleset\r\n"));
    // The one variable put into the empty model is written as its own line.
    QVERIFY(written.contains("\r\nvar HOME_NET any\r\n"));
    // Read back, the same model writes the same file again.
    QCOMPARE(apply(), written);
}

QTEST_GUILESS_MAIN(TestConfigKeep)
#include "tst_configkeep.moc"
