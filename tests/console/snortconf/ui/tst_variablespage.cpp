/*
 * Drives the variables page that installVariablesWizard puts into a ConsoleFixture's main window,
 * and checks both the widgets and the session's TSnortConfig netvarlist. Input is sent as mouse
 * and key events on child widgets found by object name. Before every test, init builds a fresh
 * fixture and installs the page. It wires the page's address source to m_addresses, loads three
 * variables, shows panel 21 and switches Apply off; cleanup destroys the fixture. The tests cover
 * the open, edit, apply and cancel cycle, the three radio forms, composing with Select / Add,
 * deleting and moving rows, and which actions mark the configuration changed and enable Apply.
 */
#include "console/app/installvariableswizard.h"
#include "console/base/consolesettings.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/cidrtable.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/variablespage.h"
#include "support/consolefixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <stdexcept>

using namespace qv;

// Page 21 driven as the operator drives it: clicks on the named controls of an installed page
// in a main window with its session, on a temporary settings tree and program folder.
class TestVariablesPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsCarryTheirCaptions_data();
    void controlsCarryTheirCaptions();
    void listAndFormBeforeEditing();
    void fitsThePageArea();

    void openingAVariableSetsTheForm_data();
    void openingAVariableSetsTheForm();
    void anyKeepsTheFieldTexts();
    void editAgainReloadsTheSameVariable();
    void editNeedsExactlyOneRow_data();
    void editNeedsExactlyOneRow();
    void composingEachForm_data();
    void composingEachForm();
    void selectAdd_data();
    void selectAdd();
    void composingAListByClicking();
    void selectAddWithoutAddressesDoesNothing();
    void addressListFollowsTheSource();

    void newVariableIsAppendedWithoutOpening();
    void cancelLeavesTheVariable();
    void deleteWhileOpenClosesTheFormAndDeletes();
    void deleteSeveralRows();
    void moving_data();
    void moving();
    void changeMarking_data();
    void changeMarking();

    void reloadRefusedWhileAVariableIsOpen();
    void listFollowsAReload();

private:
    // Finds a child of the main window by type and object name. It throws with the name instead of
    // returning null, because QVERIFY only works in functions returning void and a renamed or
    // retyped control must stop the test.
    template <typename T> T *control(const QString &name) const
    {
        T *widget = m_console->window->findChild<T *>(name);
        if (!widget)
            throw std::runtime_error(name.toStdString());
        return widget;
    }
    void click(const QString &name) const;
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    void doubleClickRow(int row) const;
    void clickListRow(const QString &list, int row) const;
    void type(const QString &edit, const QString &text) const;
    // Selects the row and presses "Edit variable".
    void open(int row) const;
    void setVariables(const QList<TNetVariable> &variables);
    QStringList rowTexts(int column) const;
    QStringList modelNames() const;
    QList<int> selectedRows() const;
    TSnortConfig *config() const { return m_console->session->snortConfig(); }
    // Uses isHidden rather than isVisible, so the answer depends only on whether the page hid the
    // group and not on whether the window happens to be on screen.
    bool formOpen() const { return !control<QGroupBox>(QStringLiteral("netgroup"))->isHidden(); }
    bool applyEnabled() const
    {
        return control<QToolButton>(QStringLiteral("applybutton"))->isEnabled();
    }

    // Replaced in every init and destroyed in cleanup, so no settings, files or page state carry
    // over between tests.
    std::unique_ptr<ConsoleFixture> m_console;
    VariablesPage *m_page = nullptr;
    // The address source reads this list only when the page asks for it (on showing the page, on
    // opening a variable or on Update). Reassigning it changes nothing until one of those happens.
    QStringList m_addresses;
};

namespace {

// Converts a Latin-1 literal to QString for comparison with widget and model texts.
QString text(const char *latin1)
{
    return QLatin1String(latin1);
}

QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *t : texts)
        list.append(QLatin1String(t));
    return list;
}

// Row 0 uses the single form, row 1 the any form and row 2 the bracketed list form. Tests refer to
// the rows by these indices.
QList<TNetVariable> threeVariables()
{
    return {{text("HOME_NET"), text("10.1.1.0/24")},
            {text("EXTERNAL_NET"), text("any")},
            {text("DNS_SERVERS"), text("[10.1.1.2/32,10.1.1.3/32]")}};
}

} // namespace

void TestVariablesPage::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    // Later tests write snort.conf and the settings files into this temporary directory.
    QVERIFY(m_console->dir.isValid());
    m_console->restart();
    m_page = installVariablesWizard(m_console->window.get(), m_console->session.get());
    QVERIFY(m_page);
    m_addresses = strings({"10.0.0.5", "10.0.1.7"});
    // The lambda captures this rather than a copy, so each call returns whatever m_addresses holds
    // at that moment.
    m_page->setaddresssource([this] { return m_addresses; });
    // Goes through setVariables so the tree is redrawn from the model before the window is shown.
    setVariables(threeVariables());
    m_console->window->show();
    m_console->window->showpanel(21);
    // The mouse clicks below need the window mapped, so the widgets have real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(m_console->window.get()));
    QCOMPARE(m_console->window->currentPage(), 21);
    // Apply is switched off after loading, so changeMarking can tell whether the action under test
    // enabled it.
    m_console->window->setApplyEnabled(false);
}

void TestVariablesPage::cleanup()
{
    m_console.reset();
}

void TestVariablesPage::click(const QString &name) const
{
    auto *button = control<QAbstractButton>(name);
    // A hidden control fails the test here instead of swallowing the click and letting a later
    // compare fail for an unclear reason.
    QVERIFY2(button->isVisible(), qPrintable(name));
    // A radio button takes clicks on its indicator and caption only, not on the space beside.
    const QPoint at = qobject_cast<QRadioButton *>(button)
                          ? QPoint(button->height() / 2, button->height() / 2)
                          : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// visualItemRect is in viewport coordinates, so the click goes to the viewport. Ctrl makes the
// click add the row to the current selection.
void TestVariablesPage::clickRow(int row, Qt::KeyboardModifiers modifiers) const
{
    auto *list = control<QTreeWidget>(text("netvarlist"));
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    // An out-of-range or scrolled-away row gives an invalid rect and stops here.
    QVERIFY(rect.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

void TestVariablesPage::doubleClickRow(int row) const
{
    auto *list = control<QTreeWidget>(text("netvarlist"));
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    // A plain click first selects the row, as an operator's first press would, before the double
    // click opens it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

void TestVariablesPage::clickListRow(const QString &name, int row) const
{
    auto *list = control<QListWidget>(name);
    QListWidgetItem *item = list->item(row);
    QVERIFY(item);
    // cidrlist is longer than its viewport (the tests click row 15), so the item is scrolled into
    // view before its rect is taken.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(item).center());
    // Confirms the click hit the item, so a missed click fails here and not in the caller's later
    // comparison.
    QVERIFY(item->isSelected());
}

void TestVariablesPage::type(const QString &name, const QString &typed) const
{
    auto *edit = control<QLineEdit>(name);
    edit->setFocus();
    // Clearing with select-all and Delete, then typing character by character, sends the edit the
    // same key events as real typing. An empty typed text leaves the field empty.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
}

void TestVariablesPage::open(int row) const
{
    clickRow(row);
    click(text("editvarbutton"));
}

void TestVariablesPage::setVariables(const QList<TNetVariable> &variables)
{
    // Writes the model directly, without going through the page. showvariables then redraws the
    // tree; without it the old rows would stay on screen.
    config()->netvarlist = variables;
    m_page->showvariables();
}

// Column 0 holds names and column 1 values, in tree order from top to bottom.
QStringList TestVariablesPage::rowTexts(int column) const
{
    auto *list = control<QTreeWidget>(text("netvarlist"));
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts.append(list->topLevelItem(row)->text(column));
    return texts;
}

QStringList TestVariablesPage::modelNames() const
{
    QStringList names;
    for (const TNetVariable &variable : std::as_const(config()->netvarlist))
        names.append(variable.name);
    return names;
}

QList<int> TestVariablesPage::selectedRows() const
{
    return m_page->selectedrows();
}

void TestVariablesPage::controlsCarryTheirCaptions_data()
{
    // Each row pairs a control's object name, as the page sets it, with the caption the operator
    // sees.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("new") << "newvarbutton"
                         << "New variable";
    QTest::newRow("edit") << "editvarbutton"
                          << "Edit variable";
    QTest::newRow("delete") << "delvarbutton"
                            << "Delete variable";
    QTest::newRow("update") << "ToolbarButton973"
                            << "Update";
    QTest::newRow("select") << "ToolbarButton974"
                            << "Select / Add";
    QTest::newRow("apply") << "varacceptbutton"
                           << "Apply";
    QTest::newRow("cancel") << "cancelvar"
                            << "Cancel";
    QTest::newRow("single") << "singlenetradio"
                            << "Single host/network/parameter:";
    QTest::newRow("multiple") << "multiplenetradio"
                              << "Multiple hosts or networks:";
    QTest::newRow("any") << "anyradio"
                         << "Any";
}

void TestVariablesPage::controlsCarryTheirCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QCOMPARE(control<QAbstractButton>(name)->text(), caption);
}

void TestVariablesPage::listAndFormBeforeEditing()
{
    auto *list = control<QTreeWidget>(text("netvarlist"));
    QCOMPARE(list->headerItem()->text(0), text("Variable name"));
    QCOMPARE(list->headerItem()->text(1), text("IP Address/Range"));
    // Extended selection is what lets the Ctrl-clicks in the delete and move tests select several
    // rows.
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(rowTexts(0), strings({"HOME_NET", "EXTERNAL_NET", "DNS_SERVERS"}));
    QCOMPARE(rowTexts(1), strings({"10.1.1.0/24", "any", "[10.1.1.2/32,10.1.1.3/32]"}));
    QVERIFY(list->isEnabled());

    auto *group = control<QGroupBox>(text("netgroup"));
    QCOMPARE(group->title(), text("Network address configuration"));
    QVERIFY(!formOpen());
    QVERIFY(control<QRadioButton>(text("singlenetradio"))->isChecked());
    QCOMPARE(m_page->objectName(), text("idsnetvarpan"));

    auto *cidr = control<QListWidget>(text("cidrlist"));
    QStringList rows;
    for (int row = 0; row < cidr->count(); ++row)
        rows.append(cidr->item(row)->text());
    // The CIDR list must show exactly the rows from cidrrows(), so the list and the table it comes
    // from cannot drift apart.
    QCOMPARE(rows, cidrrows());
    QCOMPARE(control<QListWidget>(text("multiiplistbox"))->toolTip(),
             text("Select your home network"));

    const QStringList labels = [this] {
        QStringList texts;
        for (const QLabel *label : m_page->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }();
    for (const char *caption : {"Variable:", "Available IP's:", "CIDR subnet configurations:"})
        QVERIFY2(labels.contains(QLatin1String(caption)), caption);

    // Showing the page filled the address list through the window's hook.
    QCOMPARE(control<QListWidget>(text("multiiplistbox"))->count(), 2);
}

void TestVariablesPage::fitsThePageArea()
{
    // The form is opened first, so its controls are visible and included in the layout check.
    open(0);
    QVERIFY(formOpen());
    const QRect area = m_page->rect();
    QVERIFY(area.width() >= 540 && area.height() >= 380);
    for (QWidget *widget : m_page->findChildren<QWidget *>()) {
        // Only visible, named controls are checked; unnamed children such as parts of views are
        // skipped.
        if (!widget->isVisible() || widget->objectName().isEmpty())
            continue;
        const QRect rect(widget->mapTo(m_page, QPoint(0, 0)), widget->size());
        QVERIFY2(area.contains(rect), qPrintable(widget->objectName()));
        // A button narrower than its size hint would clip its caption.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            QVERIFY2(button->width() >= button->sizeHint().width(),
                     qPrintable(button->objectName()));
    }
    // Three variables are readable in the list above the form.
    auto *list = control<QTreeWidget>(text("netvarlist"));
    QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->topLevelItem(2))));
}

void TestVariablesPage::openingAVariableSetsTheForm_data()
{
    // value is the stored text, radio is the form expected to be checked, single and multiple are
    // the expected field texts, and applied is what Apply writes back unchanged.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("multiple");
    QTest::addColumn<QString>("applied");

    QTest::newRow("any") << "any"
                         << "anyradio"
                         << ""
                         << ""
                         << "any";
    // Any is recognised regardless of case, and Apply writes it back in lower case.
    QTest::newRow("ANY") << "ANY"
                         << "anyradio"
                         << ""
                         << ""
                         << "any";
    QTest::newRow("$HOME_NET") << "$HOME_NET"
                               << "singlenetradio"
                               << "$HOME_NET"
                               << ""
                               << "$HOME_NET";
    QTest::newRow("network") << "10.1.1.0/24"
                             << "singlenetradio"
                             << "10.1.1.0/24"
                             << ""
                             << "10.1.1.0/24";
    // The brackets are stripped when the list goes into its field and added again on Apply.
    QTest::newRow("bracketed list") << "[10.1.1.0/24,10.2.2.0/24]"
                                    << "multiplenetradio"
                                    << ""
                                    << "10.1.1.0/24,10.2.2.0/24"
                                    << "[10.1.1.0/24,10.2.2.0/24]";
    QTest::newRow("a,b") << "a,b"
                         << "multiplenetradio"
                         << ""
                         << ","
                         << "[,]";
}

void TestVariablesPage::openingAVariableSetsTheForm()
{
    QFETCH(QString, value);
    QFETCH(QString, radio);
    QFETCH(QString, single);
    QFETCH(QString, multiple);
    QFETCH(QString, applied);
    setVariables({{text("FIRST"), text("1.1.1.1")}, {text("EDITED"), value}});
    m_addresses = strings({"192.168.3.4"});

    doubleClickRow(1);
    QVERIFY(formOpen());
    QVERIFY(control<QRadioButton>(radio)->isChecked());
    QCOMPARE(control<QLineEdit>(text("varnameedit"))->text(), text("EDITED"));
    QCOMPARE(control<QLineEdit>(text("singlenetedit"))->text(), single);
    QCOMPARE(control<QLineEdit>(text("multiplenetedit"))->text(), multiple);
    // While a variable is open, the list and New are disabled and the variables list is locked in
    // the config.
    QVERIFY(!control<QTreeWidget>(text("netvarlist"))->isEnabled());
    QVERIFY(!control<QPushButton>(text("newvarbutton"))->isEnabled());
    QVERIFY(config()->islocked(TEditList::variables));
    // Opening refreshed the address list.
    QCOMPARE(control<QListWidget>(text("multiiplistbox"))->count(), 1);
    QCOMPARE(control<QListWidget>(text("multiiplistbox"))->item(0)->text(), text("192.168.3.4"));

    // Apply reverses each of these: the form closes, the list and New come back and the lock is
    // released.
    click(text("varacceptbutton"));
    QVERIFY(!formOpen());
    QVERIFY(control<QTreeWidget>(text("netvarlist"))->isEnabled());
    QVERIFY(control<QPushButton>(text("newvarbutton"))->isEnabled());
    QVERIFY(!config()->islocked(TEditList::variables));
    QCOMPARE(config()->netvarlist.at(1).name, text("EDITED"));
    QCOMPARE(config()->netvarlist.at(1).value, applied);
    QCOMPARE(rowTexts(1).at(1), applied);
    QCOMPARE(config()->netvarlist.at(0).value, text("1.1.1.1"));
}

void TestVariablesPage::anyKeepsTheFieldTexts()
{
    // Each open fills only the field of its own form. Cancel does not clear it, so an any variable
    // afterwards leaves both fields with their earlier texts.
    open(0); // 10.1.1.0/24 into the single field
    click(text("cancelvar"));
    open(2); // the list into the list field
    click(text("cancelvar"));
    open(1); // any
    QVERIFY(control<QRadioButton>(text("anyradio"))->isChecked());
    QCOMPARE(control<QLineEdit>(text("singlenetedit"))->text(), text("10.1.1.0/24"));
    QCOMPARE(control<QLineEdit>(text("multiplenetedit"))->text(), text("10.1.1.2/32,10.1.1.3/32"));
}

void TestVariablesPage::editAgainReloadsTheSameVariable()
{
    open(0);
    type(text("varnameedit"), text("CHANGED"));
    type(text("singlenetedit"), text("9.9.9.9"));
    // Pressing Edit while the form is open discards the typed changes and reloads the selected row
    // from the model, which was never written.
    click(text("editvarbutton"));
    QVERIFY(formOpen());
    QCOMPARE(control<QLineEdit>(text("varnameedit"))->text(), text("HOME_NET"));
    QCOMPARE(control<QLineEdit>(text("singlenetedit"))->text(), text("10.1.1.0/24"));
    QCOMPARE(config()->netvarlist.at(0).name, text("HOME_NET"));
}

void TestVariablesPage::editNeedsExactlyOneRow_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("no row") << QList<int>{};
    QTest::newRow("two rows") << QList<int>{0, 2};
}

void TestVariablesPage::editNeedsExactlyOneRow()
{
    QFETCH(QList<int>, rows);
    // Selection is cleared directly, so the "no row" case starts from nothing selected. Only the
    // first click is plain; the rest add rows with Ctrl.
    control<QTreeWidget>(text("netvarlist"))->clearSelection();
    for (int i = 0; i < rows.size(); ++i)
        clickRow(rows.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    QCOMPARE(selectedRows(), rows);
    click(text("editvarbutton"));
    // With no row or two rows selected, Edit neither opens the form nor locks the list.
    QVERIFY(!formOpen());
    QVERIFY(!config()->islocked(TEditList::variables));
    QVERIFY(control<QTreeWidget>(text("netvarlist"))->isEnabled());
}

void TestVariablesPage::composingEachForm_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("value");

    QTest::newRow("single") << "singlenetradio"
                            << "singlenetedit"
                            << "10.0.0.0/8"
                            << "10.0.0.0/8";
    QTest::newRow("parameter") << "singlenetradio"
                               << "singlenetedit"
                               << "$HOME_NET"
                               << "$HOME_NET";
    QTest::newRow("list") << "multiplenetradio"
                          << "multiplenetedit"
                          << "10.0.0.0/8,$DMZ"
                          << "[10.0.0.0/8,$DMZ]";
    // The any form writes "any" whatever text is in the single field.
    QTest::newRow("any") << "anyradio"
                         << "singlenetedit"
                         << "ignored"
                         << "any";
    QTest::newRow("empty single") << "singlenetradio"
                                  << "singlenetedit"
                                  << ""
                                  << "";
    // An empty single field writes an empty value, while an empty list field still writes the
    // brackets, giving "[]".
    QTest::newRow("empty list") << "multiplenetradio"
                                << "multiplenetedit"
                                << ""
                                << "[]";
}

void TestVariablesPage::composingEachForm()
{
    QFETCH(QString, radio);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, value);

    // New appends NEW_VAR as row 3 without opening it, so row 3 is opened explicitly.
    click(text("newvarbutton"));
    open(3);
    QCOMPARE(control<QLineEdit>(text("varnameedit"))->text(), text("NEW_VAR"));
    type(text("varnameedit"), text("SQL_SERVERS"));
    // The radio is chosen first, then its field is typed into, as an operator would do.
    click(radio);
    type(field, typed);
    click(text("varacceptbutton"));

    QCOMPARE(config()->netvarlist.size(), 4);
    QCOMPARE(config()->netvarlist.at(3).name, text("SQL_SERVERS"));
    QCOMPARE(config()->netvarlist.at(3).value, value);
    QCOMPARE(rowTexts(0).at(3), text("SQL_SERVERS"));
    QCOMPARE(rowTexts(1).at(3), value);
}

void TestVariablesPage::selectAdd_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("prior");
    // address and cidr are row indices in multiiplistbox and cidrlist, and -1 means no row is
    // clicked. Traced from the rows below and in composingAListByClicking: no CIDR row or row 0
    // gives /32, row 1 gives /24, row 12 gives /16 and row 15 gives /13.
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("cidr");
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("multiple");

    // The form opens on "10.1.1.0/24" (single field); "prior" is then typed into the field of
    // the chosen form.
    QTest::newRow("single, no CIDR row") << "singlenetradio"
                                         << "old" << 0 << -1 << "10.0.0.5/32"
                                         << "";
    QTest::newRow("single, /24") << "singlenetradio"
                                 << "old" << 0 << 1 << "10.0.0.5/24"
                                 << "";
    QTest::newRow("single, /13") << "singlenetradio"
                                 << "" << 1 << 15 << "10.0.1.7/13"
                                 << "";
    QTest::newRow("list, first entry") << "multiplenetradio"
                                       << "" << 0 << 1 << "10.1.1.0/24"
                                       << "10.0.0.5/24";
    QTest::newRow("list, next entry") << "multiplenetradio"
                                      << "10.0.0.5/24" << 1 << -1 << "10.1.1.0/24"
                                      << "10.0.0.5/24,10.0.1.7/32";
    QTest::newRow("list, /16") << "multiplenetradio"
                               << "a" << 0 << 12 << "10.1.1.0/24"
                               << "a,10.0.0.5/16";
    // The any form takes nothing, and the single field keeps the opened value.
    QTest::newRow("any takes nothing") << "anyradio"
                                       << "" << 0 << 1 << "10.1.1.0/24"
                                       << "";
    // Without an address row, a CIDR row alone changes nothing.
    QTest::newRow("no address selected") << "singlenetradio"
                                         << "old" << -1 << 1 << "old"
                                         << "";
}

void TestVariablesPage::selectAdd()
{
    QFETCH(QString, radio);
    QFETCH(QString, prior);
    QFETCH(int, address);
    QFETCH(int, cidr);
    QFETCH(QString, single);
    QFETCH(QString, multiple);

    open(0);
    click(radio);
    // prior goes only into the chosen form's field. For any, nothing is typed.
    if (radio == text("singlenetradio"))
        type(text("singlenetedit"), prior);
    else if (radio == text("multiplenetradio"))
        type(text("multiplenetedit"), prior);
    if (address >= 0)
        clickListRow(text("multiiplistbox"), address);
    if (cidr >= 0)
        clickListRow(text("cidrlist"), cidr);
    click(text("ToolbarButton974"));

    QCOMPARE(control<QLineEdit>(text("singlenetedit"))->text(), single);
    QCOMPARE(control<QLineEdit>(text("multiplenetedit"))->text(), multiple);
    QVERIFY(control<QRadioButton>(radio)->isChecked());
    // Composing touches the form only.
    QCOMPARE(config()->netvarlist.at(0).value, text("10.1.1.0/24"));
    // Select / Add edits only the form fields; neither the model nor the changed flag moves until
    // Apply.
    QVERIFY(!config()->wizardchanged());
}

void TestVariablesPage::composingAListByClicking()
{
    open(0);
    click(text("multiplenetradio"));
    clickListRow(text("multiiplistbox"), 0);
    clickListRow(text("cidrlist"), 1);
    click(text("ToolbarButton974"));
    clickListRow(text("multiiplistbox"), 1);
    clickListRow(text("cidrlist"), 0);
    click(text("ToolbarButton974"));
    // Each Select / Add appends one address/CIDR pair after a comma. Apply then wraps the whole
    // list in brackets.
    QCOMPARE(control<QLineEdit>(text("multiplenetedit"))->text(), text("10.0.0.5/24,10.0.1.7/32"));
    click(text("varacceptbutton"));
    QCOMPARE(config()->netvarlist.at(0).value, text("[10.0.0.5/24,10.0.1.7/32]"));
}

void TestVariablesPage::selectAddWithoutAddressesDoesNothing()
{
    m_addresses.clear();
    open(0);
    // An empty source leaves the address list empty, so Select / Add has no address to combine
    // with the CIDR row.
    QCOMPARE(control<QListWidget>(text("multiiplistbox"))->count(), 0);
    clickListRow(text("cidrlist"), 1);
    click(text("ToolbarButton974"));
    QCOMPARE(control<QLineEdit>(text("singlenetedit"))->text(), text("10.1.1.0/24"));
}

void TestVariablesPage::addressListFollowsTheSource()
{
    auto *addresses = control<QListWidget>(text("multiiplistbox"));
    open(0);
    m_addresses = strings({"172.16.0.1", "172.16.0.2", "172.16.0.3"});
    // Reassigning the source alone does not refresh the list that is already shown.
    QCOMPARE(addresses->count(), 2);
    // Update asks the source again while the form stays open.
    click(text("ToolbarButton973"));
    QCOMPARE(addresses->count(), 3);
    QCOMPARE(addresses->item(2)->text(), text("172.16.0.3"));

    click(text("cancelvar"));
    m_addresses = strings({"192.168.1.1"});
    // Leaving the page for panel 1 and showing it again also asks the source again.
    m_console->window->showpanel(1);
    m_console->window->showpanel(21);
    QCOMPARE(addresses->count(), 1);
    QCOMPARE(addresses->item(0)->text(), text("192.168.1.1"));
}

void TestVariablesPage::newVariableIsAppendedWithoutOpening()
{
    clickRow(0);
    click(text("newvarbutton"));
    QCOMPARE(rowTexts(0).last(), text("NEW_VAR"));
    // A new variable shows "-" as its value. Selection stays on the row clicked before, and
    // nothing is opened or locked.
    QCOMPARE(rowTexts(1).last(), text("-"));
    QCOMPARE(config()->netvarlist.size(), 4);
    QCOMPARE(selectedRows(), QList<int>{0});
    QVERIFY(!formOpen());
    QVERIFY(!config()->islocked(TEditList::variables));
}

void TestVariablesPage::cancelLeavesTheVariable()
{
    open(0);
    type(text("varnameedit"), text("OTHER"));
    click(text("anyradio"));
    // Cancel drops both the typed name and the radio change. The model and tree keep HOME_NET with
    // its network.
    click(text("cancelvar"));
    QVERIFY(!formOpen());
    QVERIFY(!config()->islocked(TEditList::variables));
    QCOMPARE(config()->netvarlist.at(0).name, text("HOME_NET"));
    QCOMPARE(config()->netvarlist.at(0).value, text("10.1.1.0/24"));
    QCOMPARE(rowTexts(0).at(0), text("HOME_NET"));
}

void TestVariablesPage::deleteWhileOpenClosesTheFormAndDeletes()
{
    open(1);
    // Delete works while the form is open: it closes the form, releases the lock and re-enables
    // the list, then removes the selected row.
    click(text("delvarbutton"));
    QVERIFY(!formOpen());
    QVERIFY(!config()->islocked(TEditList::variables));
    QVERIFY(control<QTreeWidget>(text("netvarlist"))->isEnabled());
    QVERIFY(control<QPushButton>(text("newvarbutton"))->isEnabled());
    QCOMPARE(modelNames(), strings({"HOME_NET", "DNS_SERVERS"}));
    QCOMPARE(rowTexts(0), modelNames());
}

void TestVariablesPage::deleteSeveralRows()
{
    // New makes four rows, so the selection 0, 2, 3 can include the appended row and leave only
    // EXTERNAL_NET.
    click(text("newvarbutton"));
    clickRow(0);
    clickRow(2, Qt::ControlModifier);
    clickRow(3, Qt::ControlModifier);
    QCOMPARE(selectedRows(), (QList<int>{0, 2, 3}));
    click(text("delvarbutton"));
    QCOMPARE(modelNames(), strings({"EXTERNAL_NET"}));
    QCOMPARE(rowTexts(0), modelNames());

    // Nothing selected: nothing deleted.
    control<QTreeWidget>(text("netvarlist"))->clearSelection();
    config()->setwizardchanged(false);
    click(text("delvarbutton"));
    QCOMPARE(modelNames(), strings({"EXTERNAL_NET"}));
    QVERIFY(!config()->wizardchanged());
}

void TestVariablesPage::moving_data()
{
    // rows are the rows to select, button is the move button to press, order is the expected name
    // order, and selected is the selection expected afterwards.
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<int>>("selected");

    const QStringList unchanged = strings({"HOME_NET", "EXTERNAL_NET", "DNS_SERVERS"});
    // A move past either end leaves the order as it was. The moved row stays selected at its new
    // index, for example row 2 moved up is selected at 1.
    QTest::newRow("first row up") << QList<int>{0} << "VariablespinUp" << unchanged
                                  << QList<int>{0};
    QTest::newRow("last row down")
        << QList<int>{2} << "VariablespinDown" << unchanged << QList<int>{2};
    QTest::newRow("first row down")
        << QList<int>{0} << "VariablespinDown"
        << strings({"EXTERNAL_NET", "HOME_NET", "DNS_SERVERS"}) << QList<int>{1};
    QTest::newRow("last row up") << QList<int>{2} << "VariablespinUp"
                                 << strings({"HOME_NET", "DNS_SERVERS", "EXTERNAL_NET"})
                                 << QList<int>{1};
    QTest::newRow("middle row up")
        << QList<int>{1} << "VariablespinUp" << strings({"EXTERNAL_NET", "HOME_NET", "DNS_SERVERS"})
        << QList<int>{0};
    // With two rows selected, a move leaves the order and the selection unchanged.
    QTest::newRow("two rows") << QList<int>{0, 1} << "VariablespinDown" << unchanged
                              << QList<int>{0, 1};
}

void TestVariablesPage::moving()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, button);
    QFETCH(QStringList, order);
    QFETCH(QList<int>, selected);

    for (int i = 0; i < rows.size(); ++i)
        clickRow(rows.at(i), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    click(button);
    QCOMPARE(modelNames(), order);
    QCOMPARE(rowTexts(0), order);
    QStringList values;
    for (const TNetVariable &variable : std::as_const(config()->netvarlist))
        values.append(variable.value);
    // Values travel with their names: the tree's value column must match the model in its new
    // order.
    QCOMPARE(rowTexts(1), values);
    QCOMPARE(selectedRows(), selected);
    // Reordering alone does not mark the config changed.
    QVERIFY(!config()->wizardchanged());
}

void TestVariablesPage::changeMarking_data()
{
    QTest::addColumn<QString>("action");
    // Whether the action marks the config changed and enables Apply. In this table only apply and
    // delete do.
    QTest::addColumn<bool>("written");
    QTest::newRow("new variable") << "new" << false;
    QTest::newRow("open and cancel") << "cancel" << false;
    QTest::newRow("open and apply") << "apply" << true;
    QTest::newRow("delete") << "delete" << true;
    QTest::newRow("move") << "move" << false;
    QTest::newRow("compose without applying") << "compose" << false;
}

void TestVariablesPage::changeMarking()
{
    QFETCH(QString, action);
    QFETCH(bool, written);
    // Both start false from init, so any true afterwards comes from the action itself.
    QVERIFY(!config()->wizardchanged());
    QVERIFY(!applyEnabled());

    if (action == text("new")) {
        click(text("newvarbutton"));
    } else if (action == text("delete")) {
        clickRow(1);
        click(text("delvarbutton"));
    } else if (action == text("move")) {
        clickRow(1);
        click(text("VariablespinDown"));
    } else {
        // All other actions open row 1 and use Select / Add. Then cancel closes the form, apply
        // writes it, and compose leaves it open.
        open(1);
        clickListRow(text("multiiplistbox"), 0);
        click(text("ToolbarButton974"));
        if (action == text("cancel"))
            click(text("cancelvar"));
        else if (action == text("apply"))
            click(text("varacceptbutton"));
    }
    QCOMPARE(config()->wizardchanged(), written);
    QCOMPARE(applyEnabled(), written);
}

void TestVariablesPage::reloadRefusedWhileAVariableIsOpen()
{
    open(2);
    // The window moves to panel 1 while the variable is still open.
    m_console->window->showpanel(1);
    // The reload is refused with one message. The window returns to page 21 with the form still
    // open and the three variables untouched.
    emit m_console->window->resetconfigbuttonClick();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text, text("Variables wizard: modify the list first"));
    QCOMPARE(m_console->window->currentPage(), 21);
    QVERIFY(formOpen());
    QCOMPARE(config()->netvarlist.size(), 3);

    // Closing the form lets the reload run.
    click(text("cancelvar"));
    // Old messages are cleared, so the loop below sees only messages from the second reload,
    // started from the session once the form is closed.
    MessageBox::clearShown();
    m_console->session->resetconfigbuttonClick();
    for (const MessageBox::Shown &shown : MessageBox::shown())
        QVERIFY(shown.text != text("Variables wizard: modify the list first"));
}

void TestVariablesPage::listFollowsAReload()
{
    const QString conf = m_console->dir.filePath(text("snort.conf"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two var lines with CRLF endings. The second has a parameter value, so it should open in the
    // single form.
    file.write("var HOME_NET 192.168.0.0/16\r\nvar SMTP_SERVERS $HOME_NET\r\n");
    file.close();
    TConsoleSettings settings;
    settings.configapplied = true;
    settings.Rulefile = conf;
    settings.Classification = m_console->dir.filePath(text("classification.config"));
    settings.Snortexeedit = text("/usr/sbin/snort");
    SettingsStore store(m_console->treePath(), m_console->dir.filePath(text("registry.key")));
    QString error;
    // The saved settings point the reload at this file.
    QVERIFY2(store.save(settings, &error), qPrintable(error));

    m_console->session->resetconfigbuttonClick();
    // The reload replaces the list with the file's variables, in the order they appear in the
    // file.
    QCOMPARE(rowTexts(0), strings({"HOME_NET", "SMTP_SERVERS"}));
    QCOMPARE(rowTexts(1), strings({"192.168.0.0/16", "$HOME_NET"}));

    open(1);
    QVERIFY(control<QRadioButton>(text("singlenetradio"))->isChecked());
    QCOMPARE(control<QLineEdit>(text("singlenetedit"))->text(), text("$HOME_NET"));
}

QTEST_MAIN(TestVariablesPage)
#include "tst_variablespage.moc"
