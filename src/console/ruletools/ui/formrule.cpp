/*
 * Builds and drives a window for writing one detection rule: a header for action, protocol,
 * addresses and ports, tabs for content matches, byte tests, IP/TCP/ICMP fields and logging
 * options, and an embedded browser for looking up references. Every control gets an object name
 * when it is created and is found again by that name through named(), so the names in the
 * builders, connectdependents(), options() and showoptions() must agree exactly. A selected rule
 * flows from the manager's rule model through parseoptions into a TRuleOptions that showoptions()
 * writes into the controls; options() reads the controls back, buildoptions turns them into option
 * text, and ruleentry() adds the header fields for appending or replacing. The constructor must
 * build every page before connectdependents() and clearbuttonClick() run, because both look
 * widgets up by name; m_contenteditrow and m_hosts are the state shared between the handlers.
 */
#include "console/ruletools/ui/formrule.h"

#include "console/base/ui/messagebox.h"
#include "console/ruletools/classificationfile.h"
#include "console/ruletools/ruleoptioncodec.h"
#include "console/ruletools/rulesetmanager.h"
#include "console/ruletools/ui/idsmanageform.h"
#include "console/ruletools/ui/rulebrowser.h"
#include "console/snortconf/rulepath.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Combo order of the fixed protocols; setprotocol() treats any item past these three as a
// temporary extra and removes it on the next call.
const QStringList Protocols{QStringLiteral("tcp"), QStringLiteral("udp"), QStringLiteral("icmp")};
// The combo index is cast straight to TFlagLogic in options() and set back from it in
// showoptions(), so this order must follow that enum: None is 0, "Not (!)" is 3.
const QStringList Logic{QStringLiteral("None"), QStringLiteral("All (+)"),
                        QStringLiteral("Any (*)"), QStringLiteral("Not (!)")};
// The combo index is cast to TFlowDirection and back, so "none" must stay at index 0 and the order
// must follow that enum.
const QStringList Flows{QStringLiteral("none"), QStringLiteral("to_client"),
                        QStringLiteral("to_server"), QStringLiteral("from_client"),
                        QStringLiteral("from_server")};
// The combo index plus one is the TDataFormat value, and showoptions() subtracts one: hex is 1,
// dec is 2, oct is 3.
const QStringList Formats{QStringLiteral("hex"), QStringLiteral("dec"), QStringLiteral("oct")};
// The index is the TContentMatch::Kind value; the text is shown in column 7 of the content table
// and mapped back by indexOf() in contentrow(), so the captions must stay unique.
const QStringList Kinds{QStringLiteral("Content"), QStringLiteral("URI"), QStringLiteral("File")};
// Parallel to ActionWords: the radio at index i stands for the word at index i, so logradio at 1
// pairs with "log"; both lists must keep the same length and order.
const QStringList ActionRadios{QStringLiteral("alertradio"), QStringLiteral("logradio"),
                               QStringLiteral("passradio"), QStringLiteral("activateradio"),
                               QStringLiteral("dynamicradio")};
// Lower-case words written into the rule; load() lower-cases and trims the rule's action before
// looking it up here.
const QStringList ActionWords{QStringLiteral("alert"), QStringLiteral("log"),
                              QStringLiteral("pass"), QStringLiteral("activate"),
                              QStringLiteral("dynamic")};
// Same names and order as the radios built in buildippage(); the index is cast to TIpOption, and
// the list is also the set of widgets that ipopcheck enables or disables.
const QStringList IpOptionRadios{QStringLiteral("strictbox"), QStringLiteral("loosebox"),
                                 QStringLiteral("tstampbox"), QStringLiteral("streamidbox"),
                                 QStringLiteral("ipsecbox"),  QStringLiteral("recordbox"),
                                 QStringLiteral("nopbox"),    QStringLiteral("eofbox")};
// Names of the eight TCP flag boxes; buildippage() lays them out four to a row, and the noflagsbox
// handler clears and disables all of them.
const QStringList FlagBoxes{QStringLiteral("urgbox"),       QStringLiteral("ackbox"),
                            QStringLiteral("pshbox"),       QStringLiteral("rstbox"),
                            QStringLiteral("synbox"),       QStringLiteral("finbox"),
                            QStringLiteral("reserved1box"), QStringLiteral("reserved2box")};

// Small builders: every control gets its design name.
struct Builder
{
    // Each control is created as a child of this widget, so the widget tree owns it and
    // findChild() on the form, which searches all descendants, can reach it by name.
    QWidget *parent;

    QLineEdit *edit(const QString &name) const
    {
        auto *e = new QLineEdit(parent);
        e->setObjectName(name);
        return e;
    }
    QCheckBox *check(const QString &name, const QString &caption) const
    {
        auto *c = new QCheckBox(caption, parent);
        c->setObjectName(name);
        return c;
    }
    QRadioButton *radio(const QString &name, const QString &caption) const
    {
        auto *r = new QRadioButton(caption, parent);
        r->setObjectName(name);
        return r;
    }
    // Items are added after the editable flag is set; for an editable combo currentText() returns
    // whatever is typed, which is how the address and port fields are read.
    QComboBox *combo(const QString &name, const QStringList &items, bool editable) const
    {
        auto *c = new QComboBox(parent);
        c->setObjectName(name);
        c->setEditable(editable);
        c->addItems(items);
        return c;
    }
    QPushButton *button(const QString &name, const QString &caption) const
    {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(name);
        return b;
    }
};

// A group of radio buttons that exclude each other, in a row or a column.
QWidget *radiogroup(QWidget *parent, const QString &name,
                    const QList<std::pair<QString, QString>> &radios, bool vertical = false)
{
    // The group gets its own container so its radios share one parent; Qt's automatic exclusivity
    // works per parent, which keeps each group separate from radios elsewhere on the same page.
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    // Both layouts are cast to their common base so the loop below can add widgets to either
    // direction the same way.
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(box))
                                  : static_cast<QBoxLayout *>(new QHBoxLayout(box));
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto &[radioname, caption] : radios) {
        auto *r = new QRadioButton(caption, box);
        r->setObjectName(radioname);
        layout->addWidget(r);
    }
    // The stretch after the last radio keeps the buttons packed at the start of the row or column
    // instead of spread across it.
    layout->addStretch(1);
    return box;
}

// Flag cells of the content table hold "Yes" or nothing; contentrow() reads any non-empty cell as
// true, so this pair of functions round-trips the flags.
QString yes(bool on)
{
    return on ? QStringLiteral("Yes") : QString();
}

// Turns the free-text option boxes into one option per line: each line is trimmed, one trailing
// semicolon is dropped and blank lines are skipped. For example " flowbits:set,x ;" becomes
// "flowbits:set,x".
QStringList lines(const QPlainTextEdit *edit)
{
    QStringList result;
    for (const QString &line : edit->toPlainText().split(u'\n')) {
        QString option = line.trimmed();
        if (option.endsWith(u';'))
            option.chop(1);
        // Trimmed again because chopping the semicolon can leave a space in front of it, as in "x
        // ;" which becomes "x ".
        if (!option.trimmed().isEmpty())
            result << option.trimmed();
    }
    return result;
}

// Splits on the exact two-character separator "; " that setcontentrow() uses to join, so
// "http_uri; fast_pattern;" gives "http_uri" and "fast_pattern", while "a;b" without a space stays
// one item.
QStringList modifierlist(const QString &text)
{
    QStringList result;
    for (const QString &part : text.split(QStringLiteral("; "))) {
        QString option = part.trimmed();
        if (option.endsWith(u';'))
            option.chop(1);
        if (!option.isEmpty())
            result << option;
    }
    return result;
}

} // namespace

// All control lookups go through here; the assertion only fires in debug builds, so in a release
// build a mistyped name or a wrong type yields a null pointer that the caller then dereferences.
template <typename T> T *Tformrule::named(const QString &name) const
{
    T *widget = findChild<T *>(name);
    Q_ASSERT(widget);
    return widget;
}

QCheckBox *Tformrule::check(const QString &name) const
{
    return named<QCheckBox>(name);
}

QRadioButton *Tformrule::radio(const QString &name) const
{
    return named<QRadioButton>(name);
}

QLineEdit *Tformrule::edit(const QString &name) const
{
    return named<QLineEdit>(name);
}

QComboBox *Tformrule::combo(const QString &name) const
{
    return named<QComboBox>(name);
}

// Qt::Window makes the form a separate top-level window even though it has a parent; m_manageform
// is dereferenced by the startup clear, so it must not be null.
Tformrule::Tformrule(Tidsmanageform *manageform, RuleBrowser *browser, QWidget *parent)
    : QWidget(parent, Qt::Window), m_manageform(manageform), m_browser(browser)
{
    setObjectName(QStringLiteral("formrule"));
    setWindowTitle(QStringLiteral("Quorvane - Rule wizard"));
    resize(900, 680);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildheader());
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("rulepages"));
    m_pages->addTab(buildmainpage(), QStringLiteral("Main options"));
    m_pages->addTab(buildippage(), QStringLiteral("IP packet"));
    m_pages->addTab(buildotherspage(), QStringLiteral("Others"));
    m_pages->addTab(buildexplorerpage(), QStringLiteral("Explorer"));
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildtoolbar());
    // Run only after every page exists, because the dependency wiring looks widgets up by name
    // across all tabs.
    connectdependents();
    // Puts the form into its empty starting state (alert, no protocol, default options) and fills
    // the classtype list from the manager's classification file.
    clearbuttonClick();
}

void Tformrule::setreferencehosts(const TReferenceHosts &hosts)
{
    m_hosts = hosts;
}

QWidget *Tformrule::buildheader()
{
    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("headerpanel"));
    const Builder b{panel};
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Name: "), panel), 0, 0);
    // The name edit spans the five columns to the right of its label so it lines up with the
    // address row below.
    grid->addWidget(b.edit(QStringLiteral("nameedit")), 0, 1, 1, 5);

    auto *action = new QGroupBox(QStringLiteral("Action"), panel);
    action->setObjectName(QStringLiteral("actiongroup"));
    auto *actions = new QHBoxLayout(action);
    const QStringList captions{QStringLiteral("Alert"), QStringLiteral("Log"),
                               QStringLiteral("Pass"), QStringLiteral("Activate"),
                               QStringLiteral("Dynamic")};
    // Captions are paired by index with ActionRadios, so both lists must keep the same order.
    for (int i = 0; i < ActionRadios.size(); ++i)
        actions->addWidget(b.radio(ActionRadios.at(i), captions.at(i)));
    grid->addWidget(action, 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Protocol:"), panel), 1, 4);
    grid->addWidget(b.combo(QStringLiteral("protocolcombo"), Protocols, false), 1, 5);

    // The five connection fields become editable combos; only the direction field gets a preset
    // item, the arrow, and the others are filled with variable names by setvariables().
    const std::pair<const char16_t *, const char16_t *> fields[] = {
        {u"sourceipcombo", u"Source address (address/CIDR):"},
        {u"sourceportedit", u"Source port:"},
        {u"directioncombo", u"Direction:"},
        {u"dstcombo", u"Destination (address/CIDR):"},
        {u"dstportedit", u"Destination port:"}};
    int column = 0;
    for (const auto &[name, caption] : fields) {
        auto *label = new QLabel(QString::fromUtf16(caption), panel);
        QComboBox *field = b.combo(QString::fromUtf16(name),
                                   QString::fromUtf16(name) == u"directioncombo"
                                       ? QStringList{QStringLiteral("->")}
                                       : QStringList(),
                                   true);
        // NoInsert keeps typed text out of the item list, so the items stay exactly the variable
        // names and the typed text is read through currentText().
        field->setInsertPolicy(QComboBox::NoInsert);
        field->setMinimumWidth(120);
        // Labels go in row 2 and their fields in row 3, one column per field, giving five columns
        // in the order of the array.
        grid->addWidget(label, 2, column);
        grid->addWidget(field, 3, column);
        ++column;
    }
    return panel;
}

QWidget *Tformrule::buildmainpage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("mainpage"));
    const Builder b{page};
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Snort unique ID:"), b.edit(QStringLiteral("sidedit")));
    form->addRow(QStringLiteral("Revision:"), b.edit(QStringLiteral("revedit")));
    form->addRow(QStringLiteral("Priority:"), b.edit(QStringLiteral("priorityedit")));
    // Starts without items; readclassnames() fills it from the classification file, and because it
    // is editable a class not in the list can still be typed.
    QComboBox *classes = b.combo(QStringLiteral("classificationcombo"), {}, true);
    classes->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("Classtype:"), classes);
    form->addRow(QStringLiteral("Log to this file:"), b.edit(QStringLiteral("logtoedit")));
    top->addLayout(form, 1);

    auto *references = new QGroupBox(QStringLiteral("Reference"), page);
    auto *refs = new QGridLayout(references);
    refs->addWidget(new QLabel(QStringLiteral("Reference:"), references), 0, 0);
    refs->addWidget(b.edit(QStringLiteral("referenceedit")), 0, 1, 1, 3);
    m_referencelist = new QListWidget(references);
    m_referencelist->setObjectName(QStringLiteral("referencelist"));
    refs->addWidget(m_referencelist, 1, 0, 4, 3);
    const std::pair<const char16_t *, const char16_t *> buttons[] = {
        {u"refaddbutton", u"Add"},
        {u"refeditbutton", u"Edit"},
        {u"refremovebutton", u"Remove"},
        {u"referencebrowserbutton", u"Browse"}};
    // Handlers are matched to the buttons array by index, so adding a button means adding its
    // handler at the same position.
    const std::array<void (Tformrule::*)(), 4> handlers{
        &Tformrule::refaddbuttonClick, &Tformrule::refeditbuttonClick,
        &Tformrule::refremovebuttonClick, &Tformrule::referencebrowserbuttonClick};
    for (int i = 0; i < 4; ++i) {
        QPushButton *button =
            b.button(QString::fromUtf16(buttons[i].first), QString::fromUtf16(buttons[i].second));
        // The button is moved from the page to the group box that holds the reference list and the
        // grid it is placed in.
        button->setParent(references);
        connect(button, &QPushButton::clicked, this, handlers[std::size_t(i)]);
        refs->addWidget(button, 1 + i, 3);
    }
    refs->addWidget(
        new QLabel(QStringLiteral("Format: <system,id>, Example: cve,CAN-2002-0013"), references),
        5, 0, 1, 4);
    refs->addWidget(
        new QLabel(QStringLiteral("System: bugtraq, cve, arachnids, mcafee, nessus, url"),
                   references),
        6, 0, 1, 4);
    refs->addWidget(new QLabel(QStringLiteral("Double-Click on an item to browse"), references), 7,
                    0, 1, 4);
    // The double-click signal's item argument is dropped; the browse handler works on the list's
    // current item, which the double-click has just made current.
    connect(m_referencelist, &QListWidget::itemDoubleClicked, this,
            &Tformrule::referencebrowserbuttonClick);
    top->addWidget(references, 1);
    layout->addLayout(top);

    auto *sub = new QTabWidget(page);
    sub->setObjectName(QStringLiteral("contentpages"));
    sub->addTab(buildcontentpage(), QStringLiteral("Content"));
    sub->addTab(buildadvancedpage(), QStringLiteral("Advanced content matching"));
    layout->addWidget(sub, 1);
    return page;
}

QWidget *Tformrule::buildcontentpage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("contentpage"));
    const Builder b{page};
    auto *layout = new QVBoxLayout(page);
    // Nine columns whose order must match the cells written by setcontentrow() and read by
    // contentrow().
    m_contentlist = new QTableWidget(0, 9, page);
    m_contentlist->setObjectName(QStringLiteral("contentlist"));
    m_contentlist->setHorizontalHeaderLabels(
        {QStringLiteral("Content"), QStringLiteral("Offset"), QStringLiteral("Depth"),
         QStringLiteral("Nocase"), QStringLiteral("Regex"), QStringLiteral("Rawbytes"),
         QStringLiteral("Not"), QStringLiteral("Type"), QStringLiteral("Other modifiers")});
    m_contentlist->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells cannot be edited in place, so rows only change through the add, edit and remove
    // buttons and keep the format contentrow() expects.
    m_contentlist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_contentlist->verticalHeader()->setVisible(false);
    // Fixed starting widths, one per column, in the same order as the header labels.
    const int widths[] = {275, 50, 50, 50, 45, 60, 35, 50, 200};
    for (int i = 0; i < 9; ++i)
        m_contentlist->setColumnWidth(i, widths[i]);
    layout->addWidget(m_contentlist, 1);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Type:"), page), 0, 0);
    // The type combo is not editable, so its index always names one of the Kinds entries, or -1
    // after a clear.
    grid->addWidget(b.combo(QStringLiteral("contenttype"), Kinds, false), 0, 1);
    grid->addWidget(b.check(QStringLiteral("contentnotbox"), QStringLiteral("Not")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Content/File:"), page), 1, 0);
    grid->addWidget(b.edit(QStringLiteral("contentedit")), 1, 1, 1, 5);
    grid->addWidget(b.check(QStringLiteral("contentregexbox"),
                            QStringLiteral("Regex (allow * and ? wildcards)")),
                    2, 0, 1, 2);
    grid->addWidget(
        b.check(QStringLiteral("contentnocasebox"), QStringLiteral("No case sensivity")), 2, 2, 1,
        2);
    grid->addWidget(b.check(QStringLiteral("rawbyte"), QStringLiteral("Raw bytes option")), 2, 4, 1,
                    2);
    grid->addWidget(new QLabel(QStringLiteral("Offset:"), page), 3, 0);
    grid->addWidget(b.edit(QStringLiteral("offsetedit")), 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Depth:"), page), 3, 2);
    grid->addWidget(b.edit(QStringLiteral("depth")), 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Other modifiers:"), page), 4, 0);
    // The modifiers text is split by modifierlist() when the content is added, so entries must be
    // separated by a semicolon followed by a space.
    QLineEdit *modifiers = b.edit(QStringLiteral("contentmodifiersedit"));
    modifiers->setToolTip(QStringLiteral("Options that go with this content, separated by \"; \" "
                                         "(http_uri; fast_pattern; pcre:...)"));
    grid->addWidget(modifiers, 4, 1, 1, 5);
    const std::pair<const char16_t *, const char16_t *> buttons[] = {
        {u"contentaddbutton", u"Add / Set"},
        {u"contenteditbutton", u"Edit"},
        {u"contentdeletebutton", u"Remove"}};
    const std::array<void (Tformrule::*)(), 3> handlers{&Tformrule::contentaddbuttonClick,
                                                        &Tformrule::contenteditbuttonClick,
                                                        &Tformrule::contentdeletebuttonClick};
    auto *bar = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        QPushButton *button =
            b.button(QString::fromUtf16(buttons[i].first), QString::fromUtf16(buttons[i].second));
        connect(button, &QPushButton::clicked, this, handlers[std::size_t(i)]);
        bar->addWidget(button);
    }
    bar->addStretch(1);
    grid->addLayout(bar, 5, 0, 1, 6);
    layout->addLayout(grid);
    return page;
}

QWidget *Tformrule::buildadvancedpage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("advancedpage"));
    const Builder b{page};
    auto *layout = new QGridLayout(page);

    // Distance and within are rule-wide values, stored once in TRuleOptions rather than per
    // content row.
    auto *relative = new QFormLayout;
    relative->addRow(QStringLiteral("Distance (min.)"), b.edit(QStringLiteral("distance")));
    relative->addRow(QStringLiteral("Within (max.):"), b.edit(QStringLiteral("within")));
    relative->addRow(new QLabel(QStringLiteral("Bytes"), page));
    layout->addLayout(relative, 0, 0);

    auto *jump = new QGroupBox(page);
    const Builder j{jump};
    auto *jl = new QFormLayout(jump);
    // The object name "Byte_Jump" is the key options() and showoptions() use, so the
    // capitalisation must stay as written.
    jl->addRow(j.check(QStringLiteral("Byte_Jump"), QStringLiteral("Byte_Jump")));
    jl->addRow(QStringLiteral("#Bytes to convert:"), j.edit(QStringLiteral("bytejumpcount")));
    jl->addRow(QStringLiteral("Offset (#Bytes):"), j.edit(QStringLiteral("bytejumpoffset")));
    jl->addRow(j.check(QStringLiteral("bytejumprelative"),
                       QStringLiteral("Relative offset (to last pattern match)")));
    // Only the little-endian radio is read back; big-endian is what options() reports whenever the
    // little radio is unchecked.
    jl->addRow(QStringLiteral("Alignment"),
               radiogroup(jump, QStringLiteral("bytejumpendian"),
                          {{QStringLiteral("bytejumpbig"), QStringLiteral("Big Endian")},
                           {QStringLiteral("bytejumplittle"), QStringLiteral("Little Endian")}}));
    auto *jstring = new QHBoxLayout;
    jstring->addWidget(
        j.check(QStringLiteral("bytejumpstringformat"), QStringLiteral("String format")));
    // The format combo is enabled only while the string-format box is checked, through
    // connectdependents().
    jstring->addWidget(j.combo(QStringLiteral("bytejumpstringdata"), Formats, false));
    jl->addRow(jstring);
    jl->addRow(j.check(QStringLiteral("bytejumpround"), QStringLiteral("32bit alignment")));
    jl->addRow(new QLabel(QStringLiteral("Use Byte_Test for further matching"), jump));
    layout->addWidget(jump, 1, 0);

    auto *test = new QGroupBox(page);
    const Builder t{test};
    auto *tl = new QFormLayout(test);
    // As with Byte_Jump, the object name is the lookup key and must match options() and
    // showoptions().
    tl->addRow(t.check(QStringLiteral("Byte_Test"), QStringLiteral("Byte_Test")));
    tl->addRow(QStringLiteral("#Bytes to convert:"), t.edit(QStringLiteral("bytetestcount")));
    // Four exclusive operators; options() maps lt, gt and not explicitly and treats eq as the
    // fallback, which is also what an unchecked group reads as.
    tl->addRow(QStringLiteral("Operator:"),
               radiogroup(test, QStringLiteral("bytetestoperator"),
                          {{QStringLiteral("bytetestlt"), QStringLiteral("<")},
                           {QStringLiteral("bytetestgt"), QStringLiteral(">")},
                           {QStringLiteral("bytetesteq"), QStringLiteral("=")},
                           {QStringLiteral("bytetestnot"), QStringLiteral("! (not)")}}));
    tl->addRow(QStringLiteral("Value to test the converted value against:"),
               t.edit(QStringLiteral("bytetestvalue")));
    tl->addRow(QStringLiteral("Offset (#Bytes):"), t.edit(QStringLiteral("bytetestoffset")));
    tl->addRow(t.check(QStringLiteral("bytetestrelative"),
                       QStringLiteral("Relative offset (to last pattern match)")));
    tl->addRow(QStringLiteral("Alignment"),
               radiogroup(test, QStringLiteral("bytetestendian"),
                          {{QStringLiteral("bytetestbig"), QStringLiteral("Big Endian")},
                           {QStringLiteral("bytetestlittle"), QStringLiteral("Little Endian")}}));
    auto *tstring = new QHBoxLayout;
    tstring->addWidget(
        t.check(QStringLiteral("byteteststringformat"), QStringLiteral("Stringdata format:")));
    tstring->addWidget(t.combo(QStringLiteral("byteteststringdata"), Formats, false));
    tl->addRow(tstring);
    layout->addWidget(test, 1, 1);
    return page;
}

QWidget *Tformrule::buildippage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ippage"));
    auto *layout = new QHBoxLayout(page);

    auto *ip = new QGroupBox(QStringLiteral("IP"), page);
    const Builder b{ip};
    auto *il = new QFormLayout(ip);
    il->addRow(QStringLiteral("TOS:"), b.edit(QStringLiteral("iptosedit")));
    il->addRow(QStringLiteral("TTL:"), b.edit(QStringLiteral("ipttledit")));
    il->addRow(QStringLiteral("ID:"), b.edit(QStringLiteral("ipfragidedit")));
    auto *proto = new QHBoxLayout;
    proto->addWidget(b.check(QStringLiteral("ipprotonotbox"), QStringLiteral("Not")));
    proto->addWidget(b.edit(QStringLiteral("ipprotoedit")));
    il->addRow(QStringLiteral("Protocol:"), proto);
    il->addRow(QStringLiteral("Data size:"), b.edit(QStringLiteral("payloadedit")));
    il->addRow(QStringLiteral("Frag. offset:"), b.edit(QStringLiteral("ipfragoffsetedit")));
    il->addRow(b.check(QStringLiteral("sameipbox"), QStringLiteral("Same IP")));
    il->addRow(b.check(QStringLiteral("ipopcheck"), QStringLiteral("IP packet options")));
    // Eight exclusive IP option radios in one column; their names and order match IpOptionRadios,
    // and they are enabled only while ipopcheck is checked.
    il->addRow(radiogroup(ip, QStringLiteral("ipoptions"),
                          {{QStringLiteral("strictbox"), QStringLiteral("Strict source routing")},
                           {QStringLiteral("loosebox"), QStringLiteral("Loose source routing")},
                           {QStringLiteral("tstampbox"), QStringLiteral("Time stamp")},
                           {QStringLiteral("streamidbox"), QStringLiteral("Stream identifier")},
                           {QStringLiteral("ipsecbox"), QStringLiteral("IP security option")},
                           {QStringLiteral("recordbox"), QStringLiteral("Record route")},
                           {QStringLiteral("nopbox"), QStringLiteral("No operation")},
                           {QStringLiteral("eofbox"), QStringLiteral("End of list")}},
                          true));
    auto *frag = new QGroupBox(QStringLiteral("Fragbits"), ip);
    const Builder f{frag};
    auto *fl = new QHBoxLayout(frag);
    fl->addWidget(new QLabel(QStringLiteral("Operator:"), frag));
    // The fragbits operator combo uses the shared Logic list, so its index maps to TFlagLogic.
    fl->addWidget(f.combo(QStringLiteral("fragbitlogicbox"), Logic, false));
    fl->addWidget(f.check(QStringLiteral("mfbox"), QStringLiteral("MF")));
    fl->addWidget(f.check(QStringLiteral("dfbox"), QStringLiteral("DF")));
    fl->addWidget(f.check(QStringLiteral("reservedbitbox"), QStringLiteral("Reserverd Bit")));
    il->addRow(frag);
    layout->addWidget(ip, 1);

    auto *right = new QVBoxLayout;
    auto *tcp = new QGroupBox(QStringLiteral("TCP"), page);
    const Builder t{tcp};
    auto *tl = new QGridLayout(tcp);
    tl->addWidget(new QLabel(QStringLiteral("Sequence number:"), tcp), 0, 0);
    tl->addWidget(t.edit(QStringLiteral("seqedit")), 0, 1, 1, 3);
    tl->addWidget(new QLabel(QStringLiteral("Acknowledge number:"), tcp), 1, 0);
    tl->addWidget(t.edit(QStringLiteral("ackedit")), 1, 1, 1, 3);
    tl->addWidget(new QLabel(QStringLiteral("Logical operator:"), tcp), 2, 0);
    tl->addWidget(t.combo(QStringLiteral("logicaltcpbox"), Logic, false), 2, 1);
    const QStringList captions{QStringLiteral("URG"),
                               QStringLiteral("ACK"),
                               QStringLiteral("PSH"),
                               QStringLiteral("RST"),
                               QStringLiteral("SYN"),
                               QStringLiteral("FIN"),
                               QStringLiteral("Reserved bit 1"),
                               QStringLiteral("Reserved bit 2")};
    // Lays the flags out four to a row: i / 4 picks row 3 or 4 and i % 4 the column, so synbox at
    // index 4 lands in row 4, column 0.
    for (int i = 0; i < FlagBoxes.size(); ++i)
        tl->addWidget(t.check(FlagBoxes.at(i), captions.at(i)), 3 + i / 4, i % 4);
    // The "no flags" box shares row 5 with the flag mask and, through connectdependents(), clears
    // and disables every box in FlagBoxes while checked.
    tl->addWidget(t.check(QStringLiteral("noflagsbox"), QStringLiteral("No flags set")), 5, 0);
    tl->addWidget(new QLabel(QStringLiteral("Flag mask value:"), tcp), 5, 1);
    tl->addWidget(t.edit(QStringLiteral("flagmaskedit")), 5, 2);

    // The flow box is a child of the TCP group and sits under the flag rows, spanning all four
    // columns.
    auto *flow = new QGroupBox(QStringLiteral("Flow"), tcp);
    const Builder w{flow};
    auto *wl = new QGridLayout(flow);
    wl->addWidget(new QLabel(QStringLiteral("Direction:"), flow), 0, 0);
    wl->addWidget(w.combo(QStringLiteral("flowcombo"), Flows, false), 0, 1);
    wl->addWidget(
        w.check(QStringLiteral("statelessbox"), QStringLiteral("Stateless (Snort 1.8.x only)")), 0,
        2);
    wl->addWidget(w.check(QStringLiteral("statebox"), QStringLiteral("State")), 1, 0);
    // The state radios are enabled only while statebox is checked; options() reads only
    // stateregardless, so established-only is what an unchecked radio means.
    wl->addWidget(
        radiogroup(
            flow, QStringLiteral("stategroup"),
            {{QStringLiteral("stateest"), QStringLiteral("Established connections only")},
             {QStringLiteral("stateregardless"), QStringLiteral("Regardless of Stream4 state")}}),
        1, 1, 1, 2);
    wl->addWidget(w.check(QStringLiteral("streambox"), QStringLiteral("Stream options")), 2, 0);
    // The stream radios follow streambox; only streamonly is read back, so streamnone is the
    // implied other choice.
    wl->addWidget(radiogroup(flow, QStringLiteral("streamgroup"),
                             {{QStringLiteral("streamnone"),
                               QStringLiteral("Not trigger on \"rebuilt\" stream packets")},
                              {QStringLiteral("streamonly"),
                               QStringLiteral("Only trigger on \"rebuilt\" stream packets")}},
                             true),
                  2, 1, 1, 2);
    tl->addWidget(flow, 6, 0, 1, 4);
    right->addWidget(tcp);

    auto *icmp = new QGroupBox(QStringLiteral("ICMP"), page);
    const Builder c{icmp};
    auto *cl = new QHBoxLayout(icmp);
    // ICMP fields are laid out as label and edit pairs in a single row, in the order of the list.
    for (const auto &[name, caption] :
         {std::pair{u"icmpidedit", u"ID:"}, std::pair{u"icmpseqedit", u"Seq:"},
          std::pair{u"itypeedit", u"Type:"}, std::pair{u"icodeedit", u"Code:"}}) {
        cl->addWidget(new QLabel(QString::fromUtf16(caption), icmp));
        cl->addWidget(c.edit(QString::fromUtf16(name)));
    }
    right->addWidget(icmp);
    right->addStretch(1);
    layout->addLayout(right, 1);
    return page;
}

QWidget *Tformrule::buildotherspage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("otherspage"));
    auto *layout = new QGridLayout(page);

    auto *rpc = new QGroupBox(QStringLiteral("RPC"), page);
    const Builder r{rpc};
    auto *rl = new QFormLayout(rpc);
    rl->addRow(QStringLiteral("Application:"), r.edit(QStringLiteral("rpcappedit")));
    rl->addRow(QStringLiteral("Procedure (* allowed):"),
               r.edit(QStringLiteral("rpcprocedureedit")));
    rl->addRow(QStringLiteral("Version (* allowed):"), r.edit(QStringLiteral("rpcversionedit")));
    layout->addWidget(rpc, 0, 0);

    auto *logging = new QGroupBox(QStringLiteral("Logging"), page);
    const Builder l{logging};
    auto *ll = new QFormLayout(logging);
    // The session check box is used as the row label so the All and Printable radios sit beside
    // it; only sessionprintradio is read back.
    ll->addRow(l.check(QStringLiteral("sessionbox"), QStringLiteral("Logging session")),
               radiogroup(logging, QStringLiteral("sessiongroup"),
                          {{QStringLiteral("sessionallradio"), QStringLiteral("All")},
                           {QStringLiteral("sessionprintradio"), QStringLiteral("Printable")}}));
    ll->addRow(
        l.check(QStringLiteral("tagbox"), QStringLiteral("Tag (log additional traffic only)")));
    // Type and metric groups are enabled only while tagbox is checked; only the host and seconds
    // radios are read, the others are the implied defaults.
    ll->addRow(QStringLiteral("Type"),
               radiogroup(logging, QStringLiteral("tagtypegroup"),
                          {{QStringLiteral("tagsessionradio"), QStringLiteral("Session")},
                           {QStringLiteral("taghostradio"), QStringLiteral("Host")}}));
    ll->addRow(QStringLiteral("Metric"),
               radiogroup(logging, QStringLiteral("tagmetricgroup"),
                          {{QStringLiteral("tagpacketradio"), QStringLiteral("Packets")},
                           {QStringLiteral("tagsecondsradio"), QStringLiteral("Seconds")}}));
    ll->addRow(QStringLiteral("Count:"), l.edit(QStringLiteral("tagcountedit")));
    layout->addWidget(logging, 0, 1);

    auto *flex = new QGroupBox(QStringLiteral("FlexResp"), page);
    const Builder x{flex};
    auto *xl = new QVBoxLayout(flex);
    // Each response option is a plain check box named as in the list; reactmsgbox is enabled only
    // while reactbox is checked.
    for (const auto &[name, caption] :
         {std::pair{u"flexrstsenderbox", u"TCP-RST to sending socket"},
          std::pair{u"flexrstreceivebox", u"TCP-RST to receiving socket"},
          std::pair{u"flexicmpnetbox", u"ICMP net unreachable"},
          std::pair{u"flexicmphostbox", u"ICMP host unreachable"},
          std::pair{u"flexicmpportbox", u"ICMP Port unreachable"},
          std::pair{u"reactbox", u"React (block)"},
          std::pair{u"reactmsgbox", u"Send message (Name)"}})
        xl->addWidget(x.check(QString::fromUtf16(name), QString::fromUtf16(caption)));
    layout->addWidget(flex, 0, 2);

    // The two boxes hold option text that the form has no controls for; lines() turns each into a
    // list, one option per line, and showoptions() writes them back joined by newlines.
    auto *kept = new QGroupBox(QStringLiteral("Other options (kept as written, one a line)"), page);
    kept->setObjectName(QStringLiteral("othergroup"));
    auto *kl = new QGridLayout(kept);
    kl->addWidget(new QLabel(QStringLiteral("Detection options before the first content:"), kept),
                  0, 0);
    m_payloadoptionsedit = new QPlainTextEdit(kept);
    m_payloadoptionsedit->setObjectName(QStringLiteral("payloadoptionsedit"));
    kl->addWidget(m_payloadoptionsedit, 1, 0);
    kl->addWidget(new QLabel(QStringLiteral("Options after the known ones:"), kept), 0, 1);
    m_otheroptionsedit = new QPlainTextEdit(kept);
    m_otheroptionsedit->setObjectName(QStringLiteral("otheroptionsedit"));
    kl->addWidget(m_otheroptionsedit, 1, 1);
    layout->addWidget(kept, 1, 0, 1, 3);
    // Row 1 takes the extra height, so the free-text boxes grow with the window while the groups
    // above keep their size.
    layout->setRowStretch(1, 1);
    return page;
}

QWidget *Tformrule::buildexplorerpage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("explorerpage"));
    const Builder b{page};
    auto *layout = new QVBoxLayout(page);
    auto *bar = new QHBoxLayout;
    auto *backbutton = new QToolButton(page);
    backbutton->setObjectName(QStringLiteral("webbackbutton"));
    backbutton->setArrowType(Qt::LeftArrow);
    auto *forwardbutton = new QToolButton(page);
    forwardbutton->setObjectName(QStringLiteral("webforwardbutton"));
    forwardbutton->setArrowType(Qt::RightArrow);
    bar->addWidget(backbutton);
    bar->addWidget(forwardbutton);
    QLineEdit *address = b.edit(QStringLiteral("webpanaddress"));
    bar->addWidget(address, 1);
    QPushButton *go = b.button(QStringLiteral("webpangobutton"), QStringLiteral("Go"));
    QPushButton *stop = b.button(QStringLiteral("webpanstopbutton"), QStringLiteral("Stop"));
    bar->addWidget(go);
    bar->addWidget(stop);
    layout->addLayout(bar);
    connect(backbutton, &QToolButton::clicked, this, &Tformrule::webbackbuttonClick);
    connect(forwardbutton, &QToolButton::clicked, this, &Tformrule::webforwardbuttonClick);
    connect(go, &QPushButton::clicked, this, &Tformrule::webpangobuttonClick);
    // Pressing Return in the address field navigates the same way as the Go button.
    connect(address, &QLineEdit::returnPressed, this, &Tformrule::webpangobuttonClick);
    connect(stop, &QPushButton::clicked, this, &Tformrule::webpanstopbuttonClick);
    // The browser is optional; without it the page shows empty space and every web handler returns
    // without doing anything.
    if (m_browser) {
        // The browser is moved into this page, so from here on it belongs to the page's widget
        // tree.
        m_browser->setParent(page);
        layout->addWidget(m_browser, 1);
        // m_statustext is assigned further down in this method; the lambda reads it only when the
        // signal arrives, which is after the page has been built.
        connect(m_browser, &RuleBrowser::statustextchanged, this,
                [this](const QString &text) { m_statustext->setText(text); });
        // The address edit is captured by pointer, so each navigation the browser reports is shown
        // in the field even when it came from a link rather than from Go.
        connect(m_browser, &RuleBrowser::navigated, this,
                [address](const QUrl &url) { address->setText(url.toString()); });
    } else {
        layout->addStretch(1);
    }
    auto *status = new QHBoxLayout;
    auto *first = new QLabel(QStringLiteral("Status:"), page);
    first->setFrameShape(QFrame::StyledPanel);
    m_statustext = new QLabel(page);
    m_statustext->setObjectName(QStringLiteral("webstatustext"));
    m_statustext->setFrameShape(QFrame::StyledPanel);
    status->addWidget(first);
    status->addWidget(m_statustext, 1);
    layout->addLayout(status);
    return page;
}

QWidget *Tformrule::buildtoolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ruletoolbar"));
    const Builder b{bar};
    auto *layout = new QHBoxLayout(bar);
    const std::pair<const char16_t *, const char16_t *> buttons[] = {
        {u"addnewrulebutton", u"Add new rule"},
        {u"updatebutton", u"Update rule"},
        {u"reloadrulebutton", u"Reload rule"},
        {u"clearbutton", u"Clear"}};
    // Handlers are paired with the buttons array by index, as on the reference and content bars.
    const std::array<void (Tformrule::*)(), 4> handlers{
        &Tformrule::addnewrulebuttonClick, &Tformrule::updatebuttonClick,
        &Tformrule::reloadrulebuttonClick, &Tformrule::clearbuttonClick};
    for (int i = 0; i < 4; ++i) {
        QPushButton *button =
            b.button(QString::fromUtf16(buttons[i].first), QString::fromUtf16(buttons[i].second));
        connect(button, &QPushButton::clicked, this, handlers[std::size_t(i)]);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return bar;
}

void Tformrule::connectdependents()
{
    // Ties the enabled state of each named widget to one switch: each toggle re-applies it, and
    // the initial call makes the start state match the switch before any toggle happens.
    const auto follow = [this](const QString &switchname, const QStringList &dependents) {
        QAbstractButton *on = named<QAbstractButton>(switchname);
        const auto apply = [this, on, dependents] {
            for (const QString &name : dependents)
                named<QWidget>(name)->setEnabled(on->isChecked());
        };
        // The lambda holds its own copy of the dependent names and the switch pointer, so it stays
        // valid after this method returns.
        connect(on, &QAbstractButton::toggled, this, apply);
        apply();
    };
    follow(QStringLiteral("ipopcheck"), IpOptionRadios);
    follow(QStringLiteral("statebox"),
           {QStringLiteral("stateest"), QStringLiteral("stateregardless")});
    follow(QStringLiteral("streambox"),
           {QStringLiteral("streamnone"), QStringLiteral("streamonly")});
    follow(QStringLiteral("reactbox"), {QStringLiteral("reactmsgbox")});
    follow(QStringLiteral("tagbox"),
           {QStringLiteral("tagsessionradio"), QStringLiteral("taghostradio"),
            QStringLiteral("tagpacketradio"), QStringLiteral("tagsecondsradio"),
            QStringLiteral("tagcountedit")});
    follow(QStringLiteral("byteteststringformat"), {QStringLiteral("byteteststringdata")});
    follow(QStringLiteral("bytejumpstringformat"), {QStringLiteral("bytejumpstringdata")});
    // The no-flags box gets its own handler: checking it unchecks and disables all eight flags,
    // unchecking it only re-enables them without restoring what was checked before.
    QCheckBox *noflags = check(QStringLiteral("noflagsbox"));
    connect(noflags, &QCheckBox::toggled, this, [this](bool on) {
        for (const QString &name : FlagBoxes) {
            if (on)
                check(name)->setChecked(false);
            check(name)->setEnabled(!on);
        }
    });
}

// Packs the header fields and the encoded option text into one rule entry; it reads the form only
// and does not touch the rule model.
TRuleEntry Tformrule::ruleentry() const
{
    TRuleEntry e;
    e.msg = edit(QStringLiteral("nameedit"))->text();
    // The action radios are exclusive, so at most one matches; if none is checked the action keeps
    // TRuleEntry's default.
    for (int i = 0; i < ActionRadios.size(); ++i) {
        if (radio(ActionRadios.at(i))->isChecked())
            e.action = ActionWords.at(i);
    }
    e.protocol = combo(QStringLiteral("protocolcombo"))->currentText();
    e.srcaddr = combo(QStringLiteral("sourceipcombo"))->currentText();
    e.srcport = combo(QStringLiteral("sourceportedit"))->currentText();
    e.direction = combo(QStringLiteral("directioncombo"))->currentText();
    e.dstaddr = combo(QStringLiteral("dstcombo"))->currentText();
    e.dstport = combo(QStringLiteral("dstportedit"))->currentText();
    // options() gathers every control into a TRuleOptions, and buildoptions turns it into the
    // option text stored on the entry.
    e.options = buildoptions(options());
    return e;
}

TRuleOptions Tformrule::options() const
{
    TRuleOptions o;
    // Both helpers look controls up by name on each call, so a name missing from the builders
    // fails here at read time.
    const auto text = [this](const char16_t *name) {
        return edit(QString::fromUtf16(name))->text();
    };
    const auto on = [this](const char16_t *name) {
        return named<QAbstractButton>(QString::fromUtf16(name))->isChecked();
    };
    o.sidedit = text(u"sidedit");
    o.revedit = text(u"revedit");
    o.classificationcombo = combo(QStringLiteral("classificationcombo"))->currentText();
    o.priorityedit = text(u"priorityedit");
    o.logtoedit = text(u"logtoedit");
    // References are taken in list order, exactly as they appear in the list widget.
    for (int i = 0; i < m_referencelist->count(); ++i)
        o.referencelist << m_referencelist->item(i)->text();
    // Every table row is parsed back from its cell text by contentrow(), so the table is the only
    // store of the content matches.
    for (int row = 0; row < m_contentlist->rowCount(); ++row)
        o.contentlist << contentrow(row);
    o.distance = text(u"distance");
    o.within = text(u"within");

    o.Byte_Jump = on(u"Byte_Jump");
    o.bytejumpcount = text(u"bytejumpcount");
    o.bytejumpoffset = text(u"bytejumpoffset");
    o.bytejumprelative = on(u"bytejumprelative");
    o.bytejumplittle = on(u"bytejumplittle");
    o.bytejumpstringformat = on(u"bytejumpstringformat");
    // The combo index is shifted by one to reach the TDataFormat value: index 0 (hex) gives 1,
    // index 2 (oct) gives 3.
    o.bytejumpstringdata =
        TDataFormat(combo(QStringLiteral("bytejumpstringdata"))->currentIndex() + 1);
    o.bytejumpround = on(u"bytejumpround");
    o.Byte_Test = on(u"Byte_Test");
    o.bytetestcount = text(u"bytetestcount");
    o.bytetestvalue = text(u"bytetestvalue");
    o.bytetestoffset = text(u"bytetestoffset");
    // Checked in the order lt, gt, not; when none of these is checked, whether or not "=" is, the
    // operator is eq.
    o.bytetestoperator = on(u"bytetestlt")    ? TByteOperator::lt
                         : on(u"bytetestgt")  ? TByteOperator::gt
                         : on(u"bytetestnot") ? TByteOperator::notequal
                                              : TByteOperator::eq;
    o.bytetestrelative = on(u"bytetestrelative");
    o.bytetestlittle = on(u"bytetestlittle");
    o.byteteststringformat = on(u"byteteststringformat");
    o.byteteststringdata =
        TDataFormat(combo(QStringLiteral("byteteststringdata"))->currentIndex() + 1);

    o.iptosedit = text(u"iptosedit");
    o.ipttledit = text(u"ipttledit");
    o.ipfragidedit = text(u"ipfragidedit");
    o.ipprotoedit = text(u"ipprotoedit");
    o.ipprotonotbox = on(u"ipprotonotbox");
    o.payloadedit = text(u"payloadedit");
    o.ipfragoffsetedit = text(u"ipfragoffsetedit");
    o.sameipbox = on(u"sameipbox");
    o.ipopcheck = on(u"ipopcheck");
    // The radios are exclusive, so at most one matches; with none checked, ipoption keeps its
    // TRuleOptions default.
    for (int i = 0; i < IpOptionRadios.size(); ++i) {
        if (radio(IpOptionRadios.at(i))->isChecked())
            o.ipoption = TIpOption(i);
    }
    // The index is cast directly to TFlagLogic, relying on Logic following that enum's order.
    o.fragbitlogicbox = TFlagLogic(combo(QStringLiteral("fragbitlogicbox"))->currentIndex());
    o.mfbox = on(u"mfbox");
    o.dfbox = on(u"dfbox");
    o.reservedbitbox = on(u"reservedbitbox");
    o.seqedit = text(u"seqedit");
    o.ackedit = text(u"ackedit");
    o.logicaltcpbox = TFlagLogic(combo(QStringLiteral("logicaltcpbox"))->currentIndex());
    o.urgbox = on(u"urgbox");
    o.ackbox = on(u"ackbox");
    o.pshbox = on(u"pshbox");
    o.rstbox = on(u"rstbox");
    o.synbox = on(u"synbox");
    o.finbox = on(u"finbox");
    o.reserved1box = on(u"reserved1box");
    o.reserved2box = on(u"reserved2box");
    o.noflagsbox = on(u"noflagsbox");
    o.flagmaskedit = text(u"flagmaskedit");
    o.flowcombo = TFlowDirection(combo(QStringLiteral("flowcombo"))->currentIndex());
    o.statebox = on(u"statebox");
    // Only the "regardless" radio is stored, so a false value stands for the established-only
    // radio.
    o.stateregardless = on(u"stateregardless");
    o.streambox = on(u"streambox");
    o.streamonly = on(u"streamonly");
    o.statelessbox = on(u"statelessbox");
    o.itypeedit = text(u"itypeedit");
    o.icodeedit = text(u"icodeedit");
    o.icmpidedit = text(u"icmpidedit");
    o.icmpseqedit = text(u"icmpseqedit");

    o.rpcappedit = text(u"rpcappedit");
    o.rpcprocedureedit = text(u"rpcprocedureedit");
    o.rpcversionedit = text(u"rpcversionedit");
    o.sessionbox = on(u"sessionbox");
    o.sessionprintradio = on(u"sessionprintradio");
    o.tagbox = on(u"tagbox");
    o.taghostradio = on(u"taghostradio");
    o.tagsecondsradio = on(u"tagsecondsradio");
    o.tagcountedit = text(u"tagcountedit");
    o.flexrstsenderbox = on(u"flexrstsenderbox");
    o.flexrstreceivebox = on(u"flexrstreceivebox");
    o.flexicmpnetbox = on(u"flexicmpnetbox");
    o.flexicmphostbox = on(u"flexicmphostbox");
    o.flexicmpportbox = on(u"flexicmpportbox");
    o.reactbox = on(u"reactbox");
    o.reactmsgbox = on(u"reactmsgbox");
    // Each box is split into trimmed lines with one trailing semicolon removed and blank lines
    // dropped.
    o.payloadoptions = lines(m_payloadoptionsedit);
    o.otheroptions = lines(m_otheroptionsedit);
    return o;
}

// Writes every field of a TRuleOptions into the controls; it is the inverse of options(), and
// together with clearbuttonClick passing default options it also resets the form.
void Tformrule::showoptions(const TRuleOptions &o)
{
    const auto settext = [this](const char16_t *name, const QString &value) {
        edit(QString::fromUtf16(name))->setText(value);
    };
    const auto seton = [this](const char16_t *name, bool on) {
        named<QAbstractButton>(QString::fromUtf16(name))->setChecked(on);
    };
    settext(u"sidedit", o.sidedit);
    settext(u"revedit", o.revedit);
    combo(QStringLiteral("classificationcombo"))->setEditText(o.classificationcombo);
    settext(u"priorityedit", o.priorityedit);
    settext(u"logtoedit", o.logtoedit);
    // The reference list and content table are emptied first, so loaded entries replace earlier
    // ones instead of being added to them.
    m_referencelist->clear();
    m_referencelist->addItems(o.referencelist);
    m_contentlist->setRowCount(0);
    // Rows are appended one by one at the current end, so the table keeps the order of
    // contentlist.
    for (const TContentMatch &match : o.contentlist) {
        const int row = m_contentlist->rowCount();
        m_contentlist->insertRow(row);
        setcontentrow(row, match);
    }
    settext(u"distance", o.distance);
    settext(u"within", o.within);

    seton(u"Byte_Jump", o.Byte_Jump);
    settext(u"bytejumpcount", o.bytejumpcount);
    settext(u"bytejumpoffset", o.bytejumpoffset);
    seton(u"bytejumprelative", o.bytejumprelative);
    // Checking one radio of the pair unchecks the other through the group's exclusivity, so one
    // call sets the whole pair.
    seton(o.bytejumplittle ? u"bytejumplittle" : u"bytejumpbig", true);
    seton(u"bytejumpstringformat", o.bytejumpstringformat);
    // Reverses the +1 shift from options(): TDataFormat 1 selects combo index 0 (hex).
    combo(QStringLiteral("bytejumpstringdata"))->setCurrentIndex(int(o.bytejumpstringdata) - 1);
    seton(u"bytejumpround", o.bytejumpround);
    seton(u"Byte_Test", o.Byte_Test);
    settext(u"bytetestcount", o.bytetestcount);
    settext(u"bytetestvalue", o.bytetestvalue);
    settext(u"bytetestoffset", o.bytetestoffset);
    // The array is indexed by the enum's integer value, so TByteOperator must run lt, gt, eq,
    // notequal from 0 to 3.
    static const char16_t *const operators[] = {u"bytetestlt", u"bytetestgt", u"bytetesteq",
                                                u"bytetestnot"};
    seton(operators[int(o.bytetestoperator)], true);
    seton(u"bytetestrelative", o.bytetestrelative);
    seton(o.bytetestlittle ? u"bytetestlittle" : u"bytetestbig", true);
    seton(u"byteteststringformat", o.byteteststringformat);
    combo(QStringLiteral("byteteststringdata"))->setCurrentIndex(int(o.byteteststringdata) - 1);

    settext(u"iptosedit", o.iptosedit);
    settext(u"ipttledit", o.ipttledit);
    settext(u"ipfragidedit", o.ipfragidedit);
    settext(u"ipprotoedit", o.ipprotoedit);
    seton(u"ipprotonotbox", o.ipprotonotbox);
    settext(u"payloadedit", o.payloadedit);
    settext(u"ipfragoffsetedit", o.ipfragoffsetedit);
    seton(u"sameipbox", o.sameipbox);
    // Setting ipopcheck fires its toggled signal, which enables or disables the eight option
    // radios to match.
    seton(u"ipopcheck", o.ipopcheck);
    // The TIpOption value indexes IpOptionRadios directly, so the enum must have the same order as
    // the list.
    radio(IpOptionRadios.at(int(o.ipoption)))->setChecked(true);
    combo(QStringLiteral("fragbitlogicbox"))->setCurrentIndex(int(o.fragbitlogicbox));
    seton(u"mfbox", o.mfbox);
    seton(u"dfbox", o.dfbox);
    seton(u"reservedbitbox", o.reservedbitbox);
    settext(u"seqedit", o.seqedit);
    settext(u"ackedit", o.ackedit);
    combo(QStringLiteral("logicaltcpbox"))->setCurrentIndex(int(o.logicaltcpbox));
    // Unchecking no-flags first re-enables the flag boxes before they are set. If the options then
    // have noflagsbox true, its handler clears every flag again, so with noflagsbox and synbox
    // both true the SYN box ends unchecked.
    seton(u"noflagsbox", false);
    seton(u"urgbox", o.urgbox);
    seton(u"ackbox", o.ackbox);
    seton(u"pshbox", o.pshbox);
    seton(u"rstbox", o.rstbox);
    seton(u"synbox", o.synbox);
    seton(u"finbox", o.finbox);
    seton(u"reserved1box", o.reserved1box);
    seton(u"reserved2box", o.reserved2box);
    seton(u"noflagsbox", o.noflagsbox);
    settext(u"flagmaskedit", o.flagmaskedit);
    // The flow direction is written back as a combo index, relying on Flows following
    // TFlowDirection.
    combo(QStringLiteral("flowcombo"))->setCurrentIndex(int(o.flowcombo));
    seton(u"statebox", o.statebox);
    // One of the two radios is always checked here, even when statebox is off; the radios are then
    // just disabled.
    seton(o.stateregardless ? u"stateregardless" : u"stateest", true);
    seton(u"streambox", o.streambox);
    seton(o.streamonly ? u"streamonly" : u"streamnone", true);
    seton(u"statelessbox", o.statelessbox);
    settext(u"itypeedit", o.itypeedit);
    settext(u"icodeedit", o.icodeedit);
    settext(u"icmpidedit", o.icmpidedit);
    settext(u"icmpseqedit", o.icmpseqedit);

    settext(u"rpcappedit", o.rpcappedit);
    settext(u"rpcprocedureedit", o.rpcprocedureedit);
    settext(u"rpcversionedit", o.rpcversionedit);
    seton(u"sessionbox", o.sessionbox);
    seton(o.sessionprintradio ? u"sessionprintradio" : u"sessionallradio", true);
    seton(u"tagbox", o.tagbox);
    seton(o.taghostradio ? u"taghostradio" : u"tagsessionradio", true);
    seton(o.tagsecondsradio ? u"tagsecondsradio" : u"tagpacketradio", true);
    settext(u"tagcountedit", o.tagcountedit);
    seton(u"flexrstsenderbox", o.flexrstsenderbox);
    seton(u"flexrstreceivebox", o.flexrstreceivebox);
    seton(u"flexicmpnetbox", o.flexicmpnetbox);
    seton(u"flexicmphostbox", o.flexicmphostbox);
    seton(u"flexicmpportbox", o.flexicmpportbox);
    seton(u"reactbox", o.reactbox);
    seton(u"reactmsgbox", o.reactmsgbox);
    // The stored option lists are shown one per line, the same layout lines() reads back.
    m_payloadoptionsedit->setPlainText(o.payloadoptions.join(u'\n'));
    m_otheroptionsedit->setPlainText(o.otheroptions.join(u'\n'));
}

// Writes one match into a table row as nine text cells in header order; flags become "Yes" or
// empty and the modifiers are joined with "; " so modifierlist() can split them again.
void Tformrule::setcontentrow(int row, const TContentMatch &m)
{
    const QStringList cells{m.pattern,
                            m.offset,
                            m.depth,
                            yes(m.nocase),
                            yes(m.regex),
                            yes(m.rawbytes),
                            yes(m.negated),
                            Kinds.at(int(m.kind)),
                            m.modifiers.join(QStringLiteral("; "))};
    // New items are created for every column, so the row's text is fully replaced, including cells
    // that become empty.
    for (int column = 0; column < cells.size(); ++column)
        m_contentlist->setItem(row, column, new QTableWidgetItem(cells.at(column)));
}

// Rebuilds a match from the row's cell text, the inverse of setcontentrow().
TContentMatch Tformrule::contentrow(int row) const
{
    // A cell without an item reads as empty text, which turns a flag into false and the kind into
    // Content.
    const auto cell = [this, row](int column) {
        const QTableWidgetItem *item = m_contentlist->item(row, column);
        return item ? item->text() : QString();
    };
    TContentMatch m;
    m.pattern = cell(0);
    m.offset = cell(1);
    m.depth = cell(2);
    m.nocase = !cell(3).isEmpty();
    m.regex = !cell(4).isEmpty();
    m.rawbytes = !cell(5).isEmpty();
    m.negated = !cell(6).isEmpty();
    // Unknown kind text gives indexOf() -1, which is raised to 0, so it falls back to Content.
    m.kind = TContentMatch::Kind(std::max<qsizetype>(0, Kinds.indexOf(cell(7))));
    m.modifiers = modifierlist(cell(8));
    return m;
}

// Fills the classtype combo from the manager's classification file and does nothing when the path
// is empty, cannot be resolved or cannot be opened.
void Tformrule::readclassnames()
{
    const TRulePathContext c = m_manageform->manager()->context();
    QString path = c.classification;
    if (path.isEmpty())
        return;
    // A variable must name an existing folder, and ".." is not taken from Snort's folder here.
    if (path.startsWith(u'$')) {
        // The variable ends at the first slash or backslash; indexOf() gives -1 for a separator
        // that is absent, so max picks the one present. For "$RULE_PATH/classification.config" the
        // split is 10 and the reference is "$RULE_PATH".
        const qsizetype split = std::max(path.indexOf(u'/'), path.indexOf(u'\\'));
        // Fewer than two characters before the separator, or no separator at all, leaves no
        // variable name after the "$", so nothing is loaded.
        if (split < 2)
            return;
        const QString reference = path.left(split);
        QString folder;
        for (const TNetVariable &variable : c.variables) {
            // Variable names are compared case-insensitively with the "$" prefix added, and the
            // first match wins.
            if (QString(u'$' + variable.name).compare(reference, Qt::CaseInsensitive) == 0) {
                folder = variable.value;
                break;
            }
        }
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        // The rest of the path after the separator is appended to the variable's folder using the
        // platform's separator.
        path = folder + QDir::separator() + path.mid(split + 1);
    }
    // When resolverulepath finds no file, the combo keeps its current items.
    const std::optional<QString> found = resolverulepath(path, {}, QString(), c.idsrulesetedit);
    if (!found)
        return;
    QFile file(*found);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QComboBox *classes = combo(QStringLiteral("classificationcombo"));
    // The typed or selected class is saved before clear() and put back afterwards, so refreshing
    // the list does not lose it.
    const QString typed = classes->currentText();
    classes->clear();
    classes->addItems(classnames(file.readAll()));
    classes->setEditText(typed);
}

// Offers every network variable as "$name" in the address and port combos; duplicates are skipped
// and the text already typed is kept.
void Tformrule::setvariables()
{
    QStringList items;
    for (const TNetVariable &variable : m_manageform->manager()->context().variables) {
        const QString item = u'$' + variable.name;
        if (!items.contains(item))
            items << item;
    }
    // All four fields get the same list, so port fields also show address variables and the other
    // way round.
    for (const char16_t *name :
         {u"sourceipcombo", u"dstcombo", u"sourceportedit", u"dstportedit"}) {
        QComboBox *field = combo(QString::fromUtf16(name));
        const QString typed = field->currentText();
        field->clear();
        field->addItems(items);
        field->setEditText(typed);
    }
}

void Tformrule::setprotocol(const QString &protocol)
{
    QComboBox *protocols = combo(QStringLiteral("protocolcombo"));
    // Only the three list items stay; a rule's other protocol (ip) is offered while it is loaded,
    // so that the rule is never written back without one.
    while (protocols->count() > Protocols.size())
        protocols->removeItem(protocols->count() - 1);
    // Matching is case-insensitive on trimmed text, so "TCP " selects index 0.
    const QString wanted = protocol.trimmed();
    int index = -1;
    for (int i = 0; i < Protocols.size(); ++i) {
        if (Protocols.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            index = i;
    }
    // An unknown, non-empty protocol such as "ip" becomes a fourth item and is selected, so it is
    // kept when the rule is written back.
    if (index < 0 && !wanted.isEmpty()) {
        protocols->addItem(wanted);
        index = protocols->count() - 1;
    }
    // With an empty protocol the index stays -1, leaving no selection and an empty currentText().
    protocols->setCurrentIndex(index);
}

// Resets header, options and the content editor, leaves content edit mode and reloads the
// classtype list; the order matters because showoptions() also empties the content table and
// reference list.
void Tformrule::clearbuttonClick()
{
    edit(QStringLiteral("nameedit"))->clear();
    radio(QStringLiteral("alertradio"))->setChecked(true);
    // An empty protocol also removes any extra protocol added while a rule was loaded.
    setprotocol(QString());
    for (const char16_t *name :
         {u"sourceipcombo", u"sourceportedit", u"directioncombo", u"dstcombo", u"dstportedit"})
        combo(QString::fromUtf16(name))->setEditText(QString());
    // Default-constructed options reset every option control, the reference list, the content
    // table and both free-text boxes in one pass.
    showoptions(TRuleOptions());
    edit(QStringLiteral("contentedit"))->clear();
    edit(QStringLiteral("offsetedit"))->clear();
    edit(QStringLiteral("depth"))->clear();
    edit(QStringLiteral("contentmodifiersedit"))->clear();
    for (const char16_t *name :
         {u"contentnotbox", u"contentregexbox", u"contentnocasebox", u"rawbyte"})
        check(QString::fromUtf16(name))->setChecked(false);
    // No content type is selected after a clear; contentaddbuttonClick picks Content when the user
    // adds without choosing one.
    combo(QStringLiteral("contenttype"))->setCurrentIndex(-1);
    setcontentediting(false);
    readclassnames();
}

// With more than one selected rule the form is left as it is; with none it is cleared and the
// variable lists refreshed; with exactly one the rule is shown.
void Tformrule::load()
{
    const QList<int> selected = m_manageform->selectedrules();
    if (selected.size() > 1)
        return;
    clearbuttonClick();
    setvariables();
    if (selected.size() == 1) {
        // The entry is read by its row in the manager's rule model, as returned by
        // selectedrules().
        const TRuleEntry &e = m_manageform->manager()->rules()->entry(selected.first());
        edit(QStringLiteral("nameedit"))->setText(e.msg);
        // The action is trimmed and lower-cased before lookup; an unknown action leaves the alert
        // radio set by the clear.
        const qsizetype action = ActionWords.indexOf(e.action.trimmed().toLower());
        if (action >= 0)
            radio(ActionRadios.at(action))->setChecked(true);
        setprotocol(e.protocol);
        combo(QStringLiteral("sourceipcombo"))->setEditText(e.srcaddr.trimmed());
        combo(QStringLiteral("sourceportedit"))->setEditText(e.srcport.trimmed());
        combo(QStringLiteral("directioncombo"))->setEditText(e.direction.trimmed());
        combo(QStringLiteral("dstcombo"))->setEditText(e.dstaddr.trimmed());
        combo(QStringLiteral("dstportedit"))->setEditText(e.dstport.trimmed());
        TRuleOptions o;
        // The rule's option text is parsed into a fresh TRuleOptions, so options missing from the
        // text keep their defaults.
        parseoptions(e.options, o);
        showoptions(o);
    }
}

void Tformrule::reloadrulebuttonClick()
{
    load();
}

// Appends the form's rule as a new, enabled entry regardless of any selection.
void Tformrule::addnewrulebuttonClick()
{
    TRuleEntry e = ruleentry();
    e.enabled = true;
    m_manageform->manager()->rules()->appendrules({e});
    MessageBox::information(this, QStringLiteral("New rule was added to ruleset"));
}

// Replaces the selected rule only when exactly one row is selected, keeping that rule's enabled
// state rather than forcing it on.
void Tformrule::updatebuttonClick()
{
    const QList<int> selected = m_manageform->selectedrules();
    if (selected.size() != 1)
        return;
    RuleTableModel *rules = m_manageform->manager()->rules();
    TRuleEntry e = ruleentry();
    e.enabled = rules->entry(selected.first()).enabled;
    rules->replacerule(selected.first(), e);
    MessageBox::information(this, QStringLiteral("Selected rule was updated"));
}

// While a content row is being edited, the table and the edit, remove, reload and clear buttons
// are disabled so the row index cannot go stale; Add stays enabled to commit the change.
void Tformrule::setcontentediting(bool editing)
{
    m_contentlist->setEnabled(!editing);
    for (const char16_t *name :
         {u"contenteditbutton", u"contentdeletebutton", u"reloadrulebutton", u"clearbutton"})
        named<QWidget>(QString::fromUtf16(name))->setEnabled(!editing);
    // Leaving edit mode resets the row to -1, which makes the next Add append instead of
    // overwrite.
    if (!editing)
        m_contenteditrow = -1;
}

void Tformrule::contentaddbuttonClick()
{
    // An empty pattern is ignored and edit mode, if active, stays on.
    const QString pattern = edit(QStringLiteral("contentedit"))->text();
    if (pattern.isEmpty())
        return;
    QComboBox *type = combo(QStringLiteral("contenttype"));
    // A cleared type combo has index -1, which is changed to Content before the kind is read.
    if (type->currentIndex() < 0)
        type->setCurrentIndex(0);
    TContentMatch m;
    m.pattern = pattern;
    m.offset = edit(QStringLiteral("offsetedit"))->text();
    m.depth = edit(QStringLiteral("depth"))->text();
    m.nocase = check(QStringLiteral("contentnocasebox"))->isChecked();
    m.regex = check(QStringLiteral("contentregexbox"))->isChecked();
    m.rawbytes = check(QStringLiteral("rawbyte"))->isChecked();
    m.negated = check(QStringLiteral("contentnotbox"))->isChecked();
    m.kind = TContentMatch::Kind(type->currentIndex());
    m.modifiers = modifierlist(edit(QStringLiteral("contentmodifiersedit"))->text());
    // In edit mode the stored row is overwritten; otherwise a new row is appended at the end.
    int row = m_contenteditrow;
    if (row < 0) {
        row = m_contentlist->rowCount();
        m_contentlist->insertRow(row);
    }
    setcontentrow(row, m);
    setcontentediting(false);
}

void Tformrule::contenteditbuttonClick()
{
    // Only acts when exactly one row is selected; several or none leave the editor unchanged.
    const QModelIndexList rows = m_contentlist->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return;
    m_contenteditrow = rows.first().row();
    const TContentMatch m = contentrow(m_contenteditrow);
    setcontentediting(true);
    // The row is stored again after switching to edit mode, so Add writes back into the same row.
    m_contenteditrow = rows.first().row();
    edit(QStringLiteral("contentedit"))->setText(m.pattern);
    edit(QStringLiteral("offsetedit"))->setText(m.offset);
    edit(QStringLiteral("depth"))->setText(m.depth);
    check(QStringLiteral("contentnocasebox"))->setChecked(m.nocase);
    check(QStringLiteral("contentregexbox"))->setChecked(m.regex);
    check(QStringLiteral("rawbyte"))->setChecked(m.rawbytes);
    check(QStringLiteral("contentnotbox"))->setChecked(m.negated);
    combo(QStringLiteral("contenttype"))->setCurrentIndex(int(m.kind));
    edit(QStringLiteral("contentmodifiersedit"))->setText(m.modifiers.join(QStringLiteral("; ")));
}

// Removes every selected row, from the highest index down: with rows 1 and 3 selected, row 3 goes
// first so row 1 still names the same row.
void Tformrule::contentdeletebuttonClick()
{
    QList<int> rows;
    for (const QModelIndex &index : m_contentlist->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        m_contentlist->removeRow(row);
}

// Duplicates are allowed, and the edit keeps its text after the item is added.
void Tformrule::refaddbuttonClick()
{
    const QString reference = edit(QStringLiteral("referenceedit"))->text();
    if (!reference.isEmpty())
        m_referencelist->addItem(reference);
}

// Copies the selected reference into the edit only; the list item itself is unchanged, and Add
// would append a new one.
void Tformrule::refeditbuttonClick()
{
    if (const QListWidgetItem *item = m_referencelist->currentItem(); item && item->isSelected())
        edit(QStringLiteral("referenceedit"))->setText(item->text());
}

void Tformrule::refremovebuttonClick()
{
    // takeItem() removes the item from the list and hands it over, so it is deleted here.
    if (QListWidgetItem *item = m_referencelist->currentItem(); item && item->isSelected())
        delete m_referencelist->takeItem(m_referencelist->row(item));
}

// Turns the selected reference into an address with the configured reference hosts, loads it and
// switches to the Explorer tab, which also happens when there is no browser.
void Tformrule::referencebrowserbuttonClick()
{
    const QListWidgetItem *item = m_referencelist->currentItem();
    if (!item || !item->isSelected())
        return;
    edit(QStringLiteral("webpanaddress"))->setText(referencetourl(item->text(), m_hosts));
    webpangobuttonClick();
    m_pages->setCurrentWidget(named<QWidget>(QStringLiteral("explorerpage")));
}

void Tformrule::webpangobuttonClick()
{
    // The address text goes through referencetourl as well, so a "system,id" reference typed into
    // the field is converted the same way.
    const QString address = referencetourl(edit(QStringLiteral("webpanaddress"))->text(), m_hosts);
    if (address.isEmpty() || !m_browser)
        return;
    // fromUserInput() turns loose input such as a bare host name into a full URL before
    // navigating.
    m_browser->navigate(QUrl::fromUserInput(address));
}

void Tformrule::webpanstopbuttonClick()
{
    if (m_browser)
        m_browser->stop();
}

void Tformrule::webbackbuttonClick()
{
    if (m_browser)
        m_browser->back();
}

void Tformrule::webforwardbuttonClick()
{
    if (m_browser)
        m_browser->forward();
}

// Re-enables the manage form when this window closes and accepts the event so the close goes
// ahead.
void Tformrule::closeEvent(QCloseEvent *event)
{
    m_manageform->setEnabled(true);
    event->accept();
}

} // namespace qv
