/*
 * Tests the ruleset management window, Tidsmanageform, which works on the RulesetManager the
 * windows share. Opening a rule file fills the table, counts and name label, and buttons edit or
 * save the rows. Closing may ask to save, a class mode edits the classification file, and an
 * import dialog appends rules. Each test gets a fresh folder holding three.rules, a context naming
 * that folder as RULE_PATH, and new windows built with no browser. Message boxes and file dialogs
 * run in test mode, and messages() drains the recorded texts, so each check sees only what was
 * shown since the previous call.
 */
#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"
#include "console/ruletools/ui/formrule.h"
#include "console/ruletools/ui/idsimport.h"
#include "console/ruletools/ui/idsmanageform.h"
#include "console/ruletools/ui/ruletoolswindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace qv;

class TestIdsManageForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensRuleFileWithCountsAndFilter();
    void saveReportsBothWays();
    void deleteInverseAndMove();
    void sortByHeaderClick();
    void closeAsksToSaveChanges_data();
    void closeAsksToSaveChanges();
    void classMode();
    void importLoadsAndAppends();

private:
    QString write(const QString &name, const QByteArray &bytes);
    template <typename T> T *child(QWidget *parent, const QString &name);
    QStringList messages();

    std::unique_ptr<QTemporaryDir> m_dir;
    QWidget *m_owner = nullptr;
    RuleToolsWindows m_tools;
    TRulePathContext m_context;
    // Counts calls of the callback set with setclosed; init resets it.
    int m_closed = 0;
};

QString TestIdsManageForm::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

template <typename T> T *TestIdsManageForm::child(QWidget *parent, const QString &name)
{
    T *widget = parent->findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

QStringList TestIdsManageForm::messages()
{
    QStringList texts;
    for (const MessageBox::Shown &shown : MessageBox::shown())
        texts << shown.text;
    MessageBox::clearShown();
    return texts;
}

void TestIdsManageForm::initTestCase()
{
    MessageBox::setTestMode(true);
    // In test mode the next file dialog returns the name given to setNextFileName.
    FileDialog::setTestMode(true);
}

void TestIdsManageForm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_owner = new QWidget;
    m_context = TRulePathContext();
    m_context.variables = {TNetVariable{u"RULE_PATH"_qs, m_dir->path()}};
    m_context.idsrulesetedit = m_dir->filePath(u"snort.conf"_qs);
    m_tools = createRuleTools(
        m_owner, m_dir->path(), [this] { return m_context; }, nullptr);
    m_closed = 0;
    // Each close of the form bumps the counter, so tests can see whether closing finished.
    m_tools.manageform->setclosed([this] { ++m_closed; });
    // One comment line and three rules, the second disabled by its leading #: three rows, two of
    // them enabled.
    write(u"three.rules"_qs, "# three rules\n"
                             "alert tcp any any -> any 80 (msg:\"web one\"; sid:1;)\n"
                             "#alert tcp any any -> any 21 (msg:\"ftp two\"; sid:2;)\n"
                             "alert tcp any any -> any 110 (msg:\"pop three\"; sid:3;)\n");
    MessageBox::clearShown();
}

void TestIdsManageForm::cleanup()
{
    delete m_owner;
}

void TestIdsManageForm::opensRuleFileWithCountsAndFilter()
{
    Tidsmanageform *form = m_tools.manageform;
    form->openrulefile(u"$RULE_PATH/three.rules"_qs);
    QVERIFY(form->isVisible());
    QVERIFY(form->rulemode());
    QCOMPARE(form->windowTitle(), u"Quorvane Ruleset management"_qs);
    // The label shows the expanded path, not the $RULE_PATH form.
    QCOMPARE(child<QLabel>(form, u"rulename"_qs)->text(), m_dir->filePath(u"three.rules"_qs));
    auto *table = child<QTableView>(form, u"idsrulelist"_qs);
    QCOMPARE(table->model()->rowCount(), 3);
    QCOMPARE(table->model()->headerData(6, Qt::Horizontal).toString(), u"Dst  IP"_qs);
    // Row 1 is the rule written behind #, so its check box is off.
    QCOMPARE(table->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    auto *counts = child<QLabel>(form, u"rulecountlabel"_qs);
    QCOMPARE(counts->text(), u"3 shown / 2 enabled / 3 total"_qs);
    child<QLineEdit>(form, u"rulefilteredit"_qs)->setText(u"SID:3"_qs);
    QCOMPARE(table->model()->rowCount(), 1);
    // The filter changes only the shown count; enabled and total still count the whole table.
    QCOMPARE(counts->text(), u"1 shown / 2 enabled / 3 total"_qs);
    // The selection of a filtered table names rows of the whole table.
    table->selectRow(0);
    QCOMPARE(form->selectedrules(), QList<int>{2});
}

void TestIdsManageForm::saveReportsBothWays()
{
    Tidsmanageform *form = m_tools.manageform;
    form->openrulefile(u"$RULE_PATH/three.rules"_qs);
    child<QPushButton>(form, u"idsrulesavebutton"_qs)->click();
    QCOMPARE(messages(), QStringList{u"Rulefile successfully saved!"_qs});
    // Replacing the file with a folder of the same name makes the next write fail.
    QVERIFY(QDir(m_dir->path()).rename(u"three.rules"_qs, u"three.rules.d"_qs));
    QVERIFY(QDir(m_dir->path()).mkdir(u"three.rules"_qs));
    child<QPushButton>(form, u"idsrulesavebutton"_qs)->click();
    QCOMPARE(messages(), QStringList{u"Rulefile was not saved!"_qs});

    // A file that cannot be read leaves no path behind: a save never empties the file before.
    form->openrulefile(u"$RULE_PATH/missing.rules"_qs);
    QVERIFY(form->isVisible());
    // The form still shows, with an empty name label.
    QCOMPARE(child<QLabel>(form, u"rulename"_qs)->text(), QString());
    child<QPushButton>(form, u"idsrulesavebutton"_qs)->click();
    // With no rule file the save button shows no message at all.
    QVERIFY(messages().isEmpty());
}

void TestIdsManageForm::deleteInverseAndMove()
{
    Tidsmanageform *form = m_tools.manageform;
    form->openrulefile(u"$RULE_PATH/three.rules"_qs);
    RuleTableModel *rules = m_tools.manager->rules();
    form->selectrule(2);
    // Row 2 moves to row 1 and the selection follows it.
    child<QToolButton>(form, u"idsrulesetspinup"_qs)->click();
    QCOMPARE(rules->entry(1).msg, u"pop three"_qs);
    QCOMPARE(form->selectedrules(), QList<int>{1});
    child<QToolButton>(form, u"idsrulesetspinup"_qs)->click();
    // The second click reaches row 0; the third finds the row at the top and changes nothing.
    child<QToolButton>(form, u"idsrulesetspinup"_qs)->click();
    QCOMPARE(form->selectedrules(), QList<int>{0});
    child<QPushButton>(form, u"idsinversebutton"_qs)->click();
    // The order is now pop three, web one, ftp two. Inverting turns the first two off and ftp two
    // on, leaving one enabled.
    QCOMPARE(rules->enabledcount(), 1);
    QCOMPARE(form->selectedrules(), QList<int>{0});
    // Delete removes the selected row 0, leaving two rows and a modified table.
    child<QPushButton>(form, u"idsruledeletebutton"_qs)->click();
    QCOMPARE(rules->rowCount(), 2);
    QVERIFY(rules->modified());
}

void TestIdsManageForm::sortByHeaderClick()
{
    Tidsmanageform *form = m_tools.manageform;
    form->openrulefile(u"$RULE_PATH/three.rules"_qs);
    // Clicking the DstPort header sorts by it: ports 80, 21, 110 sort as numbers to 21, 80, 110,
    // and a second click reverses them.
    form->idsrulelistColumnClick(int(RuleTableModel::DstPort));
    RuleTableModel *rules = m_tools.manager->rules();
    QCOMPARE(rules->entry(0).dstport, u"21"_qs);
    QCOMPARE(rules->entry(2).dstport, u"110"_qs);
    form->idsrulelistColumnClick(int(RuleTableModel::DstPort));
    QCOMPARE(rules->entry(0).dstport, u"110"_qs);
}

void TestIdsManageForm::closeAsksToSaveChanges_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("yes saves") << true;
    QTest::newRow("no keeps the file") << false;
}

void TestIdsManageForm::closeAsksToSaveChanges()
{
    QFETCH(bool, answerYes);
    Tidsmanageform *form = m_tools.manageform;
    form->openrulefile(u"$RULE_PATH/three.rules"_qs);
    // An unchanged table closes without a question, and the close callback runs once.
    form->close();
    QVERIFY(messages().isEmpty());
    QCOMPARE(m_closed, 1);

    form->openrulefile(u"$RULE_PATH/three.rules"_qs);
    form->idsinversebuttonClick();
    // The next question gets this answer instead of waiting for a click.
    MessageBox::setNextAnswer(answerYes ? QMessageBox::Yes : QMessageBox::No);
    form->close();
    QStringList expected{u"Save changes?"_qs};
    if (answerYes)
        expected << u"Rulefile successfully saved!"_qs;
    QCOMPARE(messages(), expected);
    // Either answer leaves the table unmodified and lets the close finish.
    QVERIFY(!m_tools.manager->rules()->modified());
    QCOMPARE(m_closed, 2);
    QFile file(m_dir->filePath(u"three.rules"_qs));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only a yes writes the inverted state, so rule one appears behind "# " on disk.
    QCOMPARE(file.readAll().contains("# alert tcp any any -> any 80"), answerYes);
}

void TestIdsManageForm::classMode()
{
    Tidsmanageform *form = m_tools.manageform;
    // With no classification file in the context, the read fails and the form stays hidden.
    QVERIFY(!form->readclassifications());
    QVERIFY(!form->isVisible());
    write(u"classification.config"_qs, "config classification: bad-unknown,Potentially Bad "
                                       "Traffic,2\nconfig classification: attempted-dos,DoS,2\n");
    m_context.classification = u"$RULE_PATH/classification.config"_qs;
    QVERIFY(form->readclassifications());
    QVERIFY(!form->rulemode());
    QVERIFY(child<QWidget>(form, u"classpanel"_qs)->isVisible());
    QCOMPARE(child<QLabel>(form, u"confname"_qs)->text(),
             m_dir->filePath(u"classification.config"_qs));
    auto *table = child<QTableView>(form, u"idsclasslist"_qs);
    // Classes show in name order, so attempted-dos is row 0 although it is the second line of the
    // file.
    QCOMPARE(table->model()->index(0, 0).data().toString(), u"attempted-dos"_qs);

    auto *add = child<QPushButton>(form, u"idsclassaddbutton"_qs);
    child<QLineEdit>(form, u"classtypeedit"_qs)->setText(u"my-class"_qs);
    add->click();
    QCOMPARE(table->model()->rowCount(), 2); // the priority is missing
    child<QLineEdit>(form, u"classdescedit"_qs)->setText(u"Mine"_qs);
    child<QLineEdit>(form, u"classpriorityedit"_qs)->setText(u"1"_qs);
    add->click();
    // With name, description and priority all filled, the class is added at row 2, after
    // bad-unknown.
    QCOMPARE(table->model()->rowCount(), 3);
    QCOMPARE(table->model()->index(2, 0).data().toString(), u"my-class"_qs);

    table->selectRow(0);
    child<QPushButton>(form, u"idsclasseditbutton"_qs)->click();
    // Edit fills the fields from the selected class, renames the add button to Set and disables
    // the table until Set is clicked.
    QCOMPARE(add->text(), u"Set"_qs);
    QVERIFY(!table->isEnabled());
    QCOMPARE(child<QLineEdit>(form, u"classtypeedit"_qs)->text(), u"attempted-dos"_qs);
    child<QLineEdit>(form, u"classtypeedit"_qs)->setText(u"zz-dos"_qs);
    add->click();
    QCOMPARE(add->text(), u"Add"_qs);
    QVERIFY(table->isEnabled());
    // Renamed to zz-dos, the class moves by name order to the last row.
    QCOMPARE(table->model()->index(2, 0).data().toString(), u"zz-dos"_qs);

    child<QPushButton>(form, u"idsclasssavebutton"_qs)->click();
    QCOMPARE(messages(), QStringList{u"Classification file successfully saved"_qs});
    m_context.classification = u"bare.config"_qs;
    m_context.idsrulesetedit.clear();
    // A bare name with no main configuration file cannot be placed, and the message says so.
    child<QPushButton>(form, u"idsclasssavebutton"_qs)->click();
    QCOMPARE(messages(),
             QStringList{u"Classification not saved (use absolute path or set main configuration "
                         "file)"_qs});
}

void TestIdsManageForm::importLoadsAndAppends()
{
    Tidsmanageform *form = m_tools.manageform;
    form->openrulefile(u"$RULE_PATH/three.rules"_qs);
    // The import dialog opens and disables the manage form until it is done.
    form->importbuttonClick();
    Tidsimport *import = m_tools.import;
    QVERIFY(import->isVisible());
    QVERIFY(!form->isEnabled());
    QCOMPARE(import->windowTitle(), u"Quorvane rule import"_qs);
    auto *rich = child<QPlainTextEdit>(import, u"importrich"_qs);
    rich->setPlainText(u"# typed"_qs);
    const QString file =
        write(u"more.rules"_qs, "alert ip any any -> any any (msg:\"imported\"; sid:9;)\r\n"
                                "pass ip any any -> any any (msg:\"second\"; sid:10;)\r\n");
    FileDialog::setNextFileName(file);
    child<QPushButton>(import, u"Loadbutton"_qs)->click();
    // Load appends the file's text right after what was typed, with no line break, so the first
    // imported rule joins the "# typed" line.
    QVERIFY(rich->toPlainText().startsWith(u"# typedalert ip any any"_qs));
    // An empty name, as from a cancelled dialog, makes the second Load add nothing; the final
    // count of 4 shows no rule was added twice.
    FileDialog::setNextFileName(QString());
    child<QPushButton>(import, u"Loadbutton"_qs)->click();
    child<QPushButton>(import, u"Donebutton"_qs)->click();
    RuleTableModel *rules = m_tools.manager->rules();
    QCOMPARE(rules->rowCount(), 4); // the joined first line is no rule
    // The \r\n line endings still give the pass rule as row 3. The rule file stays three.rules,
    // and no idsimport.rules is left in the folder.
    QCOMPARE(rules->entry(3).action, u"pass"_qs);
    QCOMPARE(m_tools.manager->rulefile(), m_dir->filePath(u"three.rules"_qs));
    QVERIFY(!QFile::exists(m_dir->filePath(u"idsimport.rules"_qs)));
    // Done hides the dialog, enables the form again and keeps the typed and loaded text.
    QVERIFY(!import->isVisible());
    QVERIFY(form->isEnabled());
    QVERIFY(!rich->toPlainText().isEmpty());
}

// Runs with a full application, since the windows are widgets.
QTEST_MAIN(TestIdsManageForm)
#include "tst_idsmanageform.moc"
