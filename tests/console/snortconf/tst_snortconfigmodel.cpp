/*
 * Tests TSnortConfig and its TOutputTree. Free helpers map TSnortVersion to a number and to
 * registry text. The config switches preprocessors with setenabled, enforcing the stream4 and
 * conversation dependencies and keeping option values when switches go off, and it holds ordered
 * or sorted lists of variables, rule files, ARP hosts and portscan choices. Changes are tracked
 * two ways: settingschanged is emitted by changeobject and dowriteconf, while wizardchanged is a
 * flag that many edits set, with its own change signal. Fixture collects the information messages
 * the config sends, so tests can check which dependency changes are announced.
 */
#include "console/snortconf/snortconfig.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;

// Lets these enums serve as QTest data columns and be read with QFETCH; TEditList is also held in
// a QList in locks_data.
Q_DECLARE_METATYPE(qv::TSnortVersion)
Q_DECLARE_METATYPE(qv::TPreprocessor)
Q_DECLARE_METATYPE(qv::TEditList)

namespace {

// The model with every information message collected.
struct Fixture
{
    TSnortConfig config;
    QStringList messages;

    Fixture()
    {
        // The lambda keeps this, so a Fixture must stay where it was built: a copy would still
        // append to the original's messages.
        config.setinformationhandler([this](const QString &text) { messages << text; });
    }
};

// Flattens items to their texts so a whole level can be compared with one QCOMPARE.
QStringList texts(const QList<TOutputItem> &items)
{
    QStringList result;
    for (const TOutputItem &item : items)
        result << item.text;
    return result;
}

// Appends on or off to each path so order and switch state are checked in one comparison.
QStringList paths(const QList<TRuleFileEntry> &entries)
{
    QStringList result;
    for (const TRuleFileEntry &entry : entries)
        result << entry.path + (entry.enabled ? QStringLiteral(" on") : QStringLiteral(" off"));
    return result;
}

// The exact text expected when enabling portscan2 has to switch conversation on.
const QString conversationmessage = QStringLiteral(
    "\"Conversation\" preprocessor was enabled (Protocol preprocessors, required for portscan2)");

} // namespace

class TestSnortConfigModel : public QObject
{
    Q_OBJECT

private slots:
    void versions_data();
    void versions();
    void unknownversiontext();

    void changemarking();

    void switchesgiveavailability_data();
    void switchesgiveavailability();
    void switchingtothesamestatemarksnothing();
    void stream4offtakesreassemblyalong();
    void reassemblyneedsstream4();
    void portscan2needsconversation_data();
    void portscan2needsconversation();
    void conversationoffleavesportscan2();
    void keepstatsformatavailability_data();
    void keepstatsformatavailability();
    void clearingkeepsthestatisticsformat();
    void sortedchoiceandhostlists();

    void outputorder_data();
    void outputorder();
    void pluginunderselectedruletype_data();
    void pluginunderselectedruletype();
    void editingachildsortsonlyitsruletype();
    void ruletypenames_data();
    void ruletypenames();
    void renamingaruletype_data();
    void renamingaruletype();
    void typelinecannotbedeleted();

    void locks_data();
    void locks();

    void variablelist();
    void deletingvariablesclosestheform();
    void moves_data();
    void moves();
    void rulefileadding_data();
    void rulefileadding();
    void rulefilepathediting();
    void classificationswap_data();
    void classificationswap();
};

void TestSnortConfigModel::versions_data()
{
    QTest::addColumn<TSnortVersion>("version");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.7") << TSnortVersion::snort17 << 17 << QStringLiteral("17");
    // snort18 stands for 1.8 and 1.9: its number is 18 but its registry text is 19, and 19 reads
    // back as snort18.
    QTest::newRow("1.8/1.9 stored as 19") << TSnortVersion::snort18 << 18 << QStringLiteral("19");
    QTest::newRow("2.x") << TSnortVersion::snort20 << 20 << QStringLiteral("20");
}

void TestSnortConfigModel::versions()
{
    QFETCH(TSnortVersion, version);
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(snortversionnumber(version), number);
    QCOMPARE(snortversionregistrytext(version), text);
    // The registry text must read back to the same version in every row.
    QCOMPARE(snortversionfromregistrytext(text), std::optional<TSnortVersion>(version));
}

void TestSnortConfigModel::unknownversiontext()
{
    // 18 is not the registry text of any version, even though it is snort18's number.
    QCOMPARE(snortversionfromregistrytext(QStringLiteral("18")), std::nullopt);
    QCOMPARE(snortversionfromregistrytext(QString()), std::nullopt);
    // A fresh config starts at snort20.
    QCOMPARE(TSnortConfig().snortversion, TSnortVersion::snort20);
}

void TestSnortConfigModel::changemarking()
{
    TSnortConfig config;
    QSignalSpy settings(&config, &TSnortConfig::settingschanged);
    QSignalSpy wizard(&config, &TSnortConfig::wizardchangedchanged);
    QVERIFY(!config.wizardchanged());

    // changeobject emits settingschanged without setting the wizard flag.
    config.changeobject();
    QCOMPARE(settings.count(), 1);
    QVERIFY(!config.wizardchanged());
    QCOMPARE(wizard.count(), 0);

    // dowriteconf emits settingschanged and sets the flag, and the flag's signal carries the new
    // value true.
    config.dowriteconf();
    QCOMPARE(settings.count(), 2);
    QVERIFY(config.wizardchanged());
    QCOMPARE(wizard.count(), 1);
    QCOMPARE(wizard.at(0).at(0).toBool(), true);

    // A second dowriteconf emits settingschanged again, but wizardchangedchanged fires only when
    // the flag actually changes.
    config.dowriteconf();
    QCOMPARE(settings.count(), 3);
    QCOMPARE(wizard.count(), 1);

    // Clearing the flag emits its signal once more.
    config.setwizardchanged(false);
    QVERIFY(!config.wizardchanged());
    QCOMPARE(wizard.count(), 2);
}

void TestSnortConfigModel::switchesgiveavailability_data()
{
    QTest::addColumn<TPreprocessor>("preprocessor");
    QTest::addColumn<QString>("switchname");
    // Listed in the order of allpreprocessors, because the loop pairs names.at(i) with
    // allpreprocessors.at(i).
    const QStringList names = {
        QStringLiteral("predefragcheck"),    QStringLiteral("prestream4check"),
        QStringLiteral("prestream4recheck"), QStringLiteral("prehttpcheck"),
        QStringLiteral("prerpccheck"),       QStringLiteral("prebodetectcheck"),
        QStringLiteral("pretelnetcheck"),    QStringLiteral("preportscancheck"),
        QStringLiteral("prearpcheck"),       QStringLiteral("preasncheck"),
        QStringLiteral("prefnordcheck"),     QStringLiteral("preconversationcheck"),
        QStringLiteral("preportscan2check")};
    for (int i = 0; i < preprocessorcount; ++i)
        QTest::newRow(qPrintable(names.at(i))) << allpreprocessors.at(i) << names.at(i);
}

void TestSnortConfigModel::switchesgiveavailability()
{
    QFETCH(TPreprocessor, preprocessor);
    QFETCH(QString, switchname);
    QCOMPARE(preprocessorswitchname(preprocessor), switchname);

    Fixture f;
    // The reassembly directive can only be switched on under stream4.
    if (preprocessor == TPreprocessor::stream4_reassemble)
        f.config.setenabled(TPreprocessor::stream4, true);
    // Reset after the stream4 step so the flag checked later comes from this preprocessor's switch
    // alone.
    f.config.setwizardchanged(false);
    // An option value set before switching, checked at the end to show that switching on and off
    // leaves option fields alone.
    f.config.preprocessors.bo.bokeyedit = QStringLiteral("31337");
    // Options are available only while the preprocessor is switched on, and each one starts off
    // here.
    QVERIFY(!f.config.optionsavailable(preprocessor));

    QVERIFY(f.config.setenabled(preprocessor, true));
    QVERIFY(f.config.isenabled(preprocessor));
    QVERIFY(f.config.optionsavailable(preprocessor));
    QVERIFY(f.config.wizardchanged());

    f.config.setwizardchanged(false);
    // Switching off also returns true and marks the wizard changed.
    QVERIFY(f.config.setenabled(preprocessor, false));
    QVERIFY(!f.config.isenabled(preprocessor));
    QVERIFY(!f.config.optionsavailable(preprocessor));
    QVERIFY(f.config.wizardchanged());
    QCOMPARE(f.config.preprocessors.bo.bokeyedit, QStringLiteral("31337"));
}

void TestSnortConfigModel::switchingtothesamestatemarksnothing()
{
    TSnortConfig config;
    QSignalSpy settings(&config, &TSnortConfig::settingschanged);
    // frag2 is already off in a fresh config, so this call succeeds but emits nothing and sets no
    // flag.
    QVERIFY(config.setenabled(TPreprocessor::frag2, false));
    QCOMPARE(settings.count(), 0);
    QVERIFY(!config.wizardchanged());
}

void TestSnortConfigModel::stream4offtakesreassemblyalong()
{
    Fixture f;
    f.config.setenabled(TPreprocessor::stream4, true);
    f.config.setenabled(TPreprocessor::stream4_reassemble, true);
    f.config.preprocessors.stream4_reassemble.s4portedit = QStringLiteral("21 23 80");
    f.config.preprocessors.stream4.s4flush = true;
    QVERIFY(f.config.optionsavailable(TPreprocessor::stream4_reassemble));

    // Switching stream4 off switches reassembly off too, but the option values of both stay as
    // they were.
    f.config.setenabled(TPreprocessor::stream4, false);
    QVERIFY(!f.config.isenabled(TPreprocessor::stream4_reassemble));
    QVERIFY(!f.config.stream4reassembleavailable());
    QVERIFY(!f.config.optionsavailable(TPreprocessor::stream4_reassemble));
    QVERIFY(!f.config.optionsavailable(TPreprocessor::stream4));
    QCOMPARE(f.config.preprocessors.stream4_reassemble.s4portedit, QStringLiteral("21 23 80"));
    QVERIFY(f.config.preprocessors.stream4.s4flush);

    // Switching stream4 back on makes reassembly available again without switching it on.
    f.config.setenabled(TPreprocessor::stream4, true);
    QVERIFY(f.config.stream4reassembleavailable());
    QVERIFY(!f.config.isenabled(TPreprocessor::stream4_reassemble));
    QVERIFY(!f.config.optionsavailable(TPreprocessor::stream4_reassemble));
    // None of this sends an information message.
    QVERIFY(f.messages.isEmpty());
}

void TestSnortConfigModel::reassemblyneedsstream4()
{
    Fixture f;
    QVERIFY(!f.config.stream4reassembleavailable());
    // Refused while stream4 is off: false is returned, stream4 is not switched on for it, and
    // nothing is marked.
    QVERIFY(!f.config.setenabled(TPreprocessor::stream4_reassemble, true));
    QVERIFY(!f.config.isenabled(TPreprocessor::stream4_reassemble));
    QVERIFY(!f.config.isenabled(TPreprocessor::stream4));
    QVERIFY(!f.config.wizardchanged());
}

void TestSnortConfigModel::portscan2needsconversation_data()
{
    QTest::addColumn<bool>("conversationon");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("conversation off") << false << QStringList{conversationmessage};
    QTest::newRow("conversation on") << true << QStringList{};
}

void TestSnortConfigModel::portscan2needsconversation()
{
    QFETCH(bool, conversationon);
    QFETCH(QStringList, messages);
    Fixture f;
    f.config.setenabled(TPreprocessor::conversation, conversationon);
    // Enabling portscan2 switches conversation on if it is off, and only in that case sends
    // conversationmessage.
    QVERIFY(f.config.setenabled(TPreprocessor::portscan2, true));
    QVERIFY(f.config.isenabled(TPreprocessor::portscan2));
    QVERIFY(f.config.isenabled(TPreprocessor::conversation));
    QVERIFY(f.config.optionsavailable(TPreprocessor::conversation));
    QCOMPARE(f.messages, messages);
}

void TestSnortConfigModel::conversationoffleavesportscan2()
{
    Fixture f;
    f.config.setenabled(TPreprocessor::portscan2, true);
    // The dependency is enforced one way only: conversation can go off while portscan2 stays on.
    f.config.setenabled(TPreprocessor::conversation, false);
    QVERIFY(f.config.isenabled(TPreprocessor::portscan2));
    QVERIFY(!f.config.isenabled(TPreprocessor::conversation));
}

void TestSnortConfigModel::keepstatsformatavailability_data()
{
    QTest::addColumn<bool>("stream4");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("available");
    QTest::newRow("both on") << true << true << true;
    QTest::newRow("statistics off") << true << false << false;
    QTest::newRow("stream4 off") << false << true << false;
    QTest::newRow("both off") << false << false << false;
}

void TestSnortConfigModel::keepstatsformatavailability()
{
    QFETCH(bool, stream4);
    QFETCH(bool, keep);
    QFETCH(bool, available);
    TSnortConfig config;
    config.setenabled(TPreprocessor::stream4, stream4);
    config.preprocessors.stream4.s4keepcheck = keep;
    // The format is available only when stream4 is on and statistics are kept.
    QCOMPARE(config.keepstatsformatavailable(), available);
}

void TestSnortConfigModel::clearingkeepsthestatisticsformat()
{
    TSnortConfig config;
    // Every preprocessor is switched on and each kind of list and field filled, so clearforreading
    // has something to clear.
    for (const TPreprocessor preprocessor : allpreprocessors)
        config.setenabled(preprocessor, true);
    config.preprocessors.stream4.s4format = TKeepStatsFormat::s4binary;
    config.preprocessors.stream4.s4keepcheck = true;
    config.preprocessors.frag2.frag2memcapedit = QStringLiteral("4194304");
    config.addpscanhostchoice(QStringLiteral("$HOME_NET"));
    config.addarphost(QStringLiteral("10.0.0.1 00:01:02:03:04:05"));
    config.netvarlist.append({QStringLiteral("HOME_NET"), QStringLiteral("any")});
    config.preunsupported << QStringLiteral("preprocessor sfportscan: proto { all }");
    config.outputtree.addplugin(QStringLiteral("output alert_fast: alert.ids"), TOutputKind::file);
    config.idsrulefilelist.append({QStringLiteral("local.rules"), true});
    config.ruleclassificationlabel = QStringLiteral("classification.config");
    config.detection.incminttl = QStringLiteral("5");

    // clearforreading switches everything off and empties the lists and edit fields, but keeps the
    // statistics format, the classification label and the detection settings.
    config.clearforreading();
    for (const TPreprocessor preprocessor : allpreprocessors)
        QVERIFY2(!config.isenabled(preprocessor), qPrintable(preprocessorswitchname(preprocessor)));
    QCOMPARE(config.preprocessors.stream4.s4format, TKeepStatsFormat::s4binary);
    QVERIFY(!config.preprocessors.stream4.s4keepcheck);
    QVERIFY(config.preprocessors.frag2.frag2memcapedit.isEmpty());
    QVERIFY(config.preprocessors.portscan.pscanhostchoices.isEmpty());
    QVERIFY(config.preprocessors.arpspoof.arphostlist.isEmpty());
    QVERIFY(config.netvarlist.isEmpty());
    QVERIFY(config.preunsupported.isEmpty());
    QVERIFY(config.outputtree.isempty());
    QVERIFY(config.idsrulefilelist.isEmpty());
    QCOMPARE(config.ruleclassificationlabel, QStringLiteral("classification.config"));
    QCOMPARE(config.detection.incminttl, QStringLiteral("5"));
}

void TestSnortConfigModel::sortedchoiceandhostlists()
{
    TSnortConfig config;
    config.addpscanhostchoice(QStringLiteral("$SMTP_SERVERS"));
    config.addpscanhostchoice(QStringLiteral("$home_net"));
    config.addpscanhostchoice(QStringLiteral("$DNS_SERVERS"));
    // The choices come out in case-insensitive order: DNS, then home_net, then SMTP.
    QCOMPARE(config.preprocessors.portscan.pscanhostchoices,
             (QStringList{QStringLiteral("$DNS_SERVERS"), QStringLiteral("$home_net"),
                          QStringLiteral("$SMTP_SERVERS")}));

    const QString host = QStringLiteral("10.0.0.1 00:01:02:03:04:05");
    config.addarphost(QStringLiteral("10.0.0.9 00:0a:0b:0c:0d:0e"));
    config.addarphost(host);
    // Duplicate hosts are kept, and the list stays sorted.
    config.addarphost(host);
    QCOMPARE(config.preprocessors.arpspoof.arphostlist,
             (QStringList{host, host, QStringLiteral("10.0.0.9 00:0a:0b:0c:0d:0e")}));

    // Indexes refer to the list before any removal and may come in any order: rows 2 and 0 go,
    // leaving one copy of host.
    config.removearphosts({2, 0});
    QCOMPARE(config.preprocessors.arpspoof.arphostlist, QStringList{host});
    QVERIFY(config.wizardchanged());
}

void TestSnortConfigModel::outputorder_data()
{
    QTest::addColumn<int>("edited");
    QTest::addColumn<QStringList>("expected");
    const QString tcpdump = QStringLiteral("output log_tcpdump: x");
    const QString fast = QStringLiteral("output alert_fast: y");
    // addplugin appends at the top level without sorting; only an edit re-sorts.
    QTest::newRow("no edit keeps the order of adding") << -1 << QStringList{tcpdump, fast};
    QTest::newRow("editing the first re-sorts") << 0 << QStringList{fast, tcpdump};
    QTest::newRow("editing the second re-sorts") << 1 << QStringList{fast, tcpdump};
}

void TestSnortConfigModel::outputorder()
{
    QFETCH(int, edited);
    QFETCH(QStringList, expected);
    TOutputTree tree;
    tree.addplugin(QStringLiteral("output log_tcpdump: x"), TOutputKind::file);
    tree.addplugin(QStringLiteral("output alert_fast: y"), TOutputKind::file);
    if (edited >= 0) {
        // The item's own text is written back, so any change in order comes from settext itself; a
        // child index of -1 names a top-level item.
        const QString text = tree.items().at(edited).text;
        // settext re-sorts the level even when the text is unchanged, keeps the kind, and returns
        // the item's new position.
        const TOutputPosition moved = tree.settext({edited, -1}, text);
        QCOMPARE(tree.item(moved)->text, text);
        QCOMPARE(tree.item(moved)->kind, TOutputKind::file);
    }
    QCOMPARE(texts(tree.items()), expected);
}

void TestSnortConfigModel::pluginunderselectedruletype_data()
{
    QTest::addColumn<int>("selectedtop");
    QTest::addColumn<int>("selectedchild");
    QTest::addColumn<int>("expectedtop");
    QTest::addColumn<int>("expectedchild");
    // The tree holds a plugin at 0 and redalert at 1 with its type line at {1, 0}. Selecting the
    // rule type puts the new plugin under it after the type line; any other selection, or none,
    // appends it at the top level at index 2.
    QTest::newRow("ruletype selected") << 1 << -1 << 1 << 1;
    QTest::newRow("plugin selected") << 0 << -1 << 2 << -1;
    QTest::newRow("type line selected") << 1 << 0 << 2 << -1;
    QTest::newRow("nothing selected") << -1 << -1 << 2 << -1;
}

void TestSnortConfigModel::pluginunderselectedruletype()
{
    QFETCH(int, selectedtop);
    QFETCH(int, selectedchild);
    QFETCH(int, expectedtop);
    QFETCH(int, expectedchild);
    TOutputTree tree;
    tree.addplugin(QStringLiteral("output alert_full: alert.ids"), TOutputKind::file);
    QVERIFY(tree.createruletype(QStringLiteral("redalert"), false));
    std::optional<TOutputPosition> selected;
    if (selectedtop >= 0)
        selected = TOutputPosition{selectedtop, selectedchild};

    const QString fast = QStringLiteral("output alert_fast: fast.ids");
    const TOutputPosition added = tree.addplugin(fast, TOutputKind::file, selected);
    QCOMPARE(added, (TOutputPosition{expectedtop, expectedchild}));
    QCOMPARE(tree.item(added)->text, fast);
    QCOMPARE(tree.item(added)->kind, TOutputKind::file);
    // The type line keeps its place as first child.
    QCOMPARE(tree.item({1, 0})->text, QStringLiteral("type alert"));
}

void TestSnortConfigModel::editingachildsortsonlyitsruletype()
{
    TOutputTree tree;
    tree.addplugin(QStringLiteral("output log_tcpdump: x"), TOutputKind::file);
    tree.createruletype(QStringLiteral("redalert"), false);
    // Before the edit redalert's children are type alert, database, syslog, as settext({1, 1})
    // below edits the database line.
    tree.addplugin(QStringLiteral("output database: log, mysql, user=snort"), TOutputKind::database,
                   TOutputPosition{1, -1});
    tree.addplugin(QStringLiteral("output alert_syslog: LOG_AUTH LOG_ALERT"), TOutputKind::syslog,
                   TOutputPosition{1, -1});
    tree.addplugin(QStringLiteral("output alert_fast: y"), TOutputKind::file);

    // Only redalert's children are re-sorted by text, so the type line ends up last and the edited
    // line stays at {1, 1}; the top level keeps its order of adding.
    const TOutputPosition moved =
        tree.settext({1, 1}, QStringLiteral("output database: alert, mysql, user=snort"));
    QCOMPARE(moved, (TOutputPosition{1, 1}));
    QCOMPARE(texts(tree.items().at(1).children),
             (QStringList{QStringLiteral("output alert_syslog: LOG_AUTH LOG_ALERT"),
                          QStringLiteral("output database: alert, mysql, user=snort"),
                          QStringLiteral("type alert")}));
    QCOMPARE(tree.items().at(1).children.at(1).kind, TOutputKind::database);
    QCOMPARE(texts(tree.items()),
             (QStringList{QStringLiteral("output log_tcpdump: x"), QStringLiteral("redalert"),
                          QStringLiteral("output alert_fast: y")}));
}

void TestSnortConfigModel::ruletypenames_data()
{
    QTest::addColumn<QStringList>("created");
    QTest::addColumn<QList<bool>>("kept");
    QTest::addColumn<QStringList>("expected");
    const QString fast = QStringLiteral("output alert_fast: y");
    // Exact duplicate names are refused, names differing only in case are both accepted, and a
    // plugin's text does not block a rule type of that name.
    QTest::newRow("same name twice")
        << QStringList{QStringLiteral("redalert"), QStringLiteral("redalert")}
        << QList<bool>{true, false} << QStringList{fast, QStringLiteral("redalert")};
    QTest::newRow("names differ in case")
        << QStringList{QStringLiteral("redalert"), QStringLiteral("RedAlert")}
        << QList<bool>{true, true}
        << QStringList{fast, QStringLiteral("redalert"), QStringLiteral("RedAlert")};
    QTest::newRow("a plugin of that text is no ruletype")
        << QStringList{fast} << QList<bool>{true} << QStringList{fast, fast};
}

void TestSnortConfigModel::ruletypenames()
{
    QFETCH(QStringList, created);
    QFETCH(QList<bool>, kept);
    QFETCH(QStringList, expected);
    Fixture f;
    f.config.outputtree.addplugin(QStringLiteral("output alert_fast: y"), TOutputKind::file);
    for (int i = 0; i < created.size(); ++i) {
        // Odd-numbered creations ask for a log rule type, so the second row checks both kinds of
        // type line.
        const bool log = i % 2 == 1;
        const std::optional<TOutputPosition> position =
            f.config.outputtree.createruletype(created.at(i), log);
        // createruletype returns no position when it refuses the name.
        QCOMPARE(position.has_value(), kept.at(i));
        if (!position)
            continue;
        const TOutputItem *ruletype = f.config.outputtree.item(*position);
        QCOMPARE(ruletype->kind, TOutputKind::ruletype);
        // A new rule type has a single child, its type line.
        QCOMPARE(ruletype->children.size(), 1);
        QCOMPARE(ruletype->children.at(0).kind, TOutputKind::typeline);
        QCOMPARE(ruletype->children.at(0).text,
                 log ? QStringLiteral("type log") : QStringLiteral("type alert"));
    }
    // New rule types are appended after the existing plugin, and no information message is sent
    // for them.
    QCOMPARE(texts(f.config.outputtree.items()), expected);
    QVERIFY(f.messages.isEmpty());
}

void TestSnortConfigModel::renamingaruletype_data()
{
    QTest::addColumn<QString>("newname");
    QTest::addColumn<bool>("log");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("children");
    QTest::newRow("own name again stays, type line follows the choice")
        << QStringLiteral("bluealert") << true
        << QStringList{QStringLiteral("bluealert"), QStringLiteral("redalert")}
        << QStringList{QStringLiteral("type log"), QStringLiteral("output alert_fast: b")};
    QTest::newRow("another ruletype's name removes it with its children")
        << QStringLiteral("redalert") << false << QStringList{QStringLiteral("redalert")}
        << QStringList{};
    QTest::newRow("a new name re-sorts the top level")
        << QStringLiteral("zulu") << false
        << QStringList{QStringLiteral("redalert"), QStringLiteral("zulu")}
        << QStringList{QStringLiteral("type alert"), QStringLiteral("output alert_fast: b")};
}

void TestSnortConfigModel::renamingaruletype()
{
    QFETCH(QString, newname);
    QFETCH(bool, log);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, children);
    TOutputTree tree;
    // Before renaming, the top level is bluealert, holding its type line and alert_fast, then
    // redalert.
    tree.createruletype(QStringLiteral("bluealert"), false);
    tree.addplugin(QStringLiteral("output alert_fast: b"), TOutputKind::file,
                   TOutputPosition{0, -1});
    tree.createruletype(QStringLiteral("redalert"), false);

    // With the new name zulu, which sorts after redalert, the renamed rule type moves from index 0
    // to 1; with redalert's name it is removed along with its children.
    const std::optional<TOutputPosition> renamed = tree.renameruletype({0, -1}, newname, log);
    QCOMPARE(texts(tree.items()), expected);
    // A position comes back exactly when the row expects children.
    QCOMPARE(renamed.has_value(), !children.isEmpty());
    if (renamed) {
        QCOMPARE(tree.item(*renamed)->text, newname);
        QCOMPARE(tree.item(*renamed)->kind, TOutputKind::ruletype);
        QCOMPARE(texts(tree.item(*renamed)->children), children);
        QCOMPARE(tree.item(*renamed)->children.at(0).kind, TOutputKind::typeline);
    }
}

void TestSnortConfigModel::typelinecannotbedeleted()
{
    TOutputTree tree;
    tree.createruletype(QStringLiteral("redalert"), false);
    tree.addplugin(QStringLiteral("output alert_fast: y"), TOutputKind::file,
                   TOutputPosition{0, -1});
    // The type line at {0, 0} cannot be removed, whether or not other children remain; the plugin
    // at {0, 1} and the whole rule type at {0, -1} can.
    QVERIFY(!tree.remove({0, 0}));
    QCOMPARE(tree.items().at(0).children.size(), 2);
    QVERIFY(tree.remove({0, 1}));
    QCOMPARE(texts(tree.items().at(0).children), QStringList{QStringLiteral("type alert")});
    QVERIFY(!tree.remove({0, 0}));
    QVERIFY(tree.remove({0, -1}));
    QVERIFY(tree.isempty());
    // Removing from an empty tree returns false.
    QVERIFY(!tree.remove({0, -1}));
}

void TestSnortConfigModel::locks_data()
{
    QTest::addColumn<QList<TEditList>>("locked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("page");
    QTest::newRow("none") << QList<TEditList>{} << QString() << 0;
    QTest::newRow("variables") << QList<TEditList>{TEditList::variables}
                               << QStringLiteral("Variables wizard: modify the list first") << 21;
    QTest::newRow("output") << QList<TEditList>{TEditList::output}
                            << QStringLiteral("Output plugins wizard: modify the list first") << 23;
    QTest::newRow("rule files") << QList<TEditList>{TEditList::rulefiles}
                                << QStringLiteral("Ruleset wizard: modify the list first") << 24;
    // Whatever order the locks were set in, lockrefusal names variables before output and output
    // before rule files, each with its own page number.
    QTest::newRow("variables before output")
        << QList<TEditList>{TEditList::rulefiles, TEditList::output, TEditList::variables}
        << QStringLiteral("Variables wizard: modify the list first") << 21;
    QTest::newRow("output before rule files")
        << QList<TEditList>{TEditList::rulefiles, TEditList::output}
        << QStringLiteral("Output plugins wizard: modify the list first") << 23;
}

void TestSnortConfigModel::locks()
{
    QFETCH(QList<TEditList>, locked);
    QFETCH(QString, message);
    QFETCH(int, page);
    TSnortConfig config;
    for (const TEditList list : locked)
        config.setlocked(list, true);
    const std::optional<TLockRefusal> refusal = config.lockrefusal();
    QCOMPARE(refusal.has_value(), !message.isEmpty());
    if (refusal) {
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->page, page);
    }
    for (const TEditList list : locked)
        config.setlocked(list, false);
    // Unlocking every list leaves nothing to refuse.
    QVERIFY(!config.lockrefusal());
}

void TestSnortConfigModel::variablelist()
{
    TSnortConfig config;
    QSignalSpy settings(&config, &TSnortConfig::settingschanged);
    // addnewvar appends NEW_VAR with value - and returns its row, and it neither emits
    // settingschanged nor sets the wizard flag.
    QCOMPARE(config.addnewvar(), 0);
    QCOMPARE(config.netvarlist.at(0).name, QStringLiteral("NEW_VAR"));
    QCOMPARE(config.netvarlist.at(0).value, QStringLiteral("-"));
    QCOMPARE(config.addnewvar(), 1);
    QCOMPARE(settings.count(), 0);
    QVERIFY(!config.wizardchanged());
}

void TestSnortConfigModel::deletingvariablesclosestheform()
{
    TSnortConfig config;
    for (const char *name : {"A", "B", "C", "D"})
        config.netvarlist.append({QLatin1String(name), QStringLiteral("any")});
    config.setlocked(TEditList::variables, true);
    // Index 1 given twice removes B only once; with D gone too, A and C remain. Deleting also
    // unlocks the variable list and marks the wizard changed.
    config.deletevariables({1, 3, 1});
    QVERIFY(!config.islocked(TEditList::variables));
    QCOMPARE(config.netvarlist.size(), 2);
    QCOMPARE(config.netvarlist.at(0).name, QStringLiteral("A"));
    QCOMPARE(config.netvarlist.at(1).name, QStringLiteral("C"));
    QVERIFY(config.wizardchanged());
}

void TestSnortConfigModel::moves_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("newrow");
    QTest::addColumn<QString>("order");
    QTest::newRow("middle up") << 1 << true << 0 << QStringLiteral("BAC");
    QTest::newRow("middle down") << 1 << false << 2 << QStringLiteral("ACB");
    QTest::newRow("first up does nothing") << 0 << true << 0 << QStringLiteral("ABC");
    QTest::newRow("last down does nothing") << 2 << false << 2 << QStringLiteral("ABC");
}

void TestSnortConfigModel::moves()
{
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(int, newrow);
    QFETCH(QString, order);
    TSnortConfig config;
    // Variables and rule files hold the same names A, B, C, so both moves can be checked against
    // one expected order.
    for (const char *name : {"A", "B", "C"}) {
        config.netvarlist.append({QLatin1String(name), QString()});
        config.idsrulefilelist.append({QLatin1String(name), true});
    }
    // Both return the row the item ended on; moving past either end leaves the list and the row
    // unchanged, and no move sets the wizard flag.
    QCOMPARE(config.movevariable(row, up), newrow);
    QCOMPARE(config.moverulefile(row, up), newrow);
    QString variables;
    QString rulefiles;
    for (int i = 0; i < 3; ++i) {
        variables += config.netvarlist.at(i).name;
        rulefiles += config.idsrulefilelist.at(i).path;
    }
    QCOMPARE(variables, order);
    QCOMPARE(rulefiles, order);
    QVERIFY(!config.wizardchanged());
}

void TestSnortConfigModel::rulefileadding_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QStringList>("expected");
    const QStringList before = {QStringLiteral("$RULE_PATH/web.rules on"),
                                QStringLiteral("$RULE_PATH/virus.rules off")};
    // A new path is inserted at the top, switched on; an exact duplicate or an empty path is
    // refused, but the comparison is case-sensitive, so WEB.rules counts as new.
    QTest::newRow("new path goes on top, switched on")
        << QStringLiteral("$RULE_PATH/local.rules") << true
        << QStringList{QStringLiteral("$RULE_PATH/local.rules on")} + before;
    QTest::newRow("same path does nothing")
        << QStringLiteral("$RULE_PATH/virus.rules") << false << before;
    QTest::newRow("same path in another case is added")
        << QStringLiteral("$RULE_PATH/WEB.rules") << true
        << QStringList{QStringLiteral("$RULE_PATH/WEB.rules on")} + before;
    QTest::newRow("empty path does nothing") << QString() << false << before;
}

void TestSnortConfigModel::rulefileadding()
{
    QFETCH(QString, path);
    QFETCH(bool, added);
    QFETCH(QStringList, expected);
    TSnortConfig config;
    config.idsrulefilelist = {{QStringLiteral("$RULE_PATH/web.rules"), true},
                              {QStringLiteral("$RULE_PATH/virus.rules"), false}};
    QCOMPARE(config.addrulefile(path), added);
    QCOMPARE(paths(config.idsrulefilelist), expected);
    // The wizard flag is set exactly when a file was added.
    QCOMPARE(config.wizardchanged(), added);
}

void TestSnortConfigModel::rulefilepathediting()
{
    TSnortConfig config;
    config.idsrulefilelist = {{QStringLiteral("a.rules"), false},
                              {QStringLiteral("b.rules"), true}};
    config.setlocked(TEditList::rulefiles, true);
    // An empty path is refused and the lock stays.
    QVERIFY(!config.setrulefilepath(0, QString()));
    QVERIFY(config.islocked(TEditList::rulefiles));
    // A non-empty path is accepted, lifts the rule files lock and keeps the row switched off.
    QVERIFY(config.setrulefilepath(0, QStringLiteral("c.rules")));
    QVERIFY(!config.islocked(TEditList::rulefiles));
    QCOMPARE(paths(config.idsrulefilelist),
             (QStringList{QStringLiteral("c.rules off"), QStringLiteral("b.rules on")}));

    config.setrulefileenabled(0, true);
    // Row 1 is removed after row 0 is switched on.
    config.removerulefiles({1});
    QCOMPARE(paths(config.idsrulefilelist), QStringList{QStringLiteral("c.rules on")});
    QVERIFY(config.wizardchanged());
}

void TestSnortConfigModel::classificationswap_data()
{
    QTest::addColumn<QString>("classification");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("old classification goes to the end, switched on")
        << QStringLiteral("old.config")
        << QStringList{QStringLiteral("a.rules off"), QStringLiteral("old.config on")};
    QTest::newRow("no classification set")
        << QString() << QStringList{QStringLiteral("a.rules off")};
}

void TestSnortConfigModel::classificationswap()
{
    QFETCH(QString, classification);
    QFETCH(QStringList, expected);
    TSnortConfig config;
    config.ruleclassificationlabel = classification;
    config.idsrulefilelist = {{QStringLiteral("a.rules"), false},
                              {QStringLiteral("classification.config"), true}};
    // Row 1's path becomes the classification label and that row leaves the list; the old label,
    // if not empty, is appended at the end switched on.
    config.setclassificationfromrow(1);
    QCOMPARE(config.ruleclassificationlabel, QStringLiteral("classification.config"));
    QCOMPARE(paths(config.idsrulefilelist), expected);
    // The swap marks the wizard changed in both rows.
    QVERIFY(config.wizardchanged());
}

QTEST_GUILESS_MAIN(TestSnortConfigModel)
#include "tst_snortconfigmodel.moc"
