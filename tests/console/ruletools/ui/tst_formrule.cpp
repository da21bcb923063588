/*
 * Drives the rule wizard, Tformrule, through the windows that createRuleTools builds around one
 * RulesetManager. A rule file is opened in the manage form and a row is selected. The wizard loads
 * that rule into its controls, and update or add writes the controls back into the manager's rule
 * table. Controls are found by object name, message boxes record their text in
 * MessageBox::shown(), and RecordingBrowser collects the addresses the wizard asks its web view to
 * open. Each test gets a fresh temporary folder, owner widget and context, and the context lambda
 * reads m_context, so a test can change it between steps.
 */
#include "console/base/ui/messagebox.h"
#include "console/ruletools/ruleoptioncodec.h"
#include "console/ruletools/ui/formrule.h"
#include "console/ruletools/ui/idsmanageform.h"
#include "console/ruletools/ui/rulebrowser.h"
#include "console/ruletools/ui/ruletoolswindows.h"
#include "support/ruledetection.h"
#include "support/rulesetsample.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace qv;

namespace {

// Records what the wizard asks of its web view.
class RecordingBrowser : public RuleBrowser
{
public:
    // Every address passed to navigate, in call order. The other browser calls do nothing.
    QList<QUrl> visited;
    void navigate(const QUrl &address) override { visited << address; }
    void stop() override {}
    void back() override {}
    void forward() override {}
};

} // namespace

class TestFormRule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loadSelectsActionAndProtocol_data();
    void loadSelectsActionAndProtocol();
    void variablesOnceAndClassNames();
    void updateKeepsDetectionOfEveryRule();
    void updateKeepsDisabledAndNeedsOneRow();
    void byteTestNeverCarriesOver();
    void addEmptyFormAndReload();
    void dependentControls();
    void contentEditor();
    void referenceEditorAndBrowse();

private:
    // Looks the control up under the wizard by object name. A missing one stops the run and names
    // it, so a renamed control fails at once instead of being used through a null pointer.
    template <typename T> T *child(const QString &name);
    void openwith(const QByteArray &rules);

    // Held by pointer so init can replace it for each test; the old folder goes with the old
    // object.
    std::unique_ptr<QTemporaryDir> m_dir;
    QWidget *m_owner = nullptr;
    RecordingBrowser *m_browser = nullptr;
    RuleToolsWindows m_tools;
    TRulePathContext m_context;
};

template <typename T> T *TestFormRule::child(const QString &name)
{
    T *widget = m_tools.wizard->findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

void TestFormRule::initTestCase()
{
    // In test mode message boxes record their text in MessageBox::shown() for the tests to check.
    MessageBox::setTestMode(true);
}

void TestFormRule::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_owner = new QWidget;
    m_browser = new RecordingBrowser;
    m_context = TRulePathContext();
    // HOME_NET is listed twice with different values, so the wizard's variable lists can be
    // checked to hold each name once.
    m_context.variables = {TNetVariable{u"HOME_NET"_qs, u"any"_qs},
                           TNetVariable{u"RULE_PATH"_qs, m_dir->path()},
                           TNetVariable{u"HOME_NET"_qs, u"10.0.0.0/8"_qs}};
    m_context.idsrulesetedit = m_dir->filePath(u"snort.conf"_qs);
    m_tools = createRuleTools(
        m_owner, m_dir->path(), [this] { return m_context; }, m_browser);
    // Drops anything shown while the windows were built, so each test sees only its own messages.
    MessageBox::clearShown();
}

void TestFormRule::cleanup()
{
    delete m_owner;
}

void TestFormRule::openwith(const QByteArray &rules)
{
    QFile file(m_dir->filePath(u"w.rules"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rules);
    file.close();
    // The file is written and closed before the manage form opens it, and the wizard then reads
    // rows from the same manager.
    m_tools.manageform->openrulefile(m_dir->filePath(u"w.rules"_qs));
}

void TestFormRule::loadSelectsActionAndProtocol_data()
{
    QTest::addColumn<QByteArray>("rule");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("protocol");
    // The action word picks its radio button, and the protocol shows in lower case even when the
    // file has TCP.
    QTest::newRow("pass TCP") << QByteArray("pass TCP any any -> any 80 (msg:\"log\"; sid:1;)")
                              << u"passradio"_qs << u"tcp"_qs;
    QTest::newRow("dynamic udp") << QByteArray("dynamic udp any any -> any 53 (msg:\"d\"; sid:2;)")
                                 << u"dynamicradio"_qs << u"udp"_qs;
    QTest::newRow("ip is offered, never dropped")
        << QByteArray("alert ip any any -> any any (msg:\"i\"; sid:3;)") << u"alertradio"_qs
        << u"ip"_qs;
}

void TestFormRule::loadSelectsActionAndProtocol()
{
    QFETCH(QByteArray, rule);
    QFETCH(QString, radio);
    QFETCH(QString, protocol);
    openwith(rule + '\n');
    m_tools.manageform->selectrule(0);
    // Opening the wizard disables the manage form until the wizard is closed.
    m_tools.manageform->idseditrulebuttonClick();
    Tformrule *wizard = m_tools.wizard;
    QVERIFY(wizard->isVisible());
    QVERIFY(!m_tools.manageform->isEnabled());
    QCOMPARE(wizard->windowTitle(), u"Quorvane - Rule wizard"_qs);
    QVERIFY(child<QRadioButton>(radio)->isChecked());
    QCOMPARE(child<QComboBox>(u"protocolcombo"_qs)->currentText(), protocol);
    wizard->updatebuttonClick();
    // Update writes the protocol back in the combo's lower-case form.
    QCOMPARE(m_tools.manager->rules()->entry(0).protocol, protocol);
    wizard->close();
    QVERIFY(m_tools.manageform->isEnabled());
}

void TestFormRule::variablesOnceAndClassNames()
{
    QFile classes(m_dir->filePath(u"classification.config"_qs));
    QVERIFY(classes.open(QIODevice::WriteOnly));
    classes.write("# c\nconfig classification: web-attack,Web,1\n"
                  "config classification: x,too short,1\nconfig classification: dos,DoS,2\n");
    classes.close();
    m_context.classification = u"$RULE_PATH/classification.config"_qs;
    openwith("alert tcp any any -> any 80 (msg:\"a\"; sid:1;)\n");
    // Loading twice checks that a second load does not add the variables again.
    m_tools.wizard->load();
    m_tools.wizard->load();
    // All four address and port combos list each variable once, with a $ prefix, in the order
    // first seen, although the context names HOME_NET twice.
    const QStringList expected{u"$HOME_NET"_qs, u"$RULE_PATH"_qs};
    for (const QString &name :
         {u"sourceipcombo"_qs, u"dstcombo"_qs, u"sourceportedit"_qs, u"dstportedit"_qs}) {
        QComboBox *box = child<QComboBox>(name);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        QCOMPARE(items, expected);
    }
    QComboBox *classbox = child<QComboBox>(u"classificationcombo"_qs);
    // The line named x gives no item, and the rest keep file order: web-attack, then dos.
    QCOMPARE(classbox->count(), 2);
    QCOMPARE(classbox->itemText(1), u"dos"_qs);

    // A variable that names no folder gives no file: the items stay.
    m_context.classification = u"$NOWHERE/classification.config"_qs;
    m_tools.wizard->clearbuttonClick();
    QCOMPARE(classbox->count(), 2);
}

void TestFormRule::updateKeepsDetectionOfEveryRule()
{
    // Every rule of a 64-rule sample is loaded and written back unchanged. Options are compared
    // through test::detectionsignature, so whatever that helper extracts must survive the round
    // trip.
    openwith(test::rulesetsample(64));
    RuleTableModel *rules = m_tools.manager->rules();
    for (int row = 0; row < rules->rowCount(); ++row) {
        const TRuleEntry before = rules->entry(row);
        m_tools.manageform->selectrule(row);
        m_tools.wizard->load();
        m_tools.wizard->updatebuttonClick();
        const TRuleEntry after = rules->entry(row);
        QCOMPARE(after.msg, before.msg);
        QCOMPARE(after.srcaddr, before.srcaddr);
        QCOMPARE(after.dstport, before.dstport);
        QCOMPARE(after.enabled, before.enabled);
        QCOMPARE(test::detectionsignature(after.options), test::detectionsignature(before.options));
    }
}

void TestFormRule::updateKeepsDisabledAndNeedsOneRow()
{
    // The first rule is disabled by its leading #. An update through the wizard must keep it
    // disabled while changing its message.
    openwith("#alert tcp any any -> any 80 (msg:\"a\"; sid:1;)\n"
             "alert tcp any any -> any 81 (msg:\"b\"; sid:2;)\n");
    m_tools.manageform->selectrule(0);
    m_tools.wizard->load();
    child<QLineEdit>(u"nameedit"_qs)->setText(u"changed"_qs);
    m_tools.wizard->updatebuttonClick();
    const TRuleEntry e = m_tools.manager->rules()->entry(0);
    QCOMPARE(e.msg, u"changed"_qs);
    QVERIFY(!e.enabled);
    QCOMPARE(MessageBox::shown().last().text, u"Selected rule was updated"_qs);
    MessageBox::clearShown();
    // With two rows selected, update does nothing and shows no message: it needs exactly one
    // selected row.
    m_tools.manageform->findChild<QTableView *>(u"idsrulelist"_qs)->selectAll();
    m_tools.wizard->updatebuttonClick();
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestFormRule::byteTestNeverCarriesOver()
{
    openwith("alert tcp any any -> any 80 (msg:\"a\"; byte_test:4,>,1000,20,relative; sid:1;)\n"
             "alert tcp any any -> any 81 (msg:\"b\"; sid:2;)\n");
    // Alternating rows shows that the byte_test box is set from each rule on load and never left
    // over from the rule before.
    for (int row : {0, 1, 0, 1}) {
        m_tools.manageform->selectrule(row);
        m_tools.wizard->load();
        QCOMPARE(child<QCheckBox>(u"Byte_Test"_qs)->isChecked(), row == 0);
    }
}

void TestFormRule::addEmptyFormAndReload()
{
    openwith("alert tcp any any -> any 80 (msg:\"a\"; content:\"x\"; sid:1;)\n");
    Tformrule *wizard = m_tools.wizard;
    wizard->clearbuttonClick();
    child<QRadioButton>(u"alertradio"_qs)->setChecked(true);
    // After clear only the alert radio is set, so the new rule is appended as row 1 with empty
    // options and protocol.
    wizard->addnewrulebuttonClick();
    RuleTableModel *rules = m_tools.manager->rules();
    QCOMPARE(rules->rowCount(), 2);
    QCOMPARE(rules->entry(1).options, QString());
    QCOMPARE(rules->entry(1).protocol, QString());
    QCOMPARE(MessageBox::shown().last().text, u"New rule was added to ruleset"_qs);

    m_tools.manageform->selectrule(0);
    wizard->load();
    child<QLineEdit>(u"nameedit"_qs)->setText(u"edited"_qs);
    child<QLineEdit>(u"sidedit"_qs)->setText(u"77"_qs);
    // Reload drops the unsaved edits and fills the controls from the selected rule again,
    // including its one content row.
    wizard->reloadrulebuttonClick();
    QCOMPARE(child<QLineEdit>(u"nameedit"_qs)->text(), u"a"_qs);
    QCOMPARE(child<QLineEdit>(u"sidedit"_qs)->text(), u"1"_qs);
    QCOMPARE(child<QTableWidget>(u"contentlist"_qs)->rowCount(), 1);
}

void TestFormRule::dependentControls()
{
    m_tools.wizard->clearbuttonClick();
    const auto enabled = [this](const QString &name) { return child<QWidget>(name)->isEnabled(); };
    // Each check box enables the controls that depend on it. ipopcheck enables loosebox, reactbox
    // enables reactmsgbox, tagbox enables the tag count and host choice, and the string format box
    // enables its data field.
    QVERIFY(!enabled(u"loosebox"_qs));
    child<QCheckBox>(u"ipopcheck"_qs)->setChecked(true);
    QVERIFY(enabled(u"loosebox"_qs));
    QVERIFY(!enabled(u"reactmsgbox"_qs));
    child<QCheckBox>(u"reactbox"_qs)->setChecked(true);
    QVERIFY(enabled(u"reactmsgbox"_qs));
    QVERIFY(!enabled(u"tagcountedit"_qs));
    child<QCheckBox>(u"tagbox"_qs)->setChecked(true);
    QVERIFY(enabled(u"tagcountedit"_qs) && enabled(u"taghostradio"_qs));
    QVERIFY(!enabled(u"byteteststringdata"_qs));
    child<QCheckBox>(u"byteteststringformat"_qs)->setChecked(true);
    QVERIFY(enabled(u"byteteststringdata"_qs));

    child<QCheckBox>(u"synbox"_qs)->setChecked(true);
    // Checking noflagsbox clears and disables synbox. Unchecking it enables synbox again but does
    // not restore the check.
    child<QCheckBox>(u"noflagsbox"_qs)->setChecked(true);
    QVERIFY(!child<QCheckBox>(u"synbox"_qs)->isChecked());
    QVERIFY(!enabled(u"synbox"_qs));
    child<QCheckBox>(u"noflagsbox"_qs)->setChecked(false);
    QVERIFY(!child<QCheckBox>(u"synbox"_qs)->isChecked());
    QVERIFY(enabled(u"synbox"_qs));
    // Only the checked boxes give options, with the values their controls hold by default. The tag
    // count was never filled, so its slot stays empty between the commas.
    QCOMPARE(buildoptions(m_tools.wizard->options()),
             u"ipopts: ssrr; react: block; tag: session, , packets;"_qs);
}

void TestFormRule::contentEditor()
{
    Tformrule *wizard = m_tools.wizard;
    wizard->clearbuttonClick();
    auto *table = child<QTableWidget>(u"contentlist"_qs);
    child<QPushButton>(u"contentaddbutton"_qs)->click();
    // Add with an empty content field adds no row.
    QCOMPARE(table->rowCount(), 0);
    child<QLineEdit>(u"contentedit"_qs)->setText(u"abc"_qs);
    child<QCheckBox>(u"contentnocasebox"_qs)->setChecked(true);
    child<QLineEdit>(u"contentmodifiersedit"_qs)->setText(u"http_uri; fast_pattern"_qs);
    child<QPushButton>(u"contentaddbutton"_qs)->click();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(child<QComboBox>(u"contenttype"_qs)->currentText(), u"Content"_qs);
    // After the add the type combo reads Content, and column 3 of the new row reads Yes.
    QCOMPARE(table->item(0, 3)->text(), u"Yes"_qs);

    table->selectRow(0);
    child<QPushButton>(u"contenteditbutton"_qs)->click();
    // While a row is being edited, the table and the clear button are disabled, so the row cannot
    // change under the edit.
    QVERIFY(!table->isEnabled());
    QVERIFY(!child<QPushButton>(u"clearbutton"_qs)->isEnabled());
    child<QLineEdit>(u"contentedit"_qs)->setText(u"/path"_qs);
    child<QComboBox>(u"contenttype"_qs)->setCurrentIndex(1);
    child<QCheckBox>(u"contentnotbox"_qs)->setChecked(true);
    // Add now replaces the edited row instead of adding one, and enables the table again.
    child<QPushButton>(u"contentaddbutton"_qs)->click();
    QVERIFY(table->isEnabled());
    QCOMPARE(table->rowCount(), 1);
    // Type index 1 gives uricontent and the not box adds the !, while nocase and the modifiers
    // text stay set from before.
    QCOMPARE(buildoptions(wizard->options()),
             u"uricontent: !\"/path\"; nocase; http_uri; fast_pattern;"_qs);
    table->selectRow(0);
    child<QPushButton>(u"contentdeletebutton"_qs)->click();
    QCOMPARE(table->rowCount(), 0);
}

void TestFormRule::referenceEditorAndBrowse()
{
    Tformrule *wizard = m_tools.wizard;
    wizard->clearbuttonClick();
    auto *list = child<QListWidget>(u"referencelist"_qs);
    child<QPushButton>(u"refaddbutton"_qs)->click();
    // An empty reference field adds nothing.
    QCOMPARE(list->count(), 0);
    child<QLineEdit>(u"referenceedit"_qs)->setText(u"bugtraq,1234"_qs);
    child<QPushButton>(u"refaddbutton"_qs)->click();
    child<QLineEdit>(u"referenceedit"_qs)->clear();
    child<QPushButton>(u"refeditbutton"_qs)->click();
    // Edit with no current row leaves the field empty.
    QCOMPARE(child<QLineEdit>(u"referenceedit"_qs)->text(), QString());
    list->setCurrentRow(0);
    child<QPushButton>(u"refeditbutton"_qs)->click();
    // With row 0 current, edit copies its text back into the field and leaves it in the list.
    QCOMPARE(child<QLineEdit>(u"referenceedit"_qs)->text(), u"bugtraq,1234"_qs);
    QCOMPARE(list->count(), 1);

    TReferenceHosts hosts;
    hosts.bugtraq = u"http://127.0.0.1:9/bid/%1"_qs;
    // The bugtraq host is a template where %1 takes the text after the comma, so "bugtraq,1234"
    // gives an address ending in /bid/1234.
    wizard->setreferencehosts([hosts] { return hosts; });
    child<QPushButton>(u"referencebrowserbutton"_qs)->click();
    QCOMPARE(child<QLineEdit>(u"webpanaddress"_qs)->text(), u"http://127.0.0.1:9/bid/1234"_qs);
    QCOMPARE(m_browser->visited, QList<QUrl>{QUrl(u"http://127.0.0.1:9/bid/1234"_qs)});
    // Browsing shows the address, asks the browser to open it once and switches to the explorer
    // page.
    QCOMPARE(child<QTabWidget>(u"rulepages"_qs)->currentWidget()->objectName(), u"explorerpage"_qs);
    child<QPushButton>(u"refremovebutton"_qs)->click();
    QCOMPARE(list->count(), 0);
}

// Runs with a full application, since the wizard and its controls are widgets.
QTEST_MAIN(TestFormRule)
#include "tst_formrule.moc"
