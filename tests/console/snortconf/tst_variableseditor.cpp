/*
 * Tests the network-variable rules of the Snort configuration without any widgets: the CIDR suffix
 * table, the TVariableEdit form that turns a stored value into one of three forms and back, and
 * the TVariablesEditor operations that open, accept, cancel, delete and move entries of
 * TSnortConfig::netvarlist. Opening a variable locks the variables list of the config and records
 * its row. Accepting or cancelling releases that lock, and of these only accepting or deleting
 * marks the wizard as changed. Moving rows reorders the list without marking a change, and the
 * open row keeps pointing at the same variable.
 */
#include "console/snortconf/cidrtable.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/variableedit.h"
#include "console/snortconf/variableseditor.h"

#include <QSignalSpy>
#include <QTest>

using namespace qv;

// Registering TVariableForm with the meta-type system lets the data functions declare a
// TVariableForm column and lets the tests read it back with QFETCH.
Q_DECLARE_METATYPE(qv::TVariableForm)

// The variables wizard's edit form and list operations on the model, without widgets.
class TestVariablesEditor : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each slot ending in _data first to build a table of named rows; the slot of the
    // same name without the suffix then runs once per row and reads that row's columns with
    // QFETCH.
    void cidrTable();
    void cidrSuffix_data();
    void cidrSuffix();

    void loadChoosesTheForm_data();
    void loadChoosesTheForm();
    void valueOfEachForm_data();
    void valueOfEachForm();
    void addAddress_data();
    void addAddress();

    void openNeedsExactlyOneRow_data();
    void openNeedsExactlyOneRow();
    void acceptStoresAndUnlocks();
    void acceptWithoutOpenVariableDoesNothing();
    void cancelKeepsTheVariable();
    void deleteClosesTheFormAndDeletesFromTheLast();
    void deleteNeedsASelection();
    void move_data();
    void move();
    void openVariableFollowsItsRowWhenMoved();
};

namespace {

void fill(TSnortConfig &config, int count)
{
    for (int i = 0; i < count; ++i)
        config.netvarlist.append(
            {QStringLiteral("V%1").arg(i), QStringLiteral("10.0.0.%1").arg(i)});
}

// Builds an expected QStringList from literals to keep the data tables short.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QLatin1String(text));
    return list;
}

// Reads the names in list order; the tests compare these to see deletions and moves.
QStringList names(const TSnortConfig &config)
{
    QStringList list;
    for (const TNetVariable &variable : config.netvarlist)
        list.append(variable.name);
    return list;
}

} // namespace

void TestVariablesEditor::cidrTable()
{
    // The table has 16 entries: /32 first, then /24, then /27 down to /13, which puts the /16
    // entry at index 12.
    const QStringList &rows = cidrrows();
    QCOMPARE(rows.size(), 16);
    QCOMPARE(rows.first(), QStringLiteral("/32 Single Host"));
    QCOMPARE(rows.at(12), QStringLiteral("/16 256 Class C 65,536 hosts (= 1 Class B)"));
    QCOMPARE(rows.last(), QStringLiteral("/13 2,048 Class C 524,288 hosts"));
}

void TestVariablesEditor::cidrSuffix_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("suffix");
    // Each table row maps to the prefix its text starts with; for example, row 2 gives "/27" and
    // row 12 gives "/16".
    const QStringList expected = strings({"/32", "/24", "/27", "/26", "/25", "/23", "/22", "/21",
                                          "/20", "/19", "/18", "/17", "/16", "/15", "/14", "/13"});
    for (int row = 0; row < expected.size(); ++row)
        QTest::addRow("row %d", row + 1) << row << expected.at(row);
    // A row outside 0 to 15, either -1 for no selection or 16 just past the end, falls back to
    // "/32".
    QTest::newRow("no row") << -1 << QStringLiteral("/32");
    QTest::newRow("past the table") << 16 << QStringLiteral("/32");
}

void TestVariablesEditor::cidrSuffix()
{
    QFETCH(int, row);
    QFETCH(QString, suffix);
    QCOMPARE(cidrsuffix(row), suffix);
}

void TestVariablesEditor::loadChoosesTheForm_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<TVariableForm>("form");
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("multiple");

    // The fields start as "old single" and "old list"; the any form leaves both.
    const QString oldSingle = QStringLiteral("old single");
    const QString oldList = QStringLiteral("old list");
    // "any" matches whatever its case, but only as the whole value, so "aNy" picks the any form
    // while "anything" further down is kept as a single value.
    QTest::newRow("any") << "any" << TVariableForm::any << oldSingle << oldList;
    QTest::newRow("ANY") << "ANY" << TVariableForm::any << oldSingle << oldList;
    QTest::newRow("aNy") << "aNy" << TVariableForm::any << oldSingle << oldList;
    QTest::newRow("$HOME_NET") << "$HOME_NET" << TVariableForm::single << "$HOME_NET" << oldList;
    QTest::newRow("network") << "10.1.1.0/24" << TVariableForm::single << "10.1.1.0/24" << oldList;
    // "-" and the empty string contain no comma, so they land unchanged in the single field.
    QTest::newRow("new variable") << "-" << TVariableForm::single << "-" << oldList;
    QTest::newRow("empty") << "" << TVariableForm::single << "" << oldList;
    QTest::newRow("any inside a longer word")
        << "anything" << TVariableForm::single << "anything" << oldList;
    QTest::newRow("bracketed list") << "[10.1.1.0/24,10.2.2.0/24]" << TVariableForm::multiple
                                    << oldSingle << "10.1.1.0/24,10.2.2.0/24";
    QTest::newRow("a,b") << "a,b" << TVariableForm::multiple << oldSingle << ",";
    QTest::newRow("lone comma") << "," << TVariableForm::multiple << oldSingle << "";
    QTest::newRow("two characters") << ",x" << TVariableForm::multiple << oldSingle << "";
}

void TestVariablesEditor::loadChoosesTheForm()
{
    QFETCH(QString, value);
    QFETCH(TVariableForm, form);
    QFETCH(QString, single);
    QFETCH(QString, multiple);

    // The edit starts in the multiple form with both fields filled, so each row shows which field
    // load overwrote, and the rows expecting any or single prove that load replaced the form.
    TVariableEdit edit;
    edit.form = TVariableForm::multiple;
    edit.single = QStringLiteral("old single");
    edit.multiple = QStringLiteral("old list");
    edit.load({QStringLiteral("NAME"), value});
    QCOMPARE(edit.name, QStringLiteral("NAME"));
    QCOMPARE(edit.form, form);
    QCOMPARE(edit.single, single);
    QCOMPARE(edit.multiple, multiple);
}

void TestVariablesEditor::valueOfEachForm_data()
{
    QTest::addColumn<TVariableForm>("form");
    QTest::addColumn<QString>("value");
    QTest::newRow("single") << TVariableForm::single << QStringLiteral("10.0.0.0/8");
    QTest::newRow("list") << TVariableForm::multiple << QStringLiteral("[a,b]");
    QTest::newRow("any") << TVariableForm::any << QStringLiteral("any");
}

void TestVariablesEditor::valueOfEachForm()
{
    QFETCH(TVariableForm, form);
    QFETCH(QString, value);
    // value() reads only the field of the current form: the single text as it is, the list wrapped
    // in brackets as "[a,b]", or the literal "any" whatever the fields hold.
    TVariableEdit edit{QStringLiteral("X"), form, QStringLiteral("10.0.0.0/8"),
                       QStringLiteral("a,b")};
    QCOMPARE(edit.value(), value);
    // variable() pairs the name with the same text that value() gives.
    QCOMPARE(edit.variable().name, QStringLiteral("X"));
    QCOMPARE(edit.variable().value, value);

    // Nothing is validated: empty fields give an empty value or empty brackets.
    edit.single.clear();
    edit.multiple.clear();
    // The any form ignores both fields and still gives "any", so it is left out of this check.
    if (form != TVariableForm::any)
        QCOMPARE(edit.value(), form == TVariableForm::single ? QString() : QStringLiteral("[]"));
}

void TestVariablesEditor::addAddress_data()
{
    QTest::addColumn<TVariableForm>("form");
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("multiple");
    QTest::addColumn<QString>("expectedSingle");
    QTest::addColumn<QString>("expectedMultiple");

    QTest::newRow("single replaces") << TVariableForm::single << "old"
                                     << "l"
                                     << "10.0.0.5/24"
                                     << "l";
    QTest::newRow("first list entry") << TVariableForm::multiple << "s"
                                      << ""
                                      << "s"
                                      << "10.0.0.5/24";
    QTest::newRow("next list entry") << TVariableForm::multiple << "s"
                                     << "10.0.1.7/32"
                                     << "s"
                                     << "10.0.1.7/32,10.0.0.5/24";
    QTest::newRow("any takes nothing") << TVariableForm::any << "s"
                                       << "l"
                                       << "s"
                                       << "l";
}

void TestVariablesEditor::addAddress()
{
    QFETCH(TVariableForm, form);
    QFETCH(QString, single);
    QFETCH(QString, multiple);
    QFETCH(QString, expectedSingle);
    QFETCH(QString, expectedMultiple);
    TVariableEdit edit{QStringLiteral("X"), form, single, multiple};
    edit.addaddress(QStringLiteral("10.0.0.5"), QStringLiteral("/24"));
    QCOMPARE(edit.single, expectedSingle);
    QCOMPARE(edit.multiple, expectedMultiple);
    QCOMPARE(edit.form, form);
}

void TestVariablesEditor::openNeedsExactlyOneRow_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("opens");
    // Only a single selected row that exists in the list opens a variable. An empty selection, two
    // rows, or row 3 in a three-row list leave the editor closed and the list unlocked.
    QTest::newRow("none") << QList<int>{} << false;
    QTest::newRow("one") << QList<int>{1} << true;
    QTest::newRow("two") << QList<int>{0, 2} << false;
    QTest::newRow("outside the list") << QList<int>{3} << false;
}

void TestVariablesEditor::openNeedsExactlyOneRow()
{
    QFETCH(QList<int>, selected);
    QFETCH(bool, opens);
    TSnortConfig config;
    fill(config, 3);
    TVariablesEditor editor(config);
    TVariableEdit form;
    QCOMPARE(editor.netvarlistClick(selected, form), opens);
    QCOMPARE(editor.isopen(), opens);
    // Opening locks TEditList::variables and makes lockrefusal() hold a value, while loading the
    // row into the form is not counted as a wizard change.
    QCOMPARE(config.islocked(TEditList::variables), opens);
    QCOMPARE(config.lockrefusal().has_value(), opens);
    if (opens) {
        QCOMPARE(editor.openrow(), selected.first());
        QCOMPARE(form.name, QStringLiteral("V1"));
        QCOMPARE(form.single, QStringLiteral("10.0.0.1"));
    }
    QVERIFY(!config.wizardchanged());
}

void TestVariablesEditor::acceptStoresAndUnlocks()
{
    TSnortConfig config;
    fill(config, 3);
    // The spy counts settingschanged emissions from here on, to show that one accept emits exactly
    // once.
    QSignalSpy changed(&config, &TSnortConfig::settingschanged);
    TVariablesEditor editor(config);
    TVariableEdit form;
    QVERIFY(editor.netvarlistClick({2}, form));
    // The form may change the name as well as the value, and the entry keeps its place in the
    // list.
    form.name = QStringLiteral("HOME_NET");
    form.form = TVariableForm::multiple;
    form.multiple = QStringLiteral("10.0.0.5/24,10.0.1.7/32");
    // Accept writes form.variable() over the open row, which turns the list field into the
    // bracketed value. It then closes the editor, releases the lock and marks the wizard changed.
    QVERIFY(editor.acceptvar(form));

    QCOMPARE(config.netvarlist.at(2).name, QStringLiteral("HOME_NET"));
    QCOMPARE(config.netvarlist.at(2).value, QStringLiteral("[10.0.0.5/24,10.0.1.7/32]"));
    QCOMPARE(names(config), (strings({"V0", "V1", "HOME_NET"})));
    QVERIFY(!editor.isopen());
    QVERIFY(!config.islocked(TEditList::variables));
    QVERIFY(config.wizardchanged());
    QCOMPARE(changed.count(), 1);
}

void TestVariablesEditor::acceptWithoutOpenVariableDoesNothing()
{
    TSnortConfig config;
    fill(config, 1);
    TVariablesEditor editor(config);
    // With no variable open, accept returns false and leaves both the list and the changed flag
    // alone.
    QVERIFY(!editor.acceptvar({QStringLiteral("X"), TVariableForm::any, {}, {}}));
    QCOMPARE(config.netvarlist.at(0).name, QStringLiteral("V0"));
    QVERIFY(!config.wizardchanged());
}

void TestVariablesEditor::cancelKeepsTheVariable()
{
    TSnortConfig config;
    fill(config, 2);
    TVariablesEditor editor(config);
    TVariableEdit form;
    QVERIFY(editor.netvarlistClick({0}, form));
    // Cancel drops the open row and the lock without touching the stored value or the changed
    // flag.
    editor.cancelvarset();
    QVERIFY(!editor.isopen());
    QVERIFY(!config.islocked(TEditList::variables));
    QCOMPARE(config.netvarlist.at(0).value, QStringLiteral("10.0.0.0"));
    QVERIFY(!config.wizardchanged());
    // The form cannot be applied to the variable once it is closed.
    QVERIFY(!editor.acceptvar(form));
}

void TestVariablesEditor::deleteClosesTheFormAndDeletesFromTheLast()
{
    TSnortConfig config;
    fill(config, 5);
    TVariablesEditor editor(config);
    TVariableEdit form;
    QVERIFY(editor.netvarlistClick({3}, form));
    // The selection is unordered and includes the open row. Deleting rows 3, 0 and 4 from V0 to V4
    // must leave V1 and V2, which is what removing from the highest index down gives. Any delete
    // closes the open variable and releases the lock.
    QVERIFY(editor.delsomevar({3, 0, 4}));
    QCOMPARE(names(config), (strings({"V1", "V2"})));
    QVERIFY(!editor.isopen());
    QVERIFY(!config.islocked(TEditList::variables));
    QVERIFY(config.wizardchanged());
}

void TestVariablesEditor::deleteNeedsASelection()
{
    TSnortConfig config;
    fill(config, 2);
    TVariablesEditor editor(config);
    TVariableEdit form;
    QVERIFY(editor.netvarlistClick({1}, form));
    // An empty selection returns false and changes nothing, so the variable stays open.
    QVERIFY(!editor.delsomevar({}));
    QCOMPARE(config.netvarlist.size(), 2);
    QVERIFY(editor.isopen());
    QVERIFY(!config.wizardchanged());
}

void TestVariablesEditor::move_data()
{
    // The columns are the selection, the direction, the row the variable ends at (or -1 when
    // nothing moves) and the expected name order.
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("moved");
    QTest::addColumn<QStringList>("order");

    const QStringList unchanged = strings({"V0", "V1", "V2"});
    // Moving the first row up or the last row down would leave the list, so those moves return -1
    // and keep the order.
    QTest::newRow("first up") << QList<int>{0} << true << -1 << unchanged;
    QTest::newRow("last down") << QList<int>{2} << false << -1 << unchanged;
    QTest::newRow("middle up") << QList<int>{1} << true << 0 << strings({"V1", "V0", "V2"});
    QTest::newRow("middle down") << QList<int>{1} << false << 2 << strings({"V0", "V2", "V1"});
    // A move swaps the variable with its neighbour, so V0 moved down gives V1, V0, V2 and returns
    // its new row 1.
    QTest::newRow("first down") << QList<int>{0} << false << 1 << strings({"V1", "V0", "V2"});
    QTest::newRow("last up") << QList<int>{2} << true << 1 << strings({"V0", "V2", "V1"});
    // A move needs exactly one selected row; two rows or none return -1.
    QTest::newRow("two rows") << QList<int>{0, 1} << false << -1 << unchanged;
    QTest::newRow("no row") << QList<int>{} << true << -1 << unchanged;
}

void TestVariablesEditor::move()
{
    QFETCH(QList<int>, selected);
    QFETCH(bool, up);
    QFETCH(int, moved);
    QFETCH(QStringList, order);
    TSnortConfig config;
    fill(config, 3);
    QSignalSpy changed(&config, &TSnortConfig::settingschanged);
    TVariablesEditor editor(config);
    QCOMPARE(editor.movevariable(selected, up), moved);
    QCOMPARE(names(config), order);
    // Reordering is not counted as a change: the flag stays false and settingschanged is never
    // emitted.
    QVERIFY(!config.wizardchanged());
    QCOMPARE(changed.count(), 0);
}

void TestVariablesEditor::openVariableFollowsItsRowWhenMoved()
{
    TSnortConfig config;
    fill(config, 3);
    TVariablesEditor editor(config);
    TVariableEdit form;
    QVERIFY(editor.netvarlistClick({1}, form));
    QCOMPARE(editor.movevariable({1}, true), 0);
    // The open row follows V1 from row 1 to row 0. The later accept therefore writes row 0, keeps
    // the name V1 that the open loaded, and leaves V0, now at row 1, with its old value.
    QCOMPARE(editor.openrow(), 0);
    form.form = TVariableForm::any;
    QVERIFY(editor.acceptvar(form));
    QCOMPARE(config.netvarlist.at(0).name, QStringLiteral("V1"));
    QCOMPARE(config.netvarlist.at(0).value, QStringLiteral("any"));
    QCOMPARE(config.netvarlist.at(1).value, QStringLiteral("10.0.0.0"));
}

// These tests create no widgets, so a core application is enough; the moc output is included here
// because the test class is declared in this source file.
QTEST_GUILESS_MAIN(TestVariablesEditor)
#include "tst_variableseditor.moc"
