/*
 * Tests RulesetManager on its own, with no window. Each test gets a fresh manager whose context
 * maps RULE_PATH to one temporary folder and names a main configuration file inside it. Fixtures
 * are written into that folder and read through readlib, by a literal path or a $RULE_PATH path.
 * They are then changed through the RuleTableModel or ClassTableModel the manager hands out and
 * saved, and the test compares the bytes on disk. The context is a lambda that returns m_context,
 * so a test can change m_context midway and the manager sees the change on its next read or save.
 */
#include "console/ruletools/rulesetmanager.h"
#include "support/rulesetsample.h"

#include <QTest>

using namespace qv;

class TestRulesetManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readThroughVariableAndSave();
    void missingFileReadsNothing();
    void editsMarkModifiedAndKeepLines();
    void sortIsTotalAndShared_data();
    void sortIsTotalAndShared();
    void importAppendsAndKeepsPath();
    void saveFailureKeepsOldFile();
    void classificationsReadAndSave();

private:
    // Writes bytes under name in the shared folder and returns the full path. A failed or short
    // write stops the whole run with qFatal, since every later check would read a wrong fixture.
    QString write(const QString &name, const QByteArray &bytes);
    // Created once for the whole test case. init replaces only the manager, so files from earlier
    // tests remain and a reused name such as a.rules is overwritten.
    QTemporaryDir m_dir;
    RulesetManager *m_manager = nullptr;
    TRulePathContext m_context;
};

QString TestRulesetManager::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

void TestRulesetManager::init()
{
    // Deleting the previous manager gives each test empty models and no rule file. On the first
    // call the pointer is null and delete does nothing.
    delete m_manager;
    m_manager = new RulesetManager(this);
    m_context = TRulePathContext();
    m_context.variables = {TNetVariable{u"RULE_PATH"_qs, m_dir.path()}};
    m_context.idsrulesetedit = m_dir.filePath(u"snort.conf"_qs);
    m_manager->setcontext([this] { return m_context; });
}

void TestRulesetManager::readThroughVariableAndSave()
{
    const QByteArray sample = test::rulesetsample(300);
    const QString path = write(u"sample.rules"_qs, sample);
    // RULE_PATH expands to the temporary folder, so rulefile reports the plain path that write
    // returned.
    QVERIFY(m_manager->readlib(u"$RULE_PATH/sample.rules"_qs, true));
    QCOMPARE(m_manager->rulefile(), path);
    QCOMPARE(m_manager->rules()->rowCount(), 300);
    QVERIFY(!m_manager->rules()->modified());
    // An unmodified table still saves, and the file must match the 300-rule sample byte for byte,
    // so a read followed by a save loses nothing from it.
    QCOMPARE(m_manager->saveruleset(), RulesetManager::SaveResult::saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), sample);
}

void TestRulesetManager::missingFileReadsNothing()
{
    // A missing file makes readlib return false and sets no rule file, so there is nothing to
    // save. With no classification in the context the classification read fails and its name reads
    // "-".
    QVERIFY(!m_manager->readlib(u"$RULE_PATH/none.rules"_qs, true));
    QVERIFY(m_manager->rulefile().isEmpty());
    QCOMPARE(m_manager->saveruleset(), RulesetManager::SaveResult::nothing);
    QVERIFY(!m_manager->readclassifications());
    QCOMPARE(m_manager->classificationfile(), u"-"_qs);
}

void TestRulesetManager::editsMarkModifiedAndKeepLines()
{
    const QString path =
        write(u"a.rules"_qs, "# about one\nalert ip any any -> any any (msg:\"one\"; sid:1;)\n"
                             "# about two\nalert ip any any -> any any (msg:\"two\"; sid:2;)\n"
                             "# end\n");
    QVERIFY(m_manager->readlib(path, true));
    RuleTableModel *rules = m_manager->rules();
    QSignalSpy modified(rules, &RuleTableModel::modifiedchanged);
    // Rows start as [one, two] and moving row 1 up gives [two, one]. The change from unmodified to
    // modified emits modifiedchanged exactly once.
    QVERIFY(rules->moverow(1, true));
    QVERIFY(rules->modified());
    QCOMPARE(modified.size(), 1);
    // Row 0 is already at the top, so the move is refused.
    QVERIFY(!rules->moverow(0, true));
    rules->invertchecks();
    QCOMPARE(rules->enabledcount(), 0);
    // After invertchecks both rules are off and row 0 is rule two, so only rule one remains,
    // written behind "# " because it is disabled.
    rules->removerows({0});
    QCOMPARE(m_manager->saveruleset(), RulesetManager::SaveResult::saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The removed rule's comment stays, before the rule that followed it.
    QCOMPARE(file.readAll(), QByteArray("# about two\n# about one\n"
                                        "# alert ip any any -> any any (msg:\"one\"; sid:1;)\n"
                                        "# end\n"));
}

void TestRulesetManager::sortIsTotalAndShared_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("ascending");
    QTest::newRow("numbers as numbers")
        << int(RuleTableModel::SrcPort) << QStringList{u"110"_qs, u"21"_qs, u"80"_qs}
        << QStringList{u"21"_qs, u"80"_qs, u"110"_qs};
    // Values made only of digits sort as numbers and come first (9 before 10). The rest follow in
    // plain text order ($P, 1x, any), so every pair has a fixed place.
    QTest::newRow("mixed column is a total order")
        << int(RuleTableModel::SrcPort)
        << QStringList{u"10"_qs, u"1x"_qs, u"9"_qs, u"any"_qs, u"$P"_qs}
        << QStringList{u"9"_qs, u"10"_qs, u"$P"_qs, u"1x"_qs, u"any"_qs};
}

void TestRulesetManager::sortIsTotalAndShared()
{
    QFETCH(int, column);
    QFETCH(QStringList, ports);
    QFETCH(QStringList, ascending);
    QList<TRuleEntry> entries;
    for (const QString &port : ports) {
        TRuleEntry e;
        e.srcport = port;
        entries << e;
    }
    RuleTableModel *rules = m_manager->rules();
    rules->appendrules(entries);
    TSortState &sort = m_manager->sortstate();
    // The state lives in the manager and is changed in place. A first click on a column sorts it
    // ascending, and a second click on the same column flips it to descending.
    sort.click(column);
    rules->sortby(sort.column, sort.ascending);
    QStringList got;
    for (int row = 0; row < rules->rowCount(); ++row)
        got << rules->entry(row).srcport;
    QCOMPARE(got, ascending);
    sort.click(column);
    QVERIFY(!sort.ascending);
    rules->sortby(sort.column, sort.ascending);
    std::reverse(ascending.begin(), ascending.end());
    got.clear();
    for (int row = 0; row < rules->rowCount(); ++row)
        got << rules->entry(row).srcport;
    QCOMPARE(got, ascending);
    // A column the class table does not have counts as its first.
    sort.click(int(RuleTableModel::Options));
    QCOMPARE(sort.columnwithin(3), 0);
}

void TestRulesetManager::importAppendsAndKeepsPath()
{
    const QString path =
        write(u"a.rules"_qs, "alert ip any any -> any any (msg:\"one\"; sid:1;)\n");
    QVERIFY(m_manager->readlib(path, true));
    const QString import =
        write(u"idsimport.rules"_qs, "# comment\nalert ip any any -> any any (msg:\"i1\"; sid:2;)\n"
                                     "alert tcp any any -> any any no parentheses here\n"
                                     "pass ip any any -> any any (msg:\"i2\"; sid:3;)\n");
    // Reading with false appends. The comment line and the line without parentheses make no row,
    // so one rule plus i1 and i2 gives 3 rows. The rule file stays a.rules and the table counts as
    // modified.
    QVERIFY(m_manager->readlib(import, false));
    QCOMPARE(m_manager->rules()->rowCount(), 3);
    QCOMPARE(m_manager->rules()->entry(2).msg, u"i2"_qs);
    QCOMPARE(m_manager->rulefile(), path);
    QVERIFY(m_manager->rules()->modified());
}

void TestRulesetManager::saveFailureKeepsOldFile()
{
    const QByteArray old("alert ip any any -> any any (msg:\"one\"; sid:1;)\n");
    QVERIFY(QDir(m_dir.path()).mkpath(u"sub"_qs));
    const QString path = write(u"sub/a.rules"_qs, old);
    QVERIFY(m_manager->readlib(path, true));
    m_manager->rules()->invertchecks();
    // The file's folder goes away under the window: nothing can be written there any more.
    QVERIFY(QDir(m_dir.path()).rename(u"sub"_qs, u"gone"_qs));
    QString error;
    // The optional error string receives a message when the save fails, and no file is created at
    // the old path.
    QCOMPARE(m_manager->saveruleset(&error), RulesetManager::SaveResult::failed);
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
    QFile file(m_dir.filePath(u"gone/a.rules"_qs));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
}

void TestRulesetManager::classificationsReadAndSave()
{
    write(u"classification.config"_qs,
          "# header\nconfig classification: zz-top,Last,3\n"
          "config classification: aa-first,First,1\nconfig classification: x,bad,1\n");
    m_context.classification = u"$RULE_PATH/classification.config"_qs;
    // The header comment and the line named x give no row, so two classes remain, kept in name
    // order with aa-first before zz-top.
    QVERIFY(m_manager->readclassifications());
    ClassTableModel *classes = m_manager->classes();
    QCOMPARE(classes->rowCount(), 2);
    QCOMPARE(classes->classes().at(0).name, u"aa-first"_qs);
    // addclass returns the row the new class takes: mm-mid lands between aa-first and zz-top, at
    // row 1.
    QCOMPARE(classes->addclass(TClassification{u"mm-mid"_qs, u"Mid"_qs, u"2"_qs}), 1);
    QCOMPARE(m_manager->saveclassifications(), RulesetManager::SaveResult::saved);
    QFile file(m_dir.filePath(u"classification.config"_qs));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Only the three class lines are checked, in name order; the header line is not.
    QVERIFY(text.contains("config classification: aa-first,First,1\n"
                          "config classification: mm-mid,Mid,2\n"
                          "config classification: zz-top,Last,3\n"));

    // A bare name without a configuration file has no place to go.
    m_context.classification = u"new.config"_qs;
    m_context.idsrulesetedit.clear();
    QCOMPARE(m_manager->saveclassifications(), RulesetManager::SaveResult::nothing);
    m_context.idsrulesetedit = m_dir.filePath(u"snort.conf"_qs);
    // With the main configuration file set again, the bare name resolves in that file's folder, so
    // new.config appears there.
    QCOMPARE(m_manager->saveclassifications(), RulesetManager::SaveResult::saved);
    QVERIFY(QFile::exists(m_dir.filePath(u"new.config"_qs)));
}

QTEST_GUILESS_MAIN(TestRulesetManager)
#include "tst_rulesetmanager.moc"
