/*
 * Builds the network-variables page: a list of the model's variables with New, Edit, Delete and a
 * move spin, and a form group that stays hidden until a variable is opened. The edit state lives
 * in m_editor, built on the model; the page converts between its widgets and TVariableEdit through
 * formContents and showForm, and asks the editor to open, accept, cancel, delete or move. While
 * the form is open, setFormOpen disables the list and the New button. The address list comes from
 * a replaceable source, and "Select / Add" appends the chosen address with the chosen CIDR suffix
 * to the form.
 */
#include "console/snortconf/ui/variablespage.h"

#include "common/platform/localaddresses.h"
#include "console/base/ui/moveitem.h"
#include "console/base/ui/namedbutton.h"
#include "console/base/ui/selectedrows.h"
#include "console/base/ui/updownspin.h"
#include "console/snortconf/cidrtable.h"
#include "console/snortconf/snortconfig.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// A typed variable (ipvar, portvar) says so when the pointer rests on its row; it is written back
// with its own keyword.
void showkeyword(QTreeWidgetItem *item, const TNetVariable &variable)
{
    // A plain var gets an empty tip, which shows no tooltip; other keywords get one naming the
    // keyword.
    const QString tip =
        variable.keyword == TVarKeyword::var
            ? QString()
            : QStringLiteral("Defined with \"%1\"").arg(varkeywordtext(variable.keyword));
    // The tip goes on both columns, so it appears wherever the pointer rests on the row.
    item->setToolTip(0, tip);
    item->setToolTip(1, tip);
}

} // namespace

VariablesPage::VariablesPage(TSnortConfig *config, QWidget *parent)
    : QWidget(parent), m_config(config), m_editor(*config), m_addresses(&getlocaladdresses)
{
    setObjectName(QStringLiteral("idsnetvarpan"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(buildList(), 1);
    layout->addWidget(buildForm());
    // The form starts hidden and the list enabled before the first fill.
    setFormOpen(false);
    showvariables();
}

QWidget *VariablesPage::buildList()
{
    auto *area = new QWidget(this);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    m_netvarlist = new QTreeWidget(area);
    m_netvarlist->setObjectName(QStringLiteral("netvarlist"));
    m_netvarlist->setHeaderLabels(
        {QStringLiteral("Variable name"), QStringLiteral("IP Address/Range")});
    m_netvarlist->setRootIsDecorated(false);
    m_netvarlist->setUniformRowHeights(true);
    m_netvarlist->setAllColumnsShowFocus(true);
    m_netvarlist->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_netvarlist->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows cannot be edited in place; changes go only through the form below.
    m_netvarlist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_netvarlist->header()->resizeSection(0, 160);
    m_netvarlist->setMinimumHeight(90);
    connect(m_netvarlist, &QTreeWidget::itemDoubleClicked, this, &VariablesPage::netvarlistClick);
    row->addWidget(m_netvarlist, 1);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    m_newvarbutton =
        newnamedbutton(this, QStringLiteral("newvarbutton"), QStringLiteral("New variable"));
    m_editvarbutton =
        newnamedbutton(this, QStringLiteral("editvarbutton"), QStringLiteral("Edit variable"));
    m_delvarbutton =
        newnamedbutton(this, QStringLiteral("delvarbutton"), QStringLiteral("Delete variable"));
    connect(m_newvarbutton, &QPushButton::clicked, this, &VariablesPage::addnewvar);
    // The Edit button and a double-click both go to netvarlistClick, which works from the current
    // selection.
    connect(m_editvarbutton, &QPushButton::clicked, this, &VariablesPage::netvarlistClick);
    connect(m_delvarbutton, &QPushButton::clicked, this, &VariablesPage::delsomevar);
    m_variablespin = new UpDownSpin(QStringLiteral("Variablespin"), area);
    connect(m_variablespin, &UpDownSpin::upClick, this, &VariablesPage::VariablespinUpClick);
    connect(m_variablespin, &UpDownSpin::downClick, this, &VariablesPage::VariablespinDownClick);
    buttons->addWidget(m_newvarbutton);
    buttons->addWidget(m_editvarbutton);
    buttons->addWidget(m_delvarbutton);
    buttons->addWidget(m_variablespin, 0, Qt::AlignHCenter);
    buttons->addStretch(1);
    row->addLayout(buttons);
    return area;
}

QGroupBox *VariablesPage::buildForm()
{
    m_netgroup = new QGroupBox(QStringLiteral("Network address configuration"), this);
    m_netgroup->setObjectName(QStringLiteral("netgroup"));
    auto *grid = new QGridLayout(m_netgroup);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);

    const auto label = [this](const QString &text, QWidget *buddy) {
        auto *caption = new QLabel(text, m_netgroup);
        caption->setBuddy(buddy);
        return caption;
    };
    const auto lineEdit = [this](const QString &name) {
        auto *edit = new QLineEdit(m_netgroup);
        edit->setObjectName(name);
        return edit;
    };
    const auto radio = [this](const QString &name, const QString &caption) {
        auto *button = new QRadioButton(caption, m_netgroup);
        button->setObjectName(name);
        return button;
    };

    m_varnameedit = lineEdit(QStringLiteral("varnameedit"));
    m_singlenetradio =
        radio(QStringLiteral("singlenetradio"), QStringLiteral("Single host/network/parameter:"));
    // Single is checked by default; formContents checks only the multiple and any radios and
    // otherwise keeps the form value TVariableEdit starts with.
    m_singlenetradio->setChecked(true);
    m_singlenetedit = lineEdit(QStringLiteral("singlenetedit"));
    m_multiplenetradio =
        radio(QStringLiteral("multiplenetradio"), QStringLiteral("Multiple hosts or networks:"));
    m_multiplenetedit = lineEdit(QStringLiteral("multiplenetedit"));
    m_anyradio = radio(QStringLiteral("anyradio"), QStringLiteral("Any"));

    // The value forms in rows across the group, the two lists below them side by side, so
    // that the CIDR rows get the width they need.
    grid->addWidget(label(QStringLiteral("Variable:"), m_varnameedit), 0, 0);
    grid->addWidget(m_varnameedit, 0, 1);
    grid->addWidget(m_singlenetradio, 1, 0);
    grid->addWidget(m_singlenetedit, 1, 1);
    grid->addWidget(m_multiplenetradio, 2, 0);
    grid->addWidget(m_multiplenetedit, 2, 1);
    grid->addWidget(m_anyradio, 3, 0);
    grid->setColumnStretch(1, 1);

    m_multiiplistbox = new QListWidget(m_netgroup);
    m_multiiplistbox->setObjectName(QStringLiteral("multiiplistbox"));
    m_multiiplistbox->setToolTip(QStringLiteral("Select your home network"));
    m_multiiplistbox->setFixedWidth(150);
    auto *addresses = new QVBoxLayout;
    addresses->setSpacing(2);
    addresses->addWidget(label(QStringLiteral("Available IP's:"), m_multiiplistbox));
    addresses->addWidget(m_multiiplistbox, 1);

    m_cidrlist = new QListWidget(m_netgroup);
    m_cidrlist->setObjectName(QStringLiteral("cidrlist"));
    // setips turns a row of this list into a suffix with cidrsuffix(row), so the list must keep
    // the order cidrrows returns.
    m_cidrlist->addItems(cidrrows());
    auto *cidr = new QVBoxLayout;
    cidr->setSpacing(2);
    cidr->addWidget(label(QStringLiteral("CIDR subnet configurations:"), m_cidrlist));
    cidr->addWidget(m_cidrlist, 1);

    auto *lists = new QHBoxLayout;
    lists->setSpacing(8);
    lists->addLayout(addresses);
    lists->addLayout(cidr, 1);
    grid->addLayout(lists, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);

    m_updatebutton = new QPushButton(QStringLiteral("Update"), m_netgroup);
    m_updatebutton->setObjectName(QStringLiteral("ToolbarButton973"));
    m_selectbutton = new QPushButton(QStringLiteral("Select / Add"), m_netgroup);
    m_selectbutton->setObjectName(QStringLiteral("ToolbarButton974"));
    m_varacceptbutton = new QPushButton(QStringLiteral("Apply"), m_netgroup);
    m_varacceptbutton->setObjectName(QStringLiteral("varacceptbutton"));
    m_cancelvar = new QPushButton(QStringLiteral("Cancel"), m_netgroup);
    m_cancelvar->setObjectName(QStringLiteral("cancelvar"));
    connect(m_updatebutton, &QPushButton::clicked, this, &VariablesPage::IPupdatebuttonClick);
    connect(m_selectbutton, &QPushButton::clicked, this, &VariablesPage::setips);
    connect(m_varacceptbutton, &QPushButton::clicked, this, &VariablesPage::acceptvar);
    connect(m_cancelvar, &QPushButton::clicked, this, &VariablesPage::cancelvarset);
    auto *commands = new QHBoxLayout;
    commands->addWidget(m_updatebutton);
    commands->addWidget(m_selectbutton);
    commands->addStretch(1);
    commands->addWidget(m_varacceptbutton);
    commands->addWidget(m_cancelvar);
    grid->addLayout(commands, 5, 0, 1, 2);
    return m_netgroup;
}

void VariablesPage::setaddresssource(std::function<QStringList()> source)
{
    m_addresses = std::move(source);
}

void VariablesPage::showvariables()
{
    // The selection is kept by row index across the rebuild; a kept row past the new end, such as
    // row 5 when four rows remain, gets no item and is skipped.
    const QList<int> selected = selectedrows();
    m_netvarlist->clear();
    QList<QTreeWidgetItem *> items;
    for (const TNetVariable &variable : std::as_const(m_config->netvarlist)) {
        auto *item = new QTreeWidgetItem({variable.name, variable.value});
        showkeyword(item, variable);
        items.append(item);
    }
    m_netvarlist->addTopLevelItems(items);
    for (const int row : selected) {
        if (QTreeWidgetItem *item = m_netvarlist->topLevelItem(row))
            item->setSelected(true);
    }
}

QList<int> VariablesPage::selectedrows() const
{
    return qv::selectedrows(m_netvarlist);
}

void VariablesPage::addnewvar()
{
    m_editor.addnewvar();
    showvariables();
}

void VariablesPage::netvarlistClick()
{
    // The editor gets the current form contents and may fill them from the selected variable; when
    // it returns false the form stays closed and nothing else changes.
    TVariableEdit form = formContents();
    if (!m_editor.netvarlistClick(selectedrows(), form))
        return;
    setFormOpen(true);
    // The list shrinks above the form; the open variable stays in sight.
    m_netvarlist->scrollToItem(m_netvarlist->topLevelItem(m_editor.openrow()));
    // The address list is refreshed each time a variable is opened, before the form values are
    // shown.
    IPupdatebuttonClick();
    showForm(form);
}

void VariablesPage::IPupdatebuttonClick()
{
    // Clearing first keeps repeated Update clicks from adding the same addresses twice.
    m_multiiplistbox->clear();
    if (m_addresses)
        m_multiiplistbox->addItems(m_addresses());
}

void VariablesPage::setips()
{
    const QListWidgetItem *address = m_multiiplistbox->currentItem();
    // An address is added only when the list is non-empty and its current item is also selected; a
    // current item that was deselected adds nothing.
    if (m_multiiplistbox->count() == 0 || !address || !address->isSelected())
        return;
    const QListWidgetItem *cidr = m_cidrlist->currentItem();
    // With no selected CIDR row, -1 is passed to cidrsuffix, which decides the suffix for that
    // case.
    const int row = cidr && cidr->isSelected() ? m_cidrlist->row(cidr) : -1;
    // The whole form is read and written back, so addaddress works on the text as typed and the
    // other fields come back unchanged.
    TVariableEdit form = formContents();
    form.addaddress(address->text(), cidrsuffix(row));
    showForm(form);
}

void VariablesPage::acceptvar()
{
    // The open row is read before acceptvar; after a successful accept only that row's item is
    // updated in place, so the rest of the list and its selection stay as they were.
    const int row = m_editor.openrow();
    if (!m_editor.acceptvar(formContents()))
        return;
    setFormOpen(false);
    if (QTreeWidgetItem *item = m_netvarlist->topLevelItem(row)) {
        const TNetVariable &variable = m_config->netvarlist.at(row);
        item->setText(0, variable.name);
        item->setText(1, variable.value);
        showkeyword(item, variable);
    }
}

void VariablesPage::cancelvarset()
{
    m_editor.cancelvarset();
    setFormOpen(false);
}

void VariablesPage::delsomevar()
{
    const QList<int> rows = selectedrows();
    if (!m_editor.delsomevar(rows))
        return;
    setFormOpen(false);
    // The selection is cleared before the rebuild because after a deletion the old row indices
    // would select different variables.
    m_netvarlist->clearSelection();
    showvariables();
}

void VariablesPage::VariablespinUpClick()
{
    moveSelected(true);
}

void VariablesPage::VariablespinDownClick()
{
    moveSelected(false);
}

void VariablesPage::moveSelected(bool up)
{
    const QList<int> rows = selectedrows();
    // A negative result means the editor moved nothing, and the tree is left alone.
    if (m_editor.movevariable(rows, up) < 0)
        return;
    const int row = rows.constFirst();
    // Only the first selected row's item moves in the tree; its target is row - 1 going up and row
    // + 2 going down, so row 3 gives 2 or 5.
    moveitem(m_netvarlist, row, up ? row - 1 : row + 2);
}

void VariablesPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Refilling on every show keeps the list in step with the model whenever the page becomes
    // visible.
    showvariables();
}

TVariableEdit VariablesPage::formContents() const
{
    TVariableEdit form;
    form.name = m_varnameedit->text();
    form.single = m_singlenetedit->text();
    form.multiple = m_multiplenetedit->text();
    // Multiple takes precedence over any when reading the radios.
    if (m_multiplenetradio->isChecked())
        form.form = TVariableForm::multiple;
    else if (m_anyradio->isChecked())
        form.form = TVariableForm::any;
    return form;
}

void VariablesPage::showForm(const TVariableEdit &form)
{
    m_varnameedit->setText(form.name);
    m_singlenetedit->setText(form.single);
    m_multiplenetedit->setText(form.multiple);
    switch (form.form) {
    case TVariableForm::single:
        m_singlenetradio->setChecked(true);
        break;
    case TVariableForm::multiple:
        m_multiplenetradio->setChecked(true);
        break;
    case TVariableForm::any:
        m_anyradio->setChecked(true);
        break;
    }
}

void VariablesPage::setFormOpen(bool open)
{
    // While the form is open the list and New are disabled, so no other variable can be opened;
    // Edit, Delete and the spin keep their state.
    m_netvarlist->setEnabled(!open);
    m_newvarbutton->setEnabled(!open);
    m_netgroup->setVisible(open);
}

} // namespace qv
