/*
 * Drives the rules wizard page through its named child widgets and checks that each action reaches
 * the configuration model held by the fixture. Each test gets a fresh RulesWizardFixture from init
 * with page 24 shown, and cleanup destroys it, so no list, lock or changed flag carries over
 * between tests. The helpers add, fill and select work the controls the way a user would. paths
 * reads the model's rule-file list and rows reads the tree, so each test can compare both. Tests
 * put lambdas into the wizard's seams and queue file-dialog answers so that calls leaving the page
 * can be recorded.
 */
#include "console/snortconf/ui/ruleseteditorpage.h"
#include "console/snortconf/ui/ruleswizardpage.h"
#include "ruleswizardfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace qv;

// Page 24 driven by the controls' names: the rule-file list and the classification file.
class TestRulesWizard : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test row, including each data row, so a data-driven test always starts
    // from an empty list with no lock set.
    void init();
    void cleanup();

    void addPuts_data();
    void addPuts();
    void emptyEntryAddsNothing();
    void checkBoxReachesTheModel();
    void clickInTheListMarksTheConfigurationChanged();
    void removeTakesEverySelectedRow();
    void spinMovesOneSelectedRow_data();
    void spinMovesOneSelectedRow();
    void editLocksTheListUntilSet();
    void reloadRefusedWhileAPathIsEdited();
    void classificationSelectSwaps_data();
    void classificationSelectSwaps();
    void classificationSelectNeedsOneRow();
    void openButtonTakesAnExistingFile_data();
    void openButtonTakesAnExistingFile();
    void rulesetEditorOpensOneRow();
    void classificationEditOpensTheClassTable();
    void classificationIsASetting();
    void pagesFitWithoutClippedCaptions_data();
    void pagesFitWithoutClippedCaptions();

private:
    // Looks the tree up by object name on every call instead of caching it, because the fixture
    // and its widgets are rebuilt for each test.
    QTreeWidget *list() const { return m_f->control<QTreeWidget>("idsrulefilelist"); }
    void add(const QString &path);
    void fill(const QStringList &paths);
    void select(const QList<int> &rows);
    QStringList paths() const;
    QStringList rows() const;
    void click(const char *button);

    // Owned here and rebuilt per test; every helper dereferences it, so the helpers are only valid
    // between init and cleanup.
    std::unique_ptr<RulesWizardFixture> m_f;
};

void TestRulesWizard::init()
{
    m_f = std::make_unique<RulesWizardFixture>();
    m_f->window->showpanel(24);
}

void TestRulesWizard::cleanup()
{
    m_f.reset();
}

// Types a path into the entry and presses the add button, the same path a user takes; while a row
// is being edited the same button sets that row instead of adding one.
void TestRulesWizard::add(const QString &path)
{
    m_f->control<QLineEdit>("idsrulefileaddtext")->setText(path);
    click("idsruleaddbutton");
}

// Adds the paths in reverse because the add button puts each new row on top; for {a, b, c} the
// list goes [c], then [b, c], then [a, b, c], matching the argument.
void TestRulesWizard::fill(const QStringList &paths)
{
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        add(*it);
    // Guards every test that uses fill: if the add order were ever reversed, this fails here
    // rather than in the later checks.
    QCOMPARE(this->paths(), paths);
    // Clears selection and the changed flag so the assertions that follow see only the effect of
    // the action under test, not the filling.
    list()->clearSelection();
    m_f->config().setwizardchanged(false);
}

// Replaces the whole selection; an empty list leaves nothing selected, and a row index past the
// end dereferences a null item.
void TestRulesWizard::select(const QList<int> &rows)
{
    list()->clearSelection();
    for (int row : rows)
        list()->topLevelItem(row)->setSelected(true);
}

// Model side of the comparison: the path of each entry in the configuration's rule-file list, in
// list order.
QStringList TestRulesWizard::paths() const
{
    QStringList result;
    for (const TRuleFileEntry &entry : std::as_const(m_f->config().idsrulefilelist))
        result.append(entry.path);
    return result;
}

// View side of the comparison: column 0 text of each top-level tree item, top to bottom.
QStringList TestRulesWizard::rows() const
{
    QStringList result;
    for (int row = 0; row < list()->topLevelItemCount(); ++row)
        result.append(list()->topLevelItem(row)->text(0));
    return result;
}

// Fails with the button's name as message when the button is disabled, so a test never passes by
// clicking a control that would ignore the click.
void TestRulesWizard::click(const char *button)
{
    QAbstractButton *widget = m_f->control<QAbstractButton>(button);
    QVERIFY2(widget->isEnabled(), button);
    widget->click();
}

void TestRulesWizard::addPuts_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");
    const QString local = QStringLiteral("$RULE_PATH/local.rules");
    const QString web = QStringLiteral("$RULE_PATH/web-misc.rules");
    // Each add lands on top, so adding local then web leaves web first.
    QTest::newRow("new rows on top") << QStringList{local, web} << QStringList{web, local};
    // The second local is dropped and the order from the first two adds stands.
    QTest::newRow("duplicate ignored") << QStringList{local, web, local} << QStringList{web, local};
    // Paths that differ only in letter case count as different entries, so both are kept.
    QTest::newRow("other case added")
        << QStringList{local, QStringLiteral("$RULE_PATH/LOCAL.rules")}
        << QStringList{QStringLiteral("$RULE_PATH/LOCAL.rules"), local};
}

void TestRulesWizard::addPuts()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    for (const QString &path : std::as_const(added))
        add(path);
    QCOMPARE(paths(), expected);
    QCOMPARE(rows(), expected);
    // A new entry starts enabled both in the model and as a checked box in the tree.
    for (int row = 0; row < list()->topLevelItemCount(); ++row) {
        QVERIFY(m_f->config().idsrulefilelist.at(row).enabled);
        QCOMPARE(list()->topLevelItem(row)->checkState(0), Qt::Checked);
    }
    QVERIFY(m_f->config().wizardchanged());
    // The caption stays Add; it reads Set only while a row is being edited.
    QCOMPARE(m_f->control<QPushButton>("idsruleaddbutton")->text(), QStringLiteral("Add"));
}

void TestRulesWizard::emptyEntryAddsNothing()
{
    add(QString());
    QVERIFY(m_f->config().idsrulefilelist.isEmpty());
    QCOMPARE(list()->topLevelItemCount(), 0);
    // An empty add must not mark the configuration changed either.
    QVERIFY(!m_f->config().wizardchanged());
}

void TestRulesWizard::checkBoxReachesTheModel()
{
    fill({QStringLiteral("a.rules"), QStringLiteral("b.rules")});
    // Unchecking in the tree alone must update the matching model entry; no button is pressed.
    list()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QVERIFY(m_f->config().idsrulefilelist.at(0).enabled);
    QVERIFY(!m_f->config().idsrulefilelist.at(1).enabled);
    QVERIFY(m_f->config().wizardchanged());

    list()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QVERIFY(m_f->config().idsrulefilelist.at(1).enabled);
}

void TestRulesWizard::clickInTheListMarksTheConfigurationChanged()
{
    fill({QStringLiteral("a.rules")});
    // A real mouse click needs a shown, exposed window, so this test waits for exposure before
    // clicking the row's centre.
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    const QRect rect = list()->visualItemRect(list()->topLevelItem(0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    QVERIFY(m_f->config().wizardchanged());
    QCOMPARE(list()->selectedItems().size(), 1);
}

void TestRulesWizard::removeTakesEverySelectedRow()
{
    fill({QStringLiteral("a.rules"), QStringLiteral("b.rules"), QStringLiteral("c.rules")});
    // With no selection the button is still enabled, removes nothing and shows one message
    // instead.
    click("idsruleremovebutton");
    QCOMPARE(paths().size(), 3); // nothing selected
    QCOMPARE(m_f->shownTexts(),
             QStringList{QStringLiteral("Select the rule files to remove first.")});

    // Rows 0 and 2 are not next to each other, which checks that removal handles a gap; only b
    // remains.
    select({0, 2});
    click("idsruleremovebutton");
    QCOMPARE(paths(), QStringList{QStringLiteral("b.rules")});
    QCOMPARE(rows(), QStringList{QStringLiteral("b.rules")});
    QVERIFY(m_f->config().wizardchanged());
}

void TestRulesWizard::spinMovesOneSelectedRow_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("selectedAfter");
    // Row 0 moved down in abc swaps a and b, giving bac, and the selection follows a to row 1.
    QTest::newRow("down") << QList<int>{0} << false << QStringLiteral("bac") << 1;
    QTest::newRow("up") << QList<int>{2} << true << QStringLiteral("acb") << 1;
    QTest::newRow("first stays") << QList<int>{0} << true << QStringLiteral("abc") << 0;
    QTest::newRow("last stays") << QList<int>{2} << false << QStringLiteral("abc") << 2;
    // With two rows selected the spin does nothing, and -1 skips the selection check below.
    QTest::newRow("two rows do not move")
        << QList<int>{0, 1} << false << QStringLiteral("abc") << -1;
}

void TestRulesWizard::spinMovesOneSelectedRow()
{
    QFETCH(QList<int>, selected);
    QFETCH(bool, up);
    QFETCH(QString, expected);
    QFETCH(int, selectedAfter);
    fill({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // The moved row keeps its switch.
    list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // Reset after unchecking so the final changed check reflects only the move.
    m_f->config().setwizardchanged(false);
    select(selected);

    click(up ? "idsrulelistspinUp" : "idsrulelistspinDown");
    QCOMPARE(paths().join(QString()), expected);
    QCOMPARE(rows().join(QString()), expected);
    // Finds where a ended up, e.g. 1 for bac, to check that its unchecked state moved with it in
    // model and tree.
    const int a = static_cast<int>(expected.indexOf(QLatin1Char('a')));
    QVERIFY(!m_f->config().idsrulefilelist.at(a).enabled);
    QCOMPARE(list()->topLevelItem(a)->checkState(0), Qt::Unchecked);
    if (selectedAfter >= 0)
        QCOMPARE(m_f->pages.wizard->selectedrows(), QList<int>{selectedAfter});
    // Moving alone does not rewrite the configuration file.
    QVERIFY(!m_f->config().wizardchanged());
}

void TestRulesWizard::editLocksTheListUntilSet()
{
    fill({QStringLiteral("a.rules"), QStringLiteral("b.rules")});
    select({0, 1});
    // Two rows selected, so editing is refused and no lock is taken.
    click("idsrulenameeditbutton");
    QVERIFY(!m_f->config().islocked(TEditList::rulefiles)); // needs exactly one row

    select({1});
    // With one row, the edit copies its path into the entry, renames the add button to Set and
    // locks the rule-file list.
    click("idsrulenameeditbutton");
    QVERIFY(m_f->config().islocked(TEditList::rulefiles));
    QCOMPARE(m_f->control<QLineEdit>("idsrulefileaddtext")->text(), QStringLiteral("b.rules"));
    QCOMPARE(m_f->control<QPushButton>("idsruleaddbutton")->text(), QStringLiteral("Set"));
    // While locked, every control that could change the list or its selection is disabled, leaving
    // the entry and Set as the only way on.
    for (const char *name :
         {"idsrulefilelist", "idsrulelistspin", "idsrulenameeditbutton", "idsruleremovebutton"})
        QVERIFY2(!m_f->control<QWidget>(name)->isEnabled(), name);

    // No cancel: an empty entry keeps the editing going.
    add(QString());
    QVERIFY(m_f->config().islocked(TEditList::rulefiles));

    // Setting replaces b.rules in place at row 1 rather than adding on top, and releases the lock.
    add(QStringLiteral("$RULE_PATH/b2.rules"));
    QVERIFY(!m_f->config().islocked(TEditList::rulefiles));
    QCOMPARE(paths(),
             (QStringList{QStringLiteral("a.rules"), QStringLiteral("$RULE_PATH/b2.rules")}));
    QCOMPARE(rows(), paths());
    QCOMPARE(m_f->control<QPushButton>("idsruleaddbutton")->text(), QStringLiteral("Add"));
    for (const char *name :
         {"idsrulefilelist", "idsrulelistspin", "idsrulenameeditbutton", "idsruleremovebutton"})
        QVERIFY2(m_f->control<QWidget>(name)->isEnabled(), name);
    QVERIFY(m_f->config().wizardchanged());
}

void TestRulesWizard::reloadRefusedWhileAPathIsEdited()
{
    fill({QStringLiteral("a.rules")});
    select({0});
    click("idsrulenameeditbutton");
    // Moves to another panel first, so the check below shows that the refused reset brings the
    // wizard back into view.
    m_f->window->showpanel(1);

    // The reset is refused while the list is locked: a message is shown, page 24 is shown again
    // and both the list and the lock stay as they were.
    m_f->session->resetconfigbuttonClick();
    QCOMPARE(m_f->shownTexts(),
             QStringList{QStringLiteral("Ruleset wizard: modify the list first")});
    QCOMPARE(m_f->window->currentPage(), 24);
    QCOMPARE(paths(), QStringList{QStringLiteral("a.rules")});
    QVERIFY(m_f->config().islocked(TEditList::rulefiles));
}

void TestRulesWizard::classificationSelectSwaps_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("rowsAfter");
    // The old classification file leaves the label and is appended as the last row of the list.
    QTest::newRow("old file to the end")
        << QStringLiteral("$RULE_PATH/old.config")
        << QStringList{QStringLiteral("a.rules"), QStringLiteral("c.rules"),
                       QStringLiteral("$RULE_PATH/old.config")};
    // With no previous classification file nothing is appended, so only the two rule files remain.
    QTest::newRow("none set") << QString()
                              << QStringList{QStringLiteral("a.rules"), QStringLiteral("c.rules")};
}

void TestRulesWizard::classificationSelectSwaps()
{
    QFETCH(QString, before);
    QFETCH(QStringList, rowsAfter);
    // Set on the model before fill so the previous classification path is in place when the swap
    // runs.
    m_f->config().ruleclassificationlabel = before;
    fill({QStringLiteral("a.rules"), QStringLiteral("classification.config"),
          QStringLiteral("c.rules")});
    select({1});
    // The selected row, classification.config, leaves the list and becomes the label's text in
    // both model and widget.
    click("idsruleclassset");

    QCOMPARE(m_f->config().ruleclassificationlabel, QStringLiteral("classification.config"));
    QCOMPARE(m_f->control<QLabel>("ruleclassificationlabel")->text(),
             QStringLiteral("classification.config"));
    QCOMPARE(paths(), rowsAfter);
    QCOMPARE(rows(), rowsAfter);
    // The row brought back from the label is enabled and checked like a freshly added one.
    QVERIFY(m_f->config().idsrulefilelist.last().enabled);
    QCOMPARE(list()->topLevelItem(list()->topLevelItemCount() - 1)->checkState(0), Qt::Checked);
    QVERIFY(m_f->config().wizardchanged());
}

void TestRulesWizard::classificationSelectNeedsOneRow()
{
    m_f->config().ruleclassificationlabel = QStringLiteral("old.config");
    fill({QStringLiteral("a.rules"), QStringLiteral("b.rules")});
    select({0, 1});
    click("idsruleclassset");
    QCOMPARE(m_f->config().ruleclassificationlabel, QStringLiteral("old.config"));
    QCOMPARE(paths().size(), 2);
    // A refused swap must leave the changed flag clear as well as the label and list.
    QVERIFY(!m_f->config().wizardchanged());
    // The button says why it did nothing.
    QCOMPARE(m_f->shownTexts(),
             QStringList{QStringLiteral("Select the classification file in the list first (add "
                                        "it when it is not listed).")});
}

void TestRulesWizard::openButtonTakesAnExistingFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("taken");
    QTest::newRow("existing") << QStringLiteral("local.rules") << true;
    QTest::newRow("missing") << QStringLiteral("missing.rules") << false;
    QTest::newRow("cancelled") << QString() << false;
}

void TestRulesWizard::openButtonTakesAnExistingFile()
{
    QFETCH(QString, chosen);
    QFETCH(bool, taken);
    // Only local.rules is written to disk, so the missing row names a path that does not exist.
    const QString existing = m_f->writeFile(QStringLiteral("local.rules"), "alert tcp any any\r\n");
    m_f->control<QLineEdit>("idsrulefileaddtext")->setText(QStringLiteral("before"));
    // An empty queued name stands for the dialog being cancelled; otherwise the dialog answers
    // with a path inside the fixture's directory.
    FileDialog::setNextFileName(chosen.isEmpty() ? QString() : m_f->dir.filePath(chosen));
    click("idsruleopenbutton");

    QCOMPARE(m_f->control<QLineEdit>("idsrulefileaddtext")->text(),
             taken ? existing : QStringLiteral("before"));
    // Whatever the answer, the button asks exactly one open dialog with this filter.
    QCOMPARE(FileDialog::asked().size(), 1);
    QCOMPARE(int(FileDialog::asked().first().kind), int(FileDialog::Kind::Open));
    QCOMPARE(
        FileDialog::asked().first().filter,
        QStringLiteral("Snort rule, classification or reference file (*.rules *.config *.conf)"));
    // Choosing only fills the entry.
    QVERIFY(m_f->config().idsrulefilelist.isEmpty());
}

void TestRulesWizard::rulesetEditorOpensOneRow()
{
    fill({QStringLiteral("a.rules"), QStringLiteral("b.rules")});
    QStringList opened;
    // The lambda records each path the page asks to open in place of a real editor window; opened
    // is captured by reference.
    m_f->pages.wizard->seams().openrulefile = [&opened](const QString &path) {
        opened.append(path);
    };
    select({0, 1});
    // Two rows selected, so nothing is opened.
    click("idsrulemodifybutton");
    QVERIFY(opened.isEmpty());

    select({1});
    click("idsrulemodifybutton");
    QCOMPARE(opened, QStringList{QStringLiteral("b.rules")});
    // After an open both edit buttons stay disabled until the editor window reports it has closed.
    QVERIFY(!m_f->control<QPushButton>("idsrulemodifybutton")->isEnabled());
    QVERIFY(!m_f->control<QPushButton>("idsclassfileeditbutton")->isEnabled());
    QVERIFY(m_f->config().wizardchanged());

    // Closing the editor window re-enables both buttons.
    m_f->pages.wizard->rulesetwindowclosed();
    QVERIFY(m_f->control<QPushButton>("idsrulemodifybutton")->isEnabled());
    QVERIFY(m_f->control<QPushButton>("idsclassfileeditbutton")->isEnabled());

    // A double click on a row opens it too.
    select({0});
    // The double-click signal is emitted directly so no window needs to be shown; it opens the row
    // like the modify button.
    emit list()->itemDoubleClicked(list()->topLevelItem(0), 0);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.last(), QStringLiteral("a.rules"));
}

void TestRulesWizard::classificationEditOpensTheClassTable()
{
    int opened = 0;
    // Counts calls into the classification reader instead of opening its table.
    m_f->pages.wizard->seams().readclassifications = [&opened] { ++opened; };
    click("idsclassfileeditbutton");
    QCOMPARE(opened, 1);
    // It disables nothing.
    QVERIFY(m_f->control<QPushButton>("idsclassfileeditbutton")->isEnabled());
    QVERIFY(m_f->control<QPushButton>("idsrulemodifybutton")->isEnabled());
}

void TestRulesWizard::classificationIsASetting()
{
    m_f->config().ruleclassificationlabel = QStringLiteral("$RULE_PATH/classification.config");
    QString error;
    // Writing settings copies the label into the window's Classification setting; error carries
    // the reason when the write fails.
    QVERIFY2(m_f->session->writesettings(&error), qPrintable(error));
    QCOMPARE(m_f->window->settings().Classification,
             QStringLiteral("$RULE_PATH/classification.config"));

    // Overwritten so the read below can only pass by bringing back the saved value into both model
    // and label widget.
    m_f->config().ruleclassificationlabel = QStringLiteral("other.config");
    m_f->session->readsettings();
    QCOMPARE(m_f->config().ruleclassificationlabel,
             QStringLiteral("$RULE_PATH/classification.config"));
    QCOMPARE(m_f->control<QLabel>("ruleclassificationlabel")->text(),
             QStringLiteral("$RULE_PATH/classification.config"));
}

void TestRulesWizard::pagesFitWithoutClippedCaptions_data()
{
    QTest::addColumn<int>("page");
    // Page 2 is checked with the editor as its content, page 24 with the wizard.
    QTest::newRow("ruleset editor") << 2;
    QTest::newRow("rules wizard") << 24;
}

void TestRulesWizard::pagesFitWithoutClippedCaptions()
{
    QFETCH(int, page);
    // Shown and exposed first so that the layout has given widgets their real sizes before they
    // are measured.
    m_f->window->show();
    m_f->window->showpanel(page);
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    QWidget *panel = m_f->window->pagePanel(page);
    const QWidget *content = page == 2 ? static_cast<QWidget *>(m_f->pages.editor)
                                       : static_cast<QWidget *>(m_f->pages.wizard);
    // The content's minimum size must fit inside the panel, or a layout would have to squeeze it.
    QVERIFY(content->minimumSizeHint().width() <= panel->width());
    QVERIFY(content->minimumSizeHint().height() <= panel->height());
    const QList<QWidget *> widgets = content->findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (!widget->isVisible())
            continue;
        // Maps each visible descendant into panel coordinates; any part outside the panel
        // rectangle fails with the widget's name.
        const QRect inPanel(widget->mapTo(panel, QPoint(0, 0)), widget->size());
        QVERIFY2(panel->rect().contains(inPanel), qPrintable(widget->objectName()));
        // Buttons and labels narrower than their size hint would cut their caption, so each must
        // be at least that wide.
        if (qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLabel *>(widget)) {
            if (widget->objectName() == QLatin1String("ruleclassificationlabel"))
                continue; // a long path is cut; its hint shows it whole
            QVERIFY2(widget->width() >= widget->sizeHint().width(),
                     qPrintable(widget->objectName()));
        }
    }
}

// Expands to a main that creates the application and runs every private slot of TestRulesWizard as
// a test.
QTEST_MAIN(TestRulesWizard)
#include "tst_ruleswizard.moc"
