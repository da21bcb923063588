/*
 * Runs the output step of the configuration wizard. A tree mirrors the configuration's output
 * items, with buttons to add, delete, edit and create rule types, and a second column holds one
 * form per plugin kind, at most one shown at a time. Adding or editing shows a form; its Add
 * signal runs the matching compose function, and store() writes the line into TSnortConfig's
 * output tree, calls dowriteconf and rebuilds the tree widget. m_open holds the position of the
 * item being edited; while it is set, the tree and list buttons are disabled and the
 * configuration's output list is locked.
 */
#include "console/snortconf/ui/outputwizardpage.h"

#include "console/base/ui/messagebox.h"
#include "console/base/ui/namedbutton.h"
#include "console/snortconf/outputformfill.h"
#include "console/snortconf/snortconfig.h"
#include "console/snortconf/ui/outputcsvform.h"
#include "console/snortconf/ui/outputdatabaseform.h"
#include "console/snortconf/ui/outputfileform.h"
#include "console/snortconf/ui/outputkindicons.h"
#include "console/snortconf/ui/outputsnmpform.h"
#include "console/snortconf/ui/outputsyslogform.h"
#include "console/snortconf/ui/outputxmlform.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// Each tree row carries its TOutputKind as an int under this role.
constexpr int KindRole = Qt::UserRole;

// One entry of the Add menu: the action's object name, its caption, and the kind whose form it
// opens.
struct PluginEntry
{
    const char *name;
    const char *caption;
    TOutputKind kind;
};

// The "Add" menu, in its order.
constexpr PluginEntry PluginEntries[] = {
    {"filepluginmenu", "File alert/log plugin", TOutputKind::file},
    {"databasepluginmenu", "Database alert/log plugin", TOutputKind::database},
    {"syslogpluginmenu", "Syslog alert plugin", TOutputKind::syslog},
    {"xmlpluginmenu", "XML alert/log plugin", TOutputKind::xml},
    {"snmppluginmenu", "SNMP alert plugin", TOutputKind::snmp},
    {"csvpluginmenu", "CSV alert plugin", TOutputKind::csv},
};

} // namespace

OutputWizardPage::OutputWizardPage(TSnortConfig *config, QWidget *parent)
    : QWidget(parent), m_config(config)
{
    setObjectName(QStringLiteral("outputwizardpage"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(8);
    // The tree column takes all spare width; the form column has a fixed width.
    layout->addWidget(buildTreeColumn(), 1);
    layout->addWidget(buildFormColumn());
    // Both columns must exist first: hideforms walks the form pointers, and the first rebuild
    // fills the tree created by buildTreeColumn.
    hideforms();
    refreshtree();
    // Each newly read configuration rebuilds the tree with nothing selected.
    connect(m_config, &TSnortConfig::configurationread, this, &OutputWizardPage::refreshtree);
}

QWidget *OutputWizardPage::buildTreeColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_outputtree = new QTreeWidget(column);
    m_outputtree->setObjectName(QStringLiteral("outputtree"));
    m_outputtree->setHeaderHidden(true);
    // Several rows can be selected for Delete, while Edit needs exactly one.
    m_outputtree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whole lines, with a horizontal scroll bar when they are long.
    m_outputtree->setTextElideMode(Qt::ElideNone);
    m_outputtree->header()->setStretchLastSection(false);
    m_outputtree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_outputtree, 1);
    // Double-click shares Edit's slot. While an item is open the tree is disabled, so only the
    // button, then labelled Cancel, can reach editclick's cancel branch.
    connect(m_outputtree, &QTreeWidget::itemDoubleClicked, this, &OutputWizardPage::editclick);

    m_preaddplugin = newnamedbutton(column, QStringLiteral("preaddplugin"), QStringLiteral("Add"));
    auto *menu = new QMenu(m_preaddplugin);
    menu->setObjectName(QStringLiteral("preaddpluginmenu"));
    for (const PluginEntry &entry : PluginEntries) {
        QAction *action = menu->addAction(QLatin1String(entry.caption));
        action->setObjectName(QLatin1String(entry.name));
        const TOutputKind kind = entry.kind;
        // kind is copied into the lambda so each action opens its own form.
        connect(action, &QAction::triggered, this, [this, kind] { addplugclick(kind); });
    }
    m_preaddplugin->setMenu(menu);
    m_predeletebutton =
        newnamedbutton(column, QStringLiteral("predeletebutton"), QStringLiteral("Delete"));
    m_preeditbutton =
        newnamedbutton(column, QStringLiteral("preeditbutton"), QStringLiteral("Edit"));
    connect(m_predeletebutton, &QPushButton::clicked, this,
            &OutputWizardPage::predeletebuttonClick);
    connect(m_preeditbutton, &QPushButton::clicked, this, &OutputWizardPage::editclick);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    for (QPushButton *button : {m_preaddplugin, m_predeletebutton, m_preeditbutton})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    auto *label = new QLabel(QStringLiteral("Name of ruletype:"), column);
    m_outputcreatetypeedit = new QLineEdit(column);
    m_outputcreatetypeedit->setObjectName(QStringLiteral("outputcreatetypeedit"));
    m_outputcreatetypeedit->setMaxLength(12);
    label->setBuddy(m_outputcreatetypeedit);
    layout->addWidget(label);
    layout->addWidget(m_outputcreatetypeedit);

    m_ruletypealertradio = new QRadioButton(QStringLiteral("Alert"), column);
    m_ruletypealertradio->setObjectName(QStringLiteral("ruletypealertradio"));
    m_ruletypealertradio->setChecked(true);
    m_ruletypelogradio = new QRadioButton(QStringLiteral("Log"), column);
    m_ruletypelogradio->setObjectName(QStringLiteral("ruletypelogradio"));
    QPushButton *create =
        newnamedbutton(column, QStringLiteral("createtypebutton"), QStringLiteral("Create type"));
    connect(create, &QPushButton::clicked, this, &OutputWizardPage::outputcreatenode);
    auto *ruletype = new QHBoxLayout;
    ruletype->setSpacing(6);
    ruletype->addWidget(m_ruletypealertradio);
    ruletype->addWidget(m_ruletypelogradio);
    ruletype->addStretch(1);
    ruletype->addWidget(create);
    layout->addLayout(ruletype);
    return column;
}

QWidget *OutputWizardPage::buildFormColumn()
{
    auto *column = new QWidget(this);
    // All six forms share this fixed 300 pixel column, stacked in forms() order. The trailing
    // stretch keeps the visible form at the top.
    column->setFixedWidth(300);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_fileform = new OutputFileForm(column);
    m_syslogform = new OutputSyslogForm(column);
    m_databaseform = new OutputDatabaseForm(column);
    m_xmlform = new OutputXmlForm(column);
    m_snmpform = new OutputSnmpForm(column);
    m_csvform = new OutputCsvForm(column);
    m_fileform->setObjectName(QStringLiteral("fileoutputgroup"));
    m_syslogform->setObjectName(QStringLiteral("syslogoutputgroup"));
    m_databaseform->setObjectName(QStringLiteral("databaseoutputgroup"));
    m_xmlform->setObjectName(QStringLiteral("xmloutputgroup"));
    m_snmpform->setObjectName(QStringLiteral("snmpoutputgroup"));
    m_csvform->setObjectName(QStringLiteral("csvoutputgroup"));
    for (QGroupBox *form : forms())
        layout->addWidget(form);
    layout->addStretch(1);

    connect(m_fileform, &OutputFileForm::addClicked, this, &OutputWizardPage::addfilelog);
    connect(m_syslogform, &OutputSyslogForm::addClicked, this, &OutputWizardPage::addsyslog);
    connect(m_databaseform, &OutputDatabaseForm::addClicked, this, &OutputWizardPage::adddatabase);
    connect(m_xmlform, &OutputXmlForm::addClicked, this, &OutputWizardPage::addxmlbuttonClick);
    connect(m_snmpform, &OutputSnmpForm::addClicked, this, &OutputWizardPage::addnetbuttonClick);
    connect(m_csvform, &OutputCsvForm::addClicked, this, &OutputWizardPage::addcsvbuttonClick);
    return column;
}

void OutputWizardPage::refreshtree()
{
    rebuild({});
}

bool OutputWizardPage::editing() const
{
    return m_open.has_value();
}

// Calls dowriteconf first, then shows only the form for kind. Kinds without a form (ruletype,
// typeline, none) leave every form hidden. openforedit also ends here once it has filled a form.
void OutputWizardPage::addplugclick(TOutputKind kind)
{
    m_config->dowriteconf();
    hideforms();
    if (QGroupBox *form = formof(kind))
        form->show();
}

// Each add slot composes its form's values into a line and hands it to store() with the kind,
// which either replaces the open item or adds a new one.
void OutputWizardPage::addfilelog()
{
    store(composefileoutput(m_fileform->form()), TOutputKind::file);
}

void OutputWizardPage::addsyslog()
{
    store(composesyslogoutput(m_syslogform->form()), TOutputKind::syslog);
}

void OutputWizardPage::adddatabase()
{
    store(composedatabaseoutput(m_databaseform->form()), TOutputKind::database);
}

void OutputWizardPage::addxmlbuttonClick()
{
    store(composexmloutput(m_xmlform->form()), TOutputKind::xml);
}

void OutputWizardPage::addnetbuttonClick()
{
    store(composesnmpoutput(m_snmpform->form()), TOutputKind::snmp);
}

// This is the only add slot that acts on a false result from store().
void OutputWizardPage::addcsvbuttonClick()
{
    // Without a file nothing is stored, yet the open item is let go and the form stays.
    if (!store(composecsvoutput(m_csvform->form()), TOutputKind::csv) && m_open)
        endedit();
}

void OutputWizardPage::outputcreatenode()
{
    const QString name = m_outputcreatetypeedit->text();
    if (name.isEmpty())
        return;
    m_config->dowriteconf();
    const bool log = m_ruletypelogradio->isChecked();
    TOutputTree &tree = m_config->outputtree;
    // While editing, Create type renames the open item only if it still exists and is a rule type;
    // otherwise the click does nothing and the edit stays open. The renamed item is selected when
    // renameruletype returns a position.
    if (m_open) {
        const TOutputItem *open = tree.item(*m_open);
        if (!open || open->kind != TOutputKind::ruletype)
            return;
        const std::optional<TOutputPosition> renamed = tree.renameruletype(*m_open, name, log);
        endedit();
        rebuild(renamed ? QList<TOutputPosition>{*renamed} : QList<TOutputPosition>{});
        return;
    }
    // The selection is read before rebuild clears the tree widget, then restored by position after
    // the new rule type is created.
    const QList<TOutputPosition> selection = selectedpositions();
    tree.createruletype(name, log);
    rebuild(selection);
}

// Removes every selected item in one call, then calls dowriteconf and rebuilds with nothing
// selected. With no selection nothing happens.
void OutputWizardPage::predeletebuttonClick()
{
    const QList<TOutputPosition> positions = selectedpositions();
    if (positions.isEmpty())
        return;
    m_config->outputtree.removeall(positions);
    m_config->dowriteconf();
    rebuild({});
}

void OutputWizardPage::editclick()
{
    // While an item is open the button reads Cancel. This branch clears the type name, hides the
    // forms and releases the item without changing the tree.
    if (m_open) {
        m_outputcreatetypeedit->clear();
        hideforms();
        endedit();
        return;
    }
    const QList<TOutputPosition> selection = selectedpositions();
    // Editing needs exactly one selected row; with none or several, the click is ignored.
    if (selection.size() != 1)
        return;
    const TOutputItem *item = m_config->outputtree.item(selection.first());
    if (!item)
        return;
    // The item is copied before dowriteconf runs, so openforedit reads nothing through a pointer
    // into the tree after that call.
    const TOutputItem open = *item;
    m_config->dowriteconf();
    beginedit(selection.first());
    openforedit(open);
}

// Each form is first read back, the fill function writes in what it takes from the item's line,
// and the result is set again. Fields the fill leaves untouched therefore keep what the form
// already showed. addplugclick then shows the form.
void OutputWizardPage::openforedit(const TOutputItem &item)
{
    switch (item.kind) {
    case TOutputKind::file: {
        TFileOutputForm form = m_fileform->form();
        fillfileoutputform(item.text, form);
        m_fileform->setForm(form);
        addplugclick(item.kind);
        return;
    }
    case TOutputKind::syslog: {
        TSyslogOutputForm form = m_syslogform->form();
        fillsyslogoutputform(item.text, form);
        m_syslogform->setForm(form);
        addplugclick(item.kind);
        return;
    }
    case TOutputKind::database: {
        TDatabaseOutputForm form = m_databaseform->form();
        // When filldatabaseoutputform returns false, the edit ends at once and no form is shown.
        if (!filldatabaseoutputform(item.text, form)) {
            endedit();
            return;
        }
        m_databaseform->setForm(form);
        addplugclick(item.kind);
        return;
    }
    case TOutputKind::xml: {
        TXmlOutputForm form = m_xmlform->form();
        fillxmloutputform(item.text, form);
        m_xmlform->setForm(form);
        addplugclick(item.kind);
        return;
    }
    case TOutputKind::csv: {
        // A line without a colon shows no form; the item stays open until "Cancel".
        TCsvOutputForm form = m_csvform->form();
        if (!fillcsvoutputform(item.text, form))
            return;
        m_csvform->setForm(form);
        addplugclick(item.kind);
        return;
    }
    case TOutputKind::ruletype:
        // "Create type" completes the edit.
        m_outputcreatetypeedit->setText(item.text);
        return;
    // Items of these kinds cannot be edited here: the item is released at once and the tree
    // becomes usable again.
    case TOutputKind::snmp:
    case TOutputKind::typeline:
    case TOutputKind::none:
        endedit();
        return;
    }
}

QGroupBox *OutputWizardPage::formof(TOutputKind kind) const
{
    switch (kind) {
    case TOutputKind::file:
        return m_fileform;
    case TOutputKind::syslog:
        return m_syslogform;
    case TOutputKind::database:
        return m_databaseform;
    case TOutputKind::xml:
        return m_xmlform;
    case TOutputKind::snmp:
        return m_snmpform;
    case TOutputKind::csv:
        return m_csvform;
    case TOutputKind::ruletype:
    case TOutputKind::typeline:
    case TOutputKind::none:
        break;
    }
    return nullptr;
}

// This order is the top to bottom order of the form column.
QList<QGroupBox *> OutputWizardPage::forms() const
{
    return {m_fileform, m_syslogform, m_databaseform, m_xmlform, m_snmpform, m_csvform};
}

void OutputWizardPage::hideforms()
{
    for (QGroupBox *form : forms())
        form->hide();
}

// Every message is shown in its own box first, even when a line is produced. Without a line, store
// returns false and leaves the form shown and any edit open. Otherwise the form is hidden, and the
// line either replaces the open item's text or is passed to addplugin with the selected current
// row. The replaced item is then selected at the position settext returns. Both paths call
// dowriteconf before rebuilding.
bool OutputWizardPage::store(const TComposedOutput &composed, TOutputKind kind)
{
    for (const QString &message : composed.messages)
        MessageBox::information(this, message);
    if (!composed.line)
        return false;
    if (QGroupBox *form = formof(kind))
        form->hide();
    TOutputTree &tree = m_config->outputtree;
    if (m_open) {
        const TOutputPosition moved = tree.settext(*m_open, *composed.line);
        // The edit ends, unlocking the output list, before dowriteconf runs.
        endedit();
        m_config->dowriteconf();
        rebuild({moved});
        return true;
    }
    const QList<TOutputPosition> selection = selectedpositions();
    tree.addplugin(*composed.line, kind, selectedforadd());
    m_config->dowriteconf();
    rebuild(selection);
    return true;
}

void OutputWizardPage::beginedit(TOutputPosition position)
{
    // A form left open from before would otherwise store its line into the open item.
    hideforms();
    m_open = position;
    showeditmode(true);
}

void OutputWizardPage::endedit()
{
    m_open.reset();
    showeditmode(false);
}

// Locks the configuration's output list while an item is open and disables the tree, Add and
// Delete. Edit is relabelled Cancel to match editclick's first branch, which it takes whenever
// m_open is set.
void OutputWizardPage::showeditmode(bool open)
{
    m_config->setlocked(TEditList::output, open);
    m_outputtree->setEnabled(!open);
    m_preaddplugin->setEnabled(!open);
    m_predeletebutton->setEnabled(!open);
    m_preeditbutton->setText(open ? QStringLiteral("Cancel") : QStringLiteral("Edit"));
}

QList<TOutputPosition> OutputWizardPage::selectedpositions() const
{
    QList<TOutputPosition> positions;
    for (QTreeWidgetItem *item : m_outputtree->selectedItems())
        positions.append(positionof(item));
    return positions;
}

// The current row counts only while it is selected, so after a Ctrl+click deselects it, addplugin
// gets nullopt.
std::optional<TOutputPosition> OutputWizardPage::selectedforadd() const
{
    QTreeWidgetItem *current = m_outputtree->currentItem();
    if (!current || !current->isSelected())
        return std::nullopt;
    return positionof(current);
}

// Only two levels exist. A child gives {parent's top index, its index under the parent}, and a top
// row gives {its index, -1}. For example, the second child of the first top row is {0, 1} and the
// third top row is {2, -1}.
TOutputPosition OutputWizardPage::positionof(QTreeWidgetItem *item) const
{
    if (QTreeWidgetItem *parent = item->parent())
        return {m_outputtree->indexOfTopLevelItem(parent), parent->indexOfChild(item)};
    return {m_outputtree->indexOfTopLevelItem(item), -1};
}

// The widget is recreated from the model each time rather than edited in place, and only one level
// of children under each top item is added.
void OutputWizardPage::rebuild(const QList<TOutputPosition> &selection)
{
    m_outputtree->clear();
    auto newitem = [](const TOutputItem &item) {
        auto *row = new QTreeWidgetItem(QStringList{item.text});
        row->setIcon(0, outputkindicon(item.kind));
        row->setData(0, KindRole, static_cast<int>(item.kind));
        row->setToolTip(0, item.text);
        return row;
    };
    for (const TOutputItem &item : m_config->outputtree.items()) {
        QTreeWidgetItem *top = newitem(item);
        for (const TOutputItem &child : item.children)
            top->addChild(newitem(child));
        m_outputtree->addTopLevelItem(top);
    }
    m_outputtree->expandAll();
    // Positions that no longer exist are skipped, because topLevelItem and child return nullptr
    // when out of range.
    for (const TOutputPosition &position : selection) {
        QTreeWidgetItem *row = m_outputtree->topLevelItem(position.top);
        if (row && !position.istoplevel())
            row = row->child(position.child);
        if (!row)
            continue;
        row->setSelected(true);
        // NoUpdate makes the row current without touching the selection just set, so the last
        // restored row is the one selectedforadd reports.
        m_outputtree->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    }
}

} // namespace qv
