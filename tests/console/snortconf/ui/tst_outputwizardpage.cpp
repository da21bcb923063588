/*
 * Tests the output-plugin wizard page of the console by driving its named controls and checking
 * the output tree model together with the tree widget that mirrors it. init builds a new
 * ConsoleFixture, restarts it and installs the page on panel 23, and cleanup destroys the fixture,
 * so no window or session outlives a test. The helpers find controls by object name: menu triggers
 * an add-plugin action, fill sets fields from "name=value" text, select makes one tree item
 * current, and seed writes lines straight into the model. Opening an existing line for editing
 * locks TEditList::output and disables the tree until the line is stored or cancelled with the
 * same Edit button, whose caption then reads Cancel.
 */
#include "console/app/installoutputwizard.h"
#include "console/base/ui/messagebox.h"
#include "console/shell/settingsstore.h"
#include "console/shell/ui/mainwindow.h"
#include "console/snortconf/configreader.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/outputwizardpage.h"
#include "support/consolefixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <stdexcept>

using namespace qv;

// Page 23 driven through its controls, installed on a main window with a console session on a
// temporary settings tree and program folder.
class TestOutputWizardPage : public QObject
{
    Q_OBJECT

private slots:
    // If a check in init fails, the test that follows is skipped. The page must sit on panel 23,
    // the panel that later showpanel(23) calls and the layout check use.
    void init();
    void cleanup();

    void addMenuShowsOneForm_data();
    void addMenuShowsOneForm();
    void formsComposeTheirLines_data();
    void formsComposeTheirLines();
    void missingFieldsStoreNothing_data();
    void missingFieldsStoreNothing();
    void csvFieldButtonAppendsFields();
    void csvWithoutFileEndsTheEditButKeepsTheForm();
    void editSyslogLine();
    void editDatabaseLineThenCancel();
    void editedLevelIsSorted();
    void editWithoutFormReturnsAtOnce_data();
    void editWithoutFormReturnsAtOnce();
    void csvWithoutColonStaysOpenUntilCancel();
    void editNeedsExactlyOneSelectedItem();
    void ruletypesAreUnique();
    void ruletypeReopenedKeepsItsNameWithTheNewTypeLine();
    void ruletypeRenamedToAnotherNameIsRemoved();
    void pluginGoesUnderTheSelectedRuletype();
    void deleteNeverDeletesATypeLine();
    void reloadRefusedWhileTheTreeIsLocked();
    void treeFollowsTheSettingsLoad();
    void formsFitThePage_data();
    void formsFitThePage();

private:
    // Each accessor reads through the current fixture, so it is valid only between init and
    // cleanup.
    TSnortConfig *config() const { return m_console->session->snortConfig(); }
    TOutputTree &tree() const { return config()->outputtree; }
    // The tree widget is found by its object name, like every other control here.
    QTreeWidget *view() const { return m_console->control<QTreeWidget>("outputtree"); }
    void menu(const QString &entry) const
    {
        m_console->control<QAction>(qPrintable(entry))->trigger();
    }
    // click works the same for push, tool and radio buttons, since each is a QAbstractButton.
    void click(const char *name) const { m_console->control<QAbstractButton>(name)->click(); }
    // Sets controls from "name=value" entries: text for edits and lists, "1"/"0" for switches.
    void fill(const QStringList &fields) const;
    void select(TOutputPosition position) const;
    QStringList visibleForms() const;
    QStringList topTexts() const;
    // Puts lines into the model as a read configuration file leaves them, and shows them.
    void seed(const QList<std::pair<QString, TOutputKind>> &lines);

    // Rebuilt by every init, so each test starts with a fresh window and session.
    std::unique_ptr<ConsoleFixture> m_console;
    // Set by init; the page's parent is a panel of the fixture's window.
    OutputWizardPage *m_page = nullptr;
};

namespace {

// The six plugin forms, one group box per kind; visibleForms reports the shown ones in this order.
const QStringList FormNames{
    QStringLiteral("fileoutputgroup"),     QStringLiteral("syslogoutputgroup"),
    QStringLiteral("databaseoutputgroup"), QStringLiteral("xmloutputgroup"),
    QStringLiteral("snmpoutputgroup"),     QStringLiteral("csvoutputgroup")};

// Builds expected lists and field lists from UTF-8 literals.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

// Renders the icon at 16x16 in ARGB32 and takes the raw pixel bytes, so two items give equal
// results only when their pictures match pixel for pixel; used to count distinct icons.
QByteArray picture(const QTreeWidgetItem *item)
{
    const QImage image =
        item->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
}

// Tree items keep their TOutputKind as an int in the user role of column 0.
int kindof(const QTreeWidgetItem *item)
{
    return item->data(0, Qt::UserRole).toInt();
}

} // namespace

void TestOutputWizardPage::init()
{
    m_console = std::make_unique<ConsoleFixture>();
    QVERIFY(m_console->dir.isValid());
    m_console->restart();
    m_page = installOutputWizard(m_console->window.get(), m_console->session.get());
    QVERIFY(m_page);
    QCOMPARE(m_page->parentWidget(), m_console->window->pagePanel(23));
}

void TestOutputWizardPage::cleanup()
{
    m_console.reset();
}

// Each entry is split at its first '=': the object name is on the left and the value is everything
// after it. A name that matches no object, or a control that is neither edit, combo nor button,
// throws and aborts the test.
void TestOutputWizardPage::fill(const QStringList &fields) const
{
    for (const QString &field : fields) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        const QString name = field.left(equals);
        const QString value = field.mid(equals + 1);
        QObject *object = m_console->window->findChild<QObject *>(name);
        if (!object)
            throw std::runtime_error(qPrintable(name));
        if (auto *edit = qobject_cast<QLineEdit *>(object)) {
            edit->setText(value);
        } else if (auto *combo = qobject_cast<QComboBox *>(object)) {
            // Editable combos take free text; the others select the matching entry, and findText
            // gives -1 for an unknown text, which leaves no entry selected.
            if (combo->isEditable())
                combo->setEditText(value);
            else
                combo->setCurrentIndex(combo->findText(value));
        } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
            // "1" checks the switch and any other value unchecks it.
            button->setChecked(value == QStringLiteral("1"));
        } else {
            throw std::runtime_error(qPrintable(name));
        }
    }
}

// A child of -1 stands for the top-level item itself. The selection is cleared first so that only
// the new current item is selected. A failed QVERIFY here returns from this helper only, but the
// test is still recorded as failed.
void TestOutputWizardPage::select(TOutputPosition position) const
{
    QTreeWidgetItem *item = view()->topLevelItem(position.top);
    if (item && !position.istoplevel())
        item = item->child(position.child);
    QVERIFY(item);
    view()->clearSelection();
    view()->setCurrentItem(item);
    QVERIFY(item->isSelected());
}

// isHidden is used instead of isVisible so the check works while the main window itself is never
// shown.
QStringList TestOutputWizardPage::visibleForms() const
{
    QStringList visible;
    for (const QString &name : FormNames) {
        if (!m_console->control<QGroupBox>(qPrintable(name))->isHidden())
            visible.append(name);
    }
    return visible;
}

// Reads the model's top-level texts, not the widget's.
QStringList TestOutputWizardPage::topTexts() const
{
    QStringList texts;
    for (const TOutputItem &item : tree().items())
        texts.append(item.text);
    return texts;
}

// Lines go into the model past the page, so refreshtree is needed to show them. The changed flag
// is then cleared so later checks see only what the page itself did. Lines are appended after any
// existing top-level items.
void TestOutputWizardPage::seed(const QList<std::pair<QString, TOutputKind>> &lines)
{
    for (const auto &[text, kind] : lines)
        tree().appendtoplevel(text, kind);
    m_page->refreshtree();
    config()->setwizardchanged(false);
}

// Each row is the action name, its caption, the group box it opens and that box's title.
void TestOutputWizardPage::addMenuShowsOneForm_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");

    QTest::newRow("file") << "filepluginmenu"
                          << "File alert/log plugin"
                          << "fileoutputgroup"
                          << "File output plugins";
    QTest::newRow("database") << "databasepluginmenu"
                              << "Database alert/log plugin"
                              << "databaseoutputgroup"
                              << "Database output";
    QTest::newRow("syslog") << "syslogpluginmenu"
                            << "Syslog alert plugin"
                            << "syslogoutputgroup"
                            << "Syslog";
    QTest::newRow("xml") << "xmlpluginmenu"
                         << "XML alert/log plugin"
                         << "xmloutputgroup"
                         << "XML";
    QTest::newRow("snmp") << "snmppluginmenu"
                          << "SNMP alert plugin"
                          << "snmpoutputgroup"
                          << "SNMP";
    QTest::newRow("csv") << "csvpluginmenu"
                         << "CSV alert plugin"
                         << "csvoutputgroup"
                         << "CSV output";
}

void TestOutputWizardPage::addMenuShowsOneForm()
{
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QString, form);
    QFETCH(QString, title);
    QVERIFY(visibleForms().isEmpty());
    // Before any form is chosen, Apply is disabled.
    QVERIFY(!m_console->control<QToolButton>("applybutton")->isEnabled());
    QCOMPARE(m_console->control<QAction>(qPrintable(entry))->text(), caption);
    // Another form open before is hidden by the choice.
    menu(entry == QStringLiteral("csvpluginmenu") ? QStringLiteral("filepluginmenu")
                                                  : QStringLiteral("csvpluginmenu"));
    menu(entry);
    QCOMPARE(visibleForms(), QStringList{form});
    QCOMPARE(m_console->control<QGroupBox>(qPrintable(form))->title(), title);
    // Choosing a form counts as a change of the wizard and enables Apply, though nothing is added
    // to the tree yet.
    QVERIFY(config()->wizardchanged());
    QVERIFY(m_console->control<QToolButton>("applybutton")->isEnabled());
    QVERIFY(tree().isempty());
}

// The kind column is the int value of TOutputKind the line must get, which is also the number
// stored in the tree item: 1 for file, up to 6 for csv.
void TestOutputWizardPage::formsComposeTheirLines_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");

    // With no radio chosen the file form writes alert_full, and the name edit gives the file after
    // the colon.
    QTest::newRow("file, full by default")
        << "filepluginmenu" << texts({"outfilenameedit=alert.ids"}) << "addfilelog"
        << "output alert_full: alert.ids" << 1;
    QTest::newRow("file, fast") << "filepluginmenu"
                                << texts({"filefastradio=1", "outfilenameedit=alert.ids"})
                                << "addfilelog"
                                << "output alert_fast: alert.ids" << 1;
    QTest::newRow("file, tcpdump")
        << "filepluginmenu" << texts({"filetcpdumpradio=1", "outfilenameedit=tcpdump.log"})
        << "addfilelog"
        << "output log_tcpdump: tcpdump.log" << 1;
    QTest::newRow("file, unified log")
        << "filepluginmenu" << texts({"fileunifiedlog=1", "outfilenameedit=snort.log"})
        << "addfilelog"
        << "output log_unified: snort.log" << 1;
    QTest::newRow("syslog") << "syslogpluginmenu"
                            << texts({"syslogfacitilycombo=LOG_AUTHPRIV",
                                      "syslogprioritycombo=LOG_ALERT", "syslogpidcheck=1",
                                      "sysloghost=10.0.0.2", "syslogport=514"})
                            << "addsyslog"
                            << "output alert_syslog: host=10.0.0.2:514, LOG_AUTHPRIV LOG_ALERT "
                               "LOG_PID"
                            << 2;
    // The expected line lists log and the type, then host, dbname, user, encoding and detail, in
    // an order that differs from the order the fields were filled.
    QTest::newRow("database")
        << "databasepluginmenu"
        << texts({"dblogradio=1", "dbtypecombo=mysql", "dbuseredit=snort", "dbnamedbedit=snort",
                  "dbhostedit=localhost", "dbencodecombo=base64", "dbdetailcombo=Fast"})
        << "adddatabase"
        << "output database: log, mysql, host=localhost dbname=snort user=snort encoding=base64 "
           "detail=Fast"
        << 3;
    // The sanatize edit holds networks separated by spaces; each network becomes its own
    // "sanatize=" entry, with two spaces between entries in the expected line. The choices left
    // alone give alert, encoding=hex and detail=full.
    QTest::newRow("xml, file with sanatize")
        << "xmlpluginmenu"
        << texts({"xmlfileedit=alerts.xml", "xmlsanatizeedit=10.1.0.0/16 10.2.0.0/16"})
        << "addxmlbutton"
        << "output xml: alert, file=alerts.xml sanatize=10.1.0.0/16  sanatize=10.2.0.0/16 "
           "encoding=hex detail=full"
        << 4;
    QTest::newRow("xml, tcp")
        << "xmlpluginmenu"
        << texts({"xmllogradio=1", "xmltcpradio=1", "xmlhostedit=collector", "xmlportedit=9000",
                  "xmlbaseradio=1", "xmldetailcombo=fast"})
        << "addxmlbutton"
        << "output xml: log, protocol=tcp host=collector port=9000 encoding=base64 detail=fast"
        << 4;
    // With no security level chosen the line carries trap and "-l noAuthNoPriv", and the port edit
    // adds "-p 162".
    QTest::newRow("snmp") << "snmppluginmenu"
                          << texts({"snmpsensoridedit=1", "snmpversionedit=2c", "snmpportedit=162",
                                    "snmpaddressedit=10.0.0.9", "snmpcommunityedit=public"})
                          << "addnetbutton"
                          << "output trap_snmp: alert, 1, trap, -v 2c -p 162 -l noAuthNoPriv "
                             "10.0.0.9 public"
                          << 5;
    // The inform radio replaces trap with inform, version 3 adds "-u" with the security name, and
    // auth with SHA and a password gives "-l authNoPriv -a SHA -A pw".
    QTest::newRow("snmp, inform with auth")
        << "snmppluginmenu"
        << texts({"snmpsensoridedit=2", "snmpinformradio=1", "snmpversionedit=3",
                  "snmpsecurityedit=ids", "snmpauth=1", "snmpauthcombo=SHA", "snmpauthpassedit=pw",
                  "snmpaddressedit=mgr", "snmpcommunityedit=c"})
        << "addnetbutton"
        << "output trap_snmp: alert, 2, inform, -v 3 -u ids -l authNoPriv -a SHA -A pw mgr c" << 5;
    // The csv line is the file name followed by the option text.
    QTest::newRow("csv") << "csvpluginmenu"
                         << texts({"idsnetcsvedit=alert.csv", "idscsvoptionstext=timestamp,msg"})
                         << "addcsvbutton"
                         << "output csv: alert.csv timestamp,msg" << 6;
}

void TestOutputWizardPage::formsComposeTheirLines()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, fields);
    QFETCH(QString, add);
    QFETCH(QString, line);
    QFETCH(int, kind);
    menu(entry);
    // Opening the form already sets the changed flag, so the flag is cleared here to show that the
    // Add itself sets it.
    config()->setwizardchanged(false);
    fill(fields);
    click(qPrintable(add));

    // Valid input shows no box and puts exactly one line into the model and the widget with the
    // same text, kind and a non-null icon, then hides the form.
    QVERIFY(MessageBox::shown().isEmpty());
    QCOMPARE(topTexts(), QStringList{line});
    QCOMPARE(int(tree().items().first().kind), kind);
    QCOMPARE(view()->topLevelItemCount(), 1);
    QCOMPARE(view()->topLevelItem(0)->text(0), line);
    QCOMPARE(kindof(view()->topLevelItem(0)), kind);
    QVERIFY(!view()->topLevelItem(0)->icon(0).isNull());
    QVERIFY(visibleForms().isEmpty());
    QVERIFY(config()->wizardchanged());

    // The fields keep their content for the next use: the same line is added again.
    menu(entry);
    click(qPrintable(add));
    QCOMPARE(topTexts(), (QStringList{line, line}));
}

// The messages column lists the texts of the expected information boxes in order; an empty list
// means the Add is refused without any box.
void TestOutputWizardPage::missingFieldsStoreNothing_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("file without name")
        << "filepluginmenu" << QStringList{} << "addfilelog" << QStringList{};
    QTest::newRow("syslog without priority")
        << "syslogpluginmenu" << texts({"syslogfacitilycombo=LOG_AUTH"}) << "addsyslog"
        << QStringList{};
    QTest::newRow("database without user")
        << "databasepluginmenu" << texts({"dbtypecombo=Mysql", "dbnamedbedit=snort"})
        << "adddatabase" << QStringList{};
    // With nothing chosen the xml form is in file mode, so it asks only for the file.
    QTest::newRow("xml file") << "xmlpluginmenu" << QStringList{} << "addxmlbutton"
                              << texts({"Specifiy a file you're using file logging"});
    QTest::newRow("xml tcp without port")
        << "xmlpluginmenu" << texts({"xmltcpradio=1", "xmlhostedit=collector"}) << "addxmlbutton"
        << texts({"Specifiy a port if you're using TCP"});
    // A missing host and a missing port are both reported, one box each, in that order.
    QTest::newRow("xml tcp") << "xmlpluginmenu" << texts({"xmltcpradio=1"}) << "addxmlbutton"
                             << texts({"Specifiy a host if you're using TCP",
                                       "Specifiy a port if you're using TCP"});
    QTest::newRow("xml http") << "xmlpluginmenu" << texts({"xmlhttpradio=1"}) << "addxmlbutton"
                              << texts({"Specifiy a script/file if you're using HTTP",
                                        "Specifiy a host if you're using HTTP"});
    QTest::newRow("xml https")
        << "xmlpluginmenu" << texts({"xmlhttpsradio=1"}) << "addxmlbutton"
        << texts({"Specifiy a script/file if you're using HTTPS",
                  "Specifiy a host if you're using HTTPS",
                  "Specifiy a client certificate file if you're using HTTPS",
                  "Specifiy a client public key file if you're using HTTPS",
                  "Specifiy a server certificate file if you're using HTTPS",
                  "Specifiy a file with valid servers addresses if you're using HTTPS"});
    // The priv switch with nothing else filled in reports each missing field and then the rejected
    // mode, five boxes in all.
    QTest::newRow("snmp") << "snmppluginmenu" << texts({"snmppriv=1"}) << "addnetbutton"
                          << texts({"Specify a Sensor ID please", "Specify a version number please",
                                    "Specify the address please", "Specify a community please",
                                    "Possible authentication modes are: Auth, AuthPriv or "
                                    "nothing selected"});
    QTest::newRow("snmp without community")
        << "snmppluginmenu"
        << texts({"snmpsensoridedit=1", "snmpversionedit=1", "snmpaddressedit=a"}) << "addnetbutton"
        << texts({"Specify a community please"});
    QTest::newRow("csv without file")
        << "csvpluginmenu" << texts({"idscsvoptionstext=msg"}) << "addcsvbutton" << QStringList{};
}

void TestOutputWizardPage::missingFieldsStoreNothing()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, fields);
    QFETCH(QString, add);
    QFETCH(QStringList, messages);
    menu(entry);
    // The forms shown before the Add are recorded, to show that a refused Add keeps the form open.
    const QStringList open = visibleForms();
    fill(fields);
    click(qPrintable(add));

    QStringList shown;
    for (const MessageBox::Shown &box : MessageBox::shown()) {
        // Each box must be informational; any other kind fails the row.
        QCOMPARE(box.kind, MessageBox::Kind::Information);
        shown.append(box.text);
    }
    QCOMPARE(shown, messages);
    QVERIFY(tree().isempty());
    QCOMPARE(view()->topLevelItemCount(), 0);
    QCOMPARE(visibleForms(), open);
}

void TestOutputWizardPage::csvFieldButtonAppendsFields()
{
    menu(QStringLiteral("csvpluginmenu"));
    // The field list holds 24 names with none chosen. Each press of idscsvaddoption appends the
    // chosen name to the options edit, with a comma between names, so three presses give
    // "timestamp,msg,src".
    auto *fields = m_console->control<QComboBox>("idscvslist");
    QCOMPARE(fields->count(), 24);
    QCOMPARE(fields->currentIndex(), -1);
    for (const char *field : {"timestamp", "msg", "src"}) {
        fields->setCurrentIndex(fields->findText(QLatin1String(field)));
        click("idscsvaddoption");
    }
    QCOMPARE(m_console->control<QLineEdit>("idscsvoptionstext")->text(),
             QStringLiteral("timestamp,msg,src"));
}

// Clearing the file of an open csv line and pressing Add ends the edit and releases the lock. The
// csv form stays shown and the stored line keeps its old text.
void TestOutputWizardPage::csvWithoutFileEndsTheEditButKeepsTheForm()
{
    seed({{QStringLiteral("output csv: old.csv msg"), TOutputKind::csv}});
    // Row 0 at the top level, the only seeded line.
    select({0, -1});
    click("preeditbutton");
    QVERIFY(m_page->editing());
    m_console->control<QLineEdit>("idsnetcsvedit")->clear();
    click("addcsvbutton");

    QVERIFY(!m_page->editing());
    QVERIFY(!config()->islocked(TEditList::output));
    QCOMPARE(m_console->control<QPushButton>("preeditbutton")->text(), QStringLiteral("Edit"));
    QCOMPARE(visibleForms(), QStringList{QStringLiteral("csvoutputgroup")});
    QCOMPARE(topTexts(), QStringList{QStringLiteral("output csv: old.csv msg")});
}

void TestOutputWizardPage::editSyslogLine()
{
    const QString line =
        QStringLiteral("output alert_syslog: host=10.0.0.2:514, LOG_AUTHPRIV LOG_ALERT LOG_PID");
    seed({{QStringLiteral("output alert_fast: alert.ids"), TOutputKind::file},
          {line, TOutputKind::syslog}});
    // Leftovers of an earlier use of the form do not leak into the opened line.
    menu(QStringLiteral("syslogpluginmenu"));
    fill({QStringLiteral("syslogconscheck=1"), QStringLiteral("syslogdelaycheck=1")});
    // The flag is cleared so the check after Edit shows that opening an edit sets it.
    config()->setwizardchanged(false);

    select({1, -1});
    click("preeditbutton");
    // An open edit locks the output list and disables the tree and the add and delete buttons
    // until it ends.
    QVERIFY(config()->wizardchanged());
    QVERIFY(config()->islocked(TEditList::output));
    QVERIFY(!view()->isEnabled());
    QVERIFY(!m_console->control<QPushButton>("preaddplugin")->isEnabled());
    QVERIFY(!m_console->control<QPushButton>("predeletebutton")->isEnabled());
    QCOMPARE(m_console->control<QPushButton>("preeditbutton")->text(), QStringLiteral("Cancel"));
    QCOMPARE(visibleForms(), QStringList{QStringLiteral("syslogoutputgroup")});
    QCOMPARE(m_console->control<QLineEdit>("sysloghost")->text(), QStringLiteral("10.0.0.2"));
    QCOMPARE(m_console->control<QLineEdit>("syslogport")->text(), QStringLiteral("514"));
    QCOMPARE(m_console->control<QComboBox>("syslogfacitilycombo")->currentText(),
             QStringLiteral("LOG_AUTHPRIV"));
    QCOMPARE(m_console->control<QComboBox>("syslogprioritycombo")->currentText(),
             QStringLiteral("LOG_ALERT"));
    QVERIFY(m_console->control<QAbstractButton>("syslogpidcheck")->isChecked());
    QVERIFY(!m_console->control<QAbstractButton>("syslogconscheck")->isChecked());
    QVERIFY(!m_console->control<QAbstractButton>("syslogdelaycheck")->isChecked());
    QVERIFY(!m_console->control<QAbstractButton>("syslogerrorcheck")->isChecked());

    // Storing rewrites the line in place at row 1 with the new port and keeps its syslog kind; the
    // edit then ends and every control is enabled again.
    m_console->control<QLineEdit>("syslogport")->setText(QStringLiteral("1514"));
    click("addsyslog");
    QCOMPARE(topTexts(), (QStringList{QStringLiteral("output alert_fast: alert.ids"),
                                      QStringLiteral("output alert_syslog: host=10.0.0.2:1514, "
                                                     "LOG_AUTHPRIV LOG_ALERT LOG_PID")}));
    QCOMPARE(tree().items().at(1).kind, TOutputKind::syslog);
    QVERIFY(!m_page->editing());
    QVERIFY(!config()->islocked(TEditList::output));
    QVERIFY(view()->isEnabled());
    QVERIFY(m_console->control<QPushButton>("preaddplugin")->isEnabled());
    QVERIFY(m_console->control<QPushButton>("predeletebutton")->isEnabled());
    QCOMPARE(m_console->control<QPushButton>("preeditbutton")->text(), QStringLiteral("Edit"));
    QVERIFY(visibleForms().isEmpty());
    QCOMPARE(view()->topLevelItem(1)->text(0), tree().items().at(1).text);
}

void TestOutputWizardPage::editDatabaseLineThenCancel()
{
    const QString line =
        QStringLiteral("output database: log, mysql, user=snort dbname=snort host=localhost");
    seed({{line, TOutputKind::database}});
    menu(QStringLiteral("databasepluginmenu"));
    fill({QStringLiteral("dbportedit=3306"), QStringLiteral("dbpassedit=secret"),
          QStringLiteral("dbsensoredit=s1"), QStringLiteral("dbencodecombo=hex"),
          QStringLiteral("dbdetailcombo=Full")});
    // The ruletype name edit is given text as well, to show that cancelling clears it.
    m_console->control<QLineEdit>("outputcreatetypeedit")->setText(QStringLiteral("leftover"));

    select({0, -1});
    click("preeditbutton");
    QCOMPARE(visibleForms(), QStringList{QStringLiteral("databaseoutputgroup")});
    QVERIFY(m_console->control<QRadioButton>("dblogradio")->isChecked());
    QCOMPARE(m_console->control<QComboBox>("dbtypecombo")->currentText(), QStringLiteral("mysql"));
    QCOMPARE(m_console->control<QLineEdit>("dbuseredit")->text(), QStringLiteral("snort"));
    QCOMPARE(m_console->control<QLineEdit>("dbnamedbedit")->text(), QStringLiteral("snort"));
    QCOMPARE(m_console->control<QLineEdit>("dbhostedit")->text(), QStringLiteral("localhost"));
    // Fields the line does not mention are emptied on open rather than keeping what fill put
    // there.
    for (const char *cleared : {"dbportedit", "dbpassedit", "dbsensoredit"})
        QCOMPARE(m_console->control<QLineEdit>(cleared)->text(), QString());
    QCOMPARE(m_console->control<QComboBox>("dbencodecombo")->currentText(), QString());
    QCOMPARE(m_console->control<QComboBox>("dbdetailcombo")->currentText(), QString());

    m_console->control<QLineEdit>("dbhostedit")->setText(QStringLiteral("elsewhere"));
    // The edit button now reads Cancel, so this press drops the changed host and keeps the line as
    // seeded.
    click("preeditbutton");
    QCOMPARE(topTexts(), QStringList{line});
    QVERIFY(visibleForms().isEmpty());
    QVERIFY(!config()->islocked(TEditList::output));
    QCOMPARE(m_console->control<QPushButton>("preeditbutton")->text(), QStringLiteral("Edit"));
    QCOMPARE(m_console->control<QLineEdit>("outputcreatetypeedit")->text(), QString());
    QVERIFY(m_console->control<QPushButton>("preaddplugin")->isEnabled());
}

void TestOutputWizardPage::editedLevelIsSorted()
{
    seed({{QStringLiteral("output log_tcpdump: x"), TOutputKind::file},
          {QStringLiteral("output alert_fast: y"), TOutputKind::file}});
    select({0, -1});
    click("preeditbutton");
    // The plugin name in the line picks the radio, log_tcpdump here, and the text after the colon
    // fills the file name.
    QVERIFY(m_console->control<QRadioButton>("filetcpdumpradio")->isChecked());
    QCOMPARE(m_console->control<QLineEdit>("outfilenameedit")->text(), QStringLiteral("x"));
    // After a stored edit the level is sorted by text, so "output alert_fast: y" moves ahead of
    // "output log_tcpdump: x".
    click("addfilelog");
    QCOMPARE(topTexts(), (QStringList{QStringLiteral("output alert_fast: y"),
                                      QStringLiteral("output log_tcpdump: x")}));
    // The edited item stays selected at its new place.
    QCOMPARE(view()->selectedItems().size(), 1);
    QCOMPARE(view()->selectedItems().first()->text(0), QStringLiteral("output log_tcpdump: x"));
}

void TestOutputWizardPage::editWithoutFormReturnsAtOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    // Each row is a line that the page opens no form for: an snmp line, a line of kind 0, and a
    // database line with fewer than two commas.
    QTest::newRow("snmp") << "output trap_snmp: alert, 1, trap, -v 2c -l noAuthNoPriv a c" << 5;
    QTest::newRow("no kind") << "output alert_prelude: profile=snort" << 0;
    QTest::newRow("database without two commas") << "output database: log, mysql" << 3;
}

void TestOutputWizardPage::editWithoutFormReturnsAtOnce()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    seed({{text, TOutputKind(kind)}});
    select({0, -1});
    // The edit button still marks a change but starts no edit and takes no lock.
    click("preeditbutton");
    QVERIFY(config()->wizardchanged());
    QVERIFY(!m_page->editing());
    QVERIFY(!config()->islocked(TEditList::output));
    QCOMPARE(m_console->control<QPushButton>("preeditbutton")->text(), QStringLiteral("Edit"));
    QVERIFY(visibleForms().isEmpty());
    QCOMPARE(topTexts(), QStringList{text});
}

void TestOutputWizardPage::csvWithoutColonStaysOpenUntilCancel()
{
    seed({{QStringLiteral("output csv alert.csv"), TOutputKind::csv}});
    select({0, -1});
    // A csv line without a colon starts an edit and takes the lock but shows no form; only
    // pressing the button again as Cancel ends it.
    click("preeditbutton");
    QVERIFY(m_page->editing());
    QVERIFY(config()->islocked(TEditList::output));
    QVERIFY(visibleForms().isEmpty());
    click("preeditbutton");
    QVERIFY(!m_page->editing());
    QVERIFY(!config()->islocked(TEditList::output));
}

void TestOutputWizardPage::editNeedsExactlyOneSelectedItem()
{
    seed({{QStringLiteral("output alert_fast: a"), TOutputKind::file},
          {QStringLiteral("output alert_fast: b"), TOutputKind::file}});
    // With nothing selected, and then with both items selected, the edit button does nothing and
    // the changed flag stays false.
    click("preeditbutton");
    QVERIFY(!m_page->editing());
    view()->selectAll();
    click("preeditbutton");
    QVERIFY(!m_page->editing());
    QVERIFY(!config()->wizardchanged());

    // A double click opens the item too.
    m_console->window->show();
    m_console->window->showpanel(23);
    QVERIFY(QTest::qWaitForWindowExposed(m_console->window.get()));
    const QRect cell = view()->visualItemRect(view()->topLevelItem(1));
    QVERIFY(cell.isValid());
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(m_page->editing());
    QCOMPARE(m_console->control<QLineEdit>("outfilenameedit")->text(), QStringLiteral("b"));
}

void TestOutputWizardPage::ruletypesAreUnique()
{
    auto *name = m_console->control<QLineEdit>("outputcreatetypeedit");
    // The name edit accepts at most 12 characters.
    QCOMPARE(name->maxLength(), 12);
    // An empty name creates nothing and counts as no change.
    click("createtypebutton");
    QVERIFY(tree().isempty());
    QVERIFY(!config()->wizardchanged());

    name->setText(QStringLiteral("redalert"));
    click("createtypebutton");
    // A second press with the same name adds nothing.
    click("createtypebutton");
    QCOMPARE(topTexts(), QStringList{QStringLiteral("redalert")});
    QVERIFY(config()->wizardchanged());

    // Names are compared with case, so "RedAlert" becomes a second ruletype, and the log radio
    // makes its type line read "type log".
    name->setText(QStringLiteral("RedAlert"));
    m_console->control<QRadioButton>("ruletypelogradio")->setChecked(true);
    click("createtypebutton");
    QCOMPARE(topTexts(), (QStringList{QStringLiteral("redalert"), QStringLiteral("RedAlert")}));
    QVERIFY(MessageBox::shown().isEmpty());

    const QList<TOutputItem> &items = tree().items();
    QCOMPARE(items.at(0).kind, TOutputKind::ruletype);
    QCOMPARE(items.at(0).children.size(), 1);
    QCOMPARE(items.at(0).children.first().text, QStringLiteral("type alert"));
    QCOMPARE(items.at(1).children.first().text, QStringLiteral("type log"));
    QCOMPARE(items.at(1).children.first().kind, TOutputKind::typeline);
    QTreeWidgetItem *shown = view()->topLevelItem(1);
    // In the widget a ruletype carries kind 7 and its type line kind 8, and the ruletype is shown
    // expanded.
    QCOMPARE(kindof(shown), 7);
    QCOMPARE(shown->childCount(), 1);
    QCOMPARE(shown->child(0)->text(0), QStringLiteral("type log"));
    QCOMPARE(kindof(shown->child(0)), 8);
    QVERIFY(shown->isExpanded());
}

void TestOutputWizardPage::ruletypeReopenedKeepsItsNameWithTheNewTypeLine()
{
    m_console->control<QLineEdit>("outputcreatetypeedit")->setText(QStringLiteral("redalert"));
    click("createtypebutton");
    m_console->control<QLineEdit>("outputcreatetypeedit")->clear();
    // The file form is open with a file name when the ruletype is opened, so the check below shows
    // that opening the ruletype closes it.
    menu(QStringLiteral("filepluginmenu"));
    m_console->control<QLineEdit>("outfilenameedit")->setText(QStringLiteral("alert.ids"));

    select({0, -1});
    click("preeditbutton");
    QVERIFY(m_page->editing());
    // The file form open before closes: its "Add" cannot reach the open ruletype.
    QVERIFY(visibleForms().isEmpty());
    // Opening a ruletype puts its name back into the name edit.
    QCOMPARE(m_console->control<QLineEdit>("outputcreatetypeedit")->text(),
             QStringLiteral("redalert"));
    m_console->control<QRadioButton>("ruletypelogradio")->setChecked(true);
    // Create type while the ruletype is open stores it in place: the same name, its one type line
    // replaced by "type log", the edit ended and the lock released.
    click("createtypebutton");

    QVERIFY(!m_page->editing());
    QVERIFY(!config()->islocked(TEditList::output));
    QCOMPARE(m_console->control<QPushButton>("preeditbutton")->text(), QStringLiteral("Edit"));
    QCOMPARE(topTexts(), QStringList{QStringLiteral("redalert")});
    QCOMPARE(tree().items().first().children.size(), 1);
    QCOMPARE(tree().items().first().children.first().text, QStringLiteral("type log"));
}

void TestOutputWizardPage::ruletypeRenamedToAnotherNameIsRemoved()
{
    auto *name = m_console->control<QLineEdit>("outputcreatetypeedit");
    for (const char *type : {"red", "blue"}) {
        name->setText(QLatin1String(type));
        click("createtypebutton");
    }
    // Opening "blue" and creating it as "red", a name already present, removes "blue" instead of
    // adding a second "red", without any message.
    select({1, -1});
    click("preeditbutton");
    name->setText(QStringLiteral("red"));
    click("createtypebutton");
    QCOMPARE(topTexts(), QStringList{QStringLiteral("red")});
    QVERIFY(!m_page->editing());
    QVERIFY(MessageBox::shown().isEmpty());

    // "Create type" while a plugin is open changes nothing and the item stays open.
    seed({{QStringLiteral("output alert_fast: a"), TOutputKind::file}});
    // seed appends after the existing ruletype, so row 1 is the file line.
    select({1, -1});
    click("preeditbutton");
    name->setText(QStringLiteral("green"));
    click("createtypebutton");
    QVERIFY(m_page->editing());
    QCOMPARE(topTexts(),
             (QStringList{QStringLiteral("red"), QStringLiteral("output alert_fast: a")}));
}

void TestOutputWizardPage::pluginGoesUnderTheSelectedRuletype()
{
    m_console->control<QLineEdit>("outputcreatetypeedit")->setText(QStringLiteral("redalert"));
    click("createtypebutton");
    seed({{QStringLiteral("output alert_full: full.ids"), TOutputKind::file}});

    // With the ruletype selected, the new plugin is appended to its children after the "type
    // alert" line.
    select({0, -1});
    menu(QStringLiteral("filepluginmenu"));
    fill({QStringLiteral("filefastradio=1"), QStringLiteral("outfilenameedit=alert.ids")});
    click("addfilelog");
    const TOutputItem &ruletype = tree().items().first();
    QCOMPARE(ruletype.children.size(), 2);
    QCOMPARE(ruletype.children.at(0).text, QStringLiteral("type alert"));
    QCOMPARE(ruletype.children.at(1).text, QStringLiteral("output alert_fast: alert.ids"));
    QCOMPARE(view()->topLevelItem(0)->child(1)->text(0),
             QStringLiteral("output alert_fast: alert.ids"));
    // The ruletype stays selected for the next plugin.
    QVERIFY(view()->topLevelItem(0)->isSelected());

    // With a plugin (or a type line) selected the new line goes to the top level.
    for (const TOutputPosition position : {TOutputPosition{1, -1}, TOutputPosition{0, 0}}) {
        select(position);
        menu(QStringLiteral("filepluginmenu"));
        click("addfilelog");
    }
    QCOMPARE(tree().items().size(), 4);
    QCOMPARE(tree().items().at(3).text, QStringLiteral("output alert_fast: alert.ids"));
    QCOMPARE(tree().items().first().children.size(), 2);
}

void TestOutputWizardPage::deleteNeverDeletesATypeLine()
{
    m_console->control<QLineEdit>("outputcreatetypeedit")->setText(QStringLiteral("redalert"));
    click("createtypebutton");
    select({0, -1});
    menu(QStringLiteral("syslogpluginmenu"));
    fill({QStringLiteral("syslogfacitilycombo=LOG_AUTH"),
          QStringLiteral("syslogprioritycombo=LOG_ALERT")});
    click("addsyslog");
    seed({{QStringLiteral("output alert_fast: alert.ids"), TOutputKind::file}});

    // With nothing selected, delete removes nothing and marks no change.
    view()->clearSelection();
    click("predeletebutton");
    QCOMPARE(tree().items().size(), 2);
    QVERIFY(!config()->wizardchanged());

    // The type line at (0, 0) is kept, though the press still marks the wizard changed.
    select({0, 0});
    click("predeletebutton");
    QCOMPARE(tree().items().first().children.size(), 2);
    QCOMPARE(view()->topLevelItem(0)->childCount(), 2);
    QVERIFY(config()->wizardchanged());

    // The syslog line under the ruletype is removed like any plugin.
    select({0, 1});
    click("predeletebutton");
    QCOMPARE(tree().items().first().children.size(), 1);
    QCOMPARE(tree().items().first().children.first().text, QStringLiteral("type alert"));

    // Deleting the ruletype itself removes it together with its type line, leaving only the seeded
    // top-level line.
    select({0, -1});
    click("predeletebutton");
    QCOMPARE(topTexts(), QStringList{QStringLiteral("output alert_fast: alert.ids")});
    QCOMPARE(view()->topLevelItemCount(), 1);
}

void TestOutputWizardPage::reloadRefusedWhileTheTreeIsLocked()
{
    seed({{QStringLiteral("output alert_fast: alert.ids"), TOutputKind::file}});
    select({0, -1});
    click("preeditbutton");
    // Panel 1 is shown first so the check below can see the window switch back to page 23.
    m_console->window->showpanel(1);

    // With an output edit open, the reset request is refused with one message, and the page comes
    // to front with the edit still open.
    emit m_console->window->resetconfigbuttonClick();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().text,
             QStringLiteral("Output plugins wizard: modify the list first"));
    QCOMPARE(m_console->window->currentPage(), 23);
    QVERIFY(m_page->editing());

    // Cancelling the edit releases the lock; the record is cleared so the second request is
    // checked for that message alone.
    click("preeditbutton");
    MessageBox::clearShown();
    emit m_console->window->resetconfigbuttonClick();
    for (const MessageBox::Shown &box : MessageBox::shown())
        QVERIFY(box.text != QStringLiteral("Output plugins wizard: modify the list first"));
}

void TestOutputWizardPage::treeFollowsTheSettingsLoad()
{
    const QString conf = m_console->dir.filePath(QStringLiteral("snort.conf"));
    QFile file(conf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file uses CRLF line ends. It holds a line of each plugin kind, a ruletype block with its
    // type line and a syslog child, and an output line with no colon.
    file.write("output alert_fast: alert.ids\r\n"
               "ruletype redalert\r\n"
               "{\r\n"
               " type alert\r\n"
               " output alert_syslog: LOG_AUTH LOG_ALERT\r\n"
               "}\r\n"
               "output database: log, mysql, user=snort dbname=snort\r\n"
               "output xml: alert, file=a.xml encoding=hex detail=full\r\n"
               "output trap_snmp: alert, 1, trap, -v 2c -l noAuthNoPriv a c\r\n"
               "output csv: a.csv msg\r\n"
               "output alert_prelude\r\n");
    file.close();
    // Saving settings that name this file as Rulefile makes readsettings read it.
    TConsoleSettings settings;
    settings.Rulefile = conf;
    SettingsStore store(m_console->treePath(),
                        m_console->dir.filePath(QStringLiteral("registry.key")));
    QString error;
    QVERIFY2(store.save(settings, &error), qPrintable(error));

    m_console->session->readsettings();
    QCOMPARE(view()->topLevelItemCount(), 7);
    // Expected kinds in file order: file 1, ruletype 7, database 3, xml 4, snmp 5, csv 6, and 0
    // for the line without a kind.
    const QList<int> kinds{1, 7, 3, 4, 5, 6, 0};
    QList<int> shown;
    for (int row = 0; row < view()->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = view()->topLevelItem(row);
        QCOMPARE(item->text(0), tree().items().at(row).text);
        QVERIFY(!item->icon(0).isNull());
        shown.append(kindof(item));
    }
    QCOMPARE(shown, kinds);
    const QTreeWidgetItem *ruletype = view()->topLevelItem(1);
    QCOMPARE(ruletype->text(0), QStringLiteral("redalert"));
    QCOMPARE(ruletype->childCount(), 2);
    QCOMPARE(kindof(ruletype->child(0)), 8);
    // Inside the ruletype the type line has kind 8 and the syslog line kind 2.
    QCOMPARE(kindof(ruletype->child(1)), 2);
    // Every kind has its own picture.
    QSet<QByteArray> pictures;
    for (const QTreeWidgetItem *item : std::initializer_list<const QTreeWidgetItem *>{
             view()->topLevelItem(0), ruletype, ruletype->child(0), ruletype->child(1),
             view()->topLevelItem(2), view()->topLevelItem(3), view()->topLevelItem(4),
             view()->topLevelItem(5), view()->topLevelItem(6)})
        pictures.insert(picture(item));
    // Nine items of nine different kinds must give nine distinct pictures.
    QCOMPARE(pictures.size(), 9);

    // A later read of the file (the editor's Reload) shows the tree again as well.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("output log_tcpdump: tcpdump.log\r\n");
    file.close();
    ReadContext context;
    context.programfolder = m_console->programFolder();
    // Reading into the model alone redraws the widget, with no refreshtree call from the test.
    QCOMPARE(readconf(conf, *config(), context, &error), ReadConfResult::read);
    QCOMPARE(view()->topLevelItemCount(), 1);
    QCOMPARE(view()->topLevelItem(0)->text(0), QStringLiteral("output log_tcpdump: tcpdump.log"));
}

void TestOutputWizardPage::formsFitThePage_data()
{
    QTest::addColumn<QString>("entry");
    // One row per add-plugin action, so each form is laid out once.
    QTest::newRow("file") << "filepluginmenu";
    QTest::newRow("database") << "databasepluginmenu";
    QTest::newRow("syslog") << "syslogpluginmenu";
    QTest::newRow("xml") << "xmlpluginmenu";
    QTest::newRow("snmp") << "snmppluginmenu";
    QTest::newRow("csv") << "csvpluginmenu";
}

void TestOutputWizardPage::formsFitThePage()
{
    QFETCH(QString, entry);
    // The ruletype and its syslog child go straight into the model. seed then adds a line of each
    // other kind and redraws, so the tree holds every kind while each form is checked.
    tree().createruletype(QStringLiteral("redalert"), false);
    tree().appendchild(0, QStringLiteral("output alert_syslog: LOG_AUTH LOG_ALERT"),
                       TOutputKind::syslog);
    seed({{QStringLiteral("output alert_fast: alert.ids"), TOutputKind::file},
          {QStringLiteral("output database: log, mysql, user=snort dbname=snort"),
           TOutputKind::database},
          {QStringLiteral("output xml: alert, file=a.xml encoding=hex detail=full"),
           TOutputKind::xml},
          {QStringLiteral("output trap_snmp: alert, 1, trap, -v 2c -l noAuthNoPriv a c"),
           TOutputKind::snmp},
          {QStringLiteral("output csv: a.csv msg"), TOutputKind::csv},
          {QStringLiteral("output alert_prelude"), TOutputKind::none}});
    m_console->window->show();
    m_console->window->showpanel(23);
    menu(entry);
    QVERIFY(QTest::qWaitForWindowExposed(m_console->window.get()));
    const QPixmap picture = m_console->window->grab();
    QVERIFY(!picture.isNull());
    // Screenshots are saved only when QV_OUTPUT_WIZARD_SHOTS names a folder, one PNG per form.
    const QString folder = qEnvironmentVariable("QV_OUTPUT_WIZARD_SHOTS");
    if (!folder.isEmpty())
        picture.save(folder + QLatin1Char('/') + entry + QStringLiteral(".png"));

    // Every control of the page lies inside the page and shows its whole caption.
    QWidget *panel = m_console->window->pagePanel(23);
    const QRect area = panel->rect();
    for (QWidget *widget : panel->findChildren<QWidget *>()) {
        // Hidden controls are skipped, and so are popup menus, which are separate windows not
        // placed inside the panel.
        if (!widget->isVisibleTo(panel) || qobject_cast<QMenu *>(widget))
            continue;
        // mapTo gives each control's top-left corner in panel coordinates, so its box can be
        // compared with the panel's own rect.
        const QRect box(widget->mapTo(panel, QPoint(0, 0)), widget->size());
        QVERIFY2(area.contains(box), qPrintable(widget->objectName()));
        if (auto *label = qobject_cast<QLabel *>(widget))
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    }
}

// The page needs real widgets, so this main builds a full QApplication; the moc output is included
// because the test class is declared in this file.
QTEST_MAIN(TestOutputWizardPage)
#include "tst_outputwizardpage.moc"
