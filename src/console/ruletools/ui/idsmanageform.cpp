/*
 * Runs the ruleset management window, which has two panels, and showmode keeps only one of them
 * visible. The rule panel shows the manager's rule model through a filter proxy. Every selection
 * is mapped back to source rows before it reaches the model, and source rows are mapped forward to
 * select them again. The classification panel edits the manager's class model in place, with an
 * add/edit mode kept in m_classeditrow. The rule wizard and the import window are attached after
 * construction. This window disables itself while either one is open. On close it offers to save
 * modified rules and then calls the callback given to setclosed.
 */
#include "console/ruletools/ui/idsmanageform.h"

#include "console/base/ui/messagebox.h"
#include "console/ruletools/rulesetmanager.h"
#include "console/ruletools/ui/formrule.h"
#include "console/ruletools/ui/idsimport.h"
#include "console/ruletools/ui/rulefilterproxy.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {

namespace {

QPushButton *namedbutton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// Clicks select whole rows, and Ctrl/Shift extend the selection. Cells cannot be edited in place,
// so changes go through the wizard or the class fields. Rows are 20 px high with no row-number
// header.
QTableView *tableview(const QString &name, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setSectionsClickable(true);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

// selectedRows gives one column-0 index per fully selected row. With a filter these are proxy rows
// and are mapped to model rows. The result is sorted no matter what order the rows were clicked
// in: proxy rows 0 and 1 that map to source rows 5 and 2 give [2, 5].
QList<int> sourcerows(const QTableView *view, const QSortFilterProxyModel *filter)
{
    QList<int> rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows << (filter ? filter->mapToSource(index).row() : index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

Tidsmanageform::Tidsmanageform(RulesetManager *manager, QWidget *parent)
    : QWidget(parent, Qt::Window), m_manager(manager)
{
    setObjectName(QStringLiteral("idsmanageform"));
    setWindowTitle(QStringLiteral("Quorvane Ruleset management"));
    resize(1000, 600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both panels must exist before showmode runs, because it uses both pointers.
    m_rulelistpanel = buildrulepanel();
    m_classpanel = buildclasspanel();
    layout->addWidget(m_rulelistpanel);
    layout->addWidget(m_classpanel);
    showmode(true);

    RuleTableModel *rules = m_manager->rules();
    // The count label is refreshed when the model reports new counts and when it is reset.
    connect(rules, &RuleTableModel::countschanged, this, &Tidsmanageform::showcounts);
    connect(rules, &RuleTableModel::modelReset, this, &Tidsmanageform::showcounts);
    showcounts();
}

QWidget *Tidsmanageform::buildrulepanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("rulelistpanel"));
    auto *layout = new QVBoxLayout(panel);

    auto *names = new QHBoxLayout;
    names->addWidget(new QLabel(QStringLiteral("Filename:"), panel));
    m_rulename = new QLabel(panel);
    m_rulename->setObjectName(QStringLiteral("rulename"));
    m_rulename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    names->addWidget(m_rulename, 1);
    m_rulefilteredit = new QLineEdit(panel);
    m_rulefilteredit->setObjectName(QStringLiteral("rulefilteredit"));
    m_rulefilteredit->setPlaceholderText(QStringLiteral("Filter (message, sid, options)"));
    m_rulefilteredit->setClearButtonEnabled(true);
    m_rulefilteredit->setMinimumWidth(260);
    names->addWidget(m_rulefilteredit);
    layout->addLayout(names);

    m_idsrulelist = tableview(QStringLiteral("idsrulelist"), panel);
    // Sorting still happens in the source model through sortby, and the proxy only filters. Any
    // index taken from m_idsrulelist is a proxy index.
    m_filter = new RuleFilterProxy(this);
    m_filter->setSourceModel(m_manager->rules());
    m_idsrulelist->setModel(m_filter);
    // A caption wider than its column's usual content ("Direction") keeps its full width.
    const int widths[] = {200, 45, 55, 80, 60, 40, 80, 60, 500};
    const QHeaderView *captions = m_idsrulelist->horizontalHeader();
    // widths[column] is read for every model column, so the array needs at least ColumnCount
    // entries, in column order.
    for (int column = 0; column < RuleTableModel::ColumnCount; ++column)
        m_idsrulelist->setColumnWidth(column,
                                      std::max(widths[column], captions->sectionSizeHint(column)));
    layout->addWidget(m_idsrulelist, 1);
    // The "shown" count comes from the proxy. Filtering does not change the source model, so its
    // signals would not refresh the label, and it is refreshed here.
    connect(m_rulefilteredit, &QLineEdit::textChanged, this, [this](const QString &text) {
        static_cast<RuleFilterProxy *>(m_filter)->settext(text);
        showcounts();
    });
    connect(m_idsrulelist->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &Tidsmanageform::idsrulelistColumnClick);
    // The double-clicked cell is not used. The wizard loads from the current selection, which the
    // click has already set to that row.
    connect(m_idsrulelist, &QTableView::doubleClicked, this,
            &Tidsmanageform::idseditrulebuttonClick);

    // Stays hidden until showfilename finds lines the manager kept but could not parse.
    m_keptlineslabel = new QLabel(panel);
    m_keptlineslabel->setObjectName(QStringLiteral("keptlineslabel"));
    m_keptlineslabel->setWordWrap(true);
    layout->addWidget(m_keptlineslabel);

    auto *bar = new QHBoxLayout;
    auto *spin = new QWidget(panel);
    spin->setObjectName(QStringLiteral("idsrulesetspin"));
    auto *spinlayout = new QVBoxLayout(spin);
    spinlayout->setContentsMargins(0, 0, 0, 0);
    spinlayout->setSpacing(0);
    // Two small arrow buttons stacked with no spacing act as a spin control that moves the
    // selected rule up or down.
    for (const bool up : {true, false}) {
        auto *arrow = new QToolButton(spin);
        arrow->setObjectName(up ? QStringLiteral("idsrulesetspinup")
                                : QStringLiteral("idsrulesetspindown"));
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFixedSize(22, 13);
        spinlayout->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this,
                up ? &Tidsmanageform::idsrulesetspinUpClick
                   : &Tidsmanageform::idsrulesetspinDownClick);
    }
    bar->addWidget(spin);
    // Names and captions are paired with handlers by index, so both arrays must list the six
    // buttons in the same order.
    const std::pair<const char16_t *, const char16_t *> buttons[] = {
        {u"idseditrulebutton", u"Add/edit rule"},    {u"idsruledeletebutton", u"Delete rule(s)"},
        {u"idsinversebutton", u"Inverse selection"}, {u"importbutton", u"Import"},
        {u"reloadbutton", u"Reload ruleset"},        {u"idsrulesavebutton", u"Save ruleset"}};
    const std::array<void (Tidsmanageform::*)(), 6> handlers{
        &Tidsmanageform::idseditrulebuttonClick, &Tidsmanageform::idsruledeletebuttonClick,
        &Tidsmanageform::idsinversebuttonClick,  &Tidsmanageform::importbuttonClick,
        &Tidsmanageform::reloadbuttonClick,      &Tidsmanageform::idsrulesavebuttonClick};
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        QPushButton *button = namedbutton(QString::fromUtf16(buttons[i].first),
                                          QString::fromUtf16(buttons[i].second), panel);
        connect(button, &QPushButton::clicked, this, handlers[i]);
        bar->addWidget(button);
    }
    bar->addStretch(1);
    m_rulecountlabel = new QLabel(panel);
    m_rulecountlabel->setObjectName(QStringLiteral("rulecountlabel"));
    bar->addWidget(m_rulecountlabel);
    layout->addLayout(bar);
    return panel;
}

QWidget *Tidsmanageform::buildclasspanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("classpanel"));
    auto *layout = new QVBoxLayout(panel);

    // The class table uses the model directly, with no proxy, so selectedclasses maps nothing.
    m_idsclasslist = tableview(QStringLiteral("idsclasslist"), panel);
    m_idsclasslist->setModel(m_manager->classes());
    m_idsclasslist->setColumnWidth(0, 150);
    m_idsclasslist->setColumnWidth(1, 320);
    m_idsclasslist->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_idsclasslist, 1);
    connect(m_idsclasslist->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &Tidsmanageform::idsclasslistColumnClick);

    auto *fields = new QFormLayout;
    // The edit is written through the reference into the member pointer passed in, which then
    // points at the new field.
    const auto field = [&](QLineEdit *&edit, const QString &name, const QString &caption) {
        edit = new QLineEdit(panel);
        edit->setObjectName(name);
        fields->addRow(caption, edit);
    };
    field(m_classtypeedit, QStringLiteral("classtypeedit"), QStringLiteral("Classtype:"));
    field(m_classdescedit, QStringLiteral("classdescedit"), QStringLiteral("Description:"));
    field(m_classpriorityedit, QStringLiteral("classpriorityedit"), QStringLiteral("Priority:"));
    layout->addLayout(fields);

    auto *bar = new QHBoxLayout;
    m_idsclassaddbutton =
        namedbutton(QStringLiteral("idsclassaddbutton"), QStringLiteral("Add"), panel);
    QPushButton *edit =
        namedbutton(QStringLiteral("idsclasseditbutton"), QStringLiteral("Edit"), panel);
    m_idsclassdeletebutton =
        namedbutton(QStringLiteral("idsclassdeletebutton"), QStringLiteral("Delete"), panel);
    QPushButton *save = namedbutton(QStringLiteral("idsclasssavebutton"),
                                    QStringLiteral("Save classifications"), panel);
    connect(m_idsclassaddbutton, &QPushButton::clicked, this,
            &Tidsmanageform::idsclassaddbuttonClick);
    connect(edit, &QPushButton::clicked, this, &Tidsmanageform::idsclasseditbuttonClick);
    connect(m_idsclassdeletebutton, &QPushButton::clicked, this,
            &Tidsmanageform::idsclassdeletebuttonClick);
    connect(save, &QPushButton::clicked, this, &Tidsmanageform::idsclasssavebuttonClick);
    for (QWidget *button :
         {static_cast<QWidget *>(m_idsclassaddbutton), static_cast<QWidget *>(edit),
          static_cast<QWidget *>(m_idsclassdeletebutton), static_cast<QWidget *>(save)})
        bar->addWidget(button);
    // Shows "-" until classifications are read or saved.
    m_confname = new QLabel(QStringLiteral("-"), panel);
    m_confname->setObjectName(QStringLiteral("confname"));
    bar->addWidget(m_confname, 1);
    layout->addLayout(bar);
    return panel;
}

RulesetManager *Tidsmanageform::manager() const
{
    return m_manager;
}

// Until this is set, "Add/edit rule" and double-click do nothing.
void Tidsmanageform::setwizard(Tformrule *wizard)
{
    m_wizard = wizard;
}

// Until this is set, "Import" does nothing.
void Tidsmanageform::setimport(Tidsimport *import)
{
    m_import = import;
}

void Tidsmanageform::setclosed(std::function<void()> closed)
{
    m_closed = std::move(closed);
}

void Tidsmanageform::showmode(bool rules)
{
    m_rulelistpanel->setVisible(rules);
    m_classpanel->setVisible(!rules);
}

bool Tidsmanageform::rulemode() const
{
    // isHidden reflects only this panel's own hide/show state. So the answer is right even before
    // the window itself is shown, when isVisible would be false.
    return !m_rulelistpanel->isHidden();
}

void Tidsmanageform::showfilename()
{
    m_rulename->setText(m_manager->rulefile());
    const int kept = m_manager->keptcandidates();
    // The text is always updated. The label is visible only when the manager kept at least one
    // line, so it disappears after reloading a file that has none.
    m_keptlineslabel->setVisible(kept > 0);
    m_keptlineslabel->setText(
        QStringLiteral("%1 line(s) of this file look like rules but do not fit the rule format; "
                       "they are not in the table and are saved as they stand.")
            .arg(kept));
}

void Tidsmanageform::showcounts()
{
    const RuleTableModel *rules = m_manager->rules();
    // Shown counts proxy rows and total counts source rows. With 120 rules, 100 enabled and a
    // filter matching 8, the label reads "8 shown / 100 enabled / 120 total".
    m_rulecountlabel->setText(QStringLiteral("%1 shown / %2 enabled / %3 total")
                                  .arg(m_filter->rowCount())
                                  .arg(rules->enabledcount())
                                  .arg(rules->rowCount()));
}

void Tidsmanageform::openrulefile(const QString &path)
{
    // The manager's rules are cleared before the file is read, which the import path does not do.
    m_manager->clearrules();
    m_manager->readlib(path, true);
    showfilename();
    showmode(true);
    show();
    raise();
}

bool Tidsmanageform::readclassifications()
{
    // On failure the window is not shown and the file label keeps its old text.
    if (!m_manager->readclassifications())
        return false;
    m_confname->setText(m_manager->classificationfile());
    showmode(false);
    show();
    raise();
    return true;
}

QList<int> Tidsmanageform::selectedrules() const
{
    return sourcerows(m_idsrulelist, m_filter);
}

void Tidsmanageform::selectrule(int row)
{
    // Turns a model row into a proxy index. If the filter hides that row, the index is invalid and
    // nothing is selected or scrolled.
    const QModelIndex index = m_filter->mapFromSource(m_manager->rules()->index(row, 0));
    m_idsrulelist->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    // NoUpdate moves the current row to the selected rule without changing the selection made
    // above.
    m_idsrulelist->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_idsrulelist->scrollTo(index);
}

QList<int> Tidsmanageform::selectedclasses() const
{
    return sourcerows(m_idsclasslist, nullptr);
}

void Tidsmanageform::idseditrulebuttonClick()
{
    // With no rule selected the wizard still opens, and load leaves the form empty. With several
    // selected it does not open.
    if (!m_wizard || selectedrules().size() > 1)
        return;
    m_wizard->load();
    setEnabled(false);
    m_wizard->show();
    m_wizard->raise();
}

void Tidsmanageform::idsruledeletebuttonClick()
{
    // The model gets source rows sorted in ascending order, whatever the filter or the order of
    // clicks.
    m_manager->rules()->removerows(selectedrules());
}

void Tidsmanageform::idsinversebuttonClick()
{
    // Acts through the model's invertchecks, not on the view's selection.
    m_manager->rules()->invertchecks();
}

void Tidsmanageform::moveselected(bool up)
{
    const QList<int> rows = selectedrules();
    if (rows.size() != 1)
        return;
    // The rule is selected again at its new place, so repeated clicks keep moving the same rule.
    // For example, row 4 moved up becomes row 3. If moverow reports no move, the selection is left
    // as it was.
    if (m_manager->rules()->moverow(rows.first(), up))
        selectrule(up ? rows.first() - 1 : rows.first() + 1);
}

void Tidsmanageform::idsrulesetspinUpClick()
{
    moveselected(true);
}

void Tidsmanageform::idsrulesetspinDownClick()
{
    moveselected(false);
}

void Tidsmanageform::importbuttonClick()
{
    if (!m_import)
        return;
    // Tidsimport::closeEvent enables this window again.
    setEnabled(false);
    m_import->show();
    m_import->raise();
}

void Tidsmanageform::reloadbuttonClick()
{
    m_manager->reloadruleset();
    // Reloading can change the file's kept-line count, so the label is refreshed.
    showfilename();
}

void Tidsmanageform::idsrulesavebuttonClick()
{
    switch (m_manager->saveruleset()) {
    case RulesetManager::SaveResult::saved:
        MessageBox::information(this, QStringLiteral("Rulefile successfully saved!"));
        break;
    case RulesetManager::SaveResult::failed:
        MessageBox::critical(this, QStringLiteral("Rulefile was not saved!"));
        break;
    // No message is shown when the manager reports there was nothing to save.
    case RulesetManager::SaveResult::nothing:
        break;
    }
}

void Tidsmanageform::idsrulelistColumnClick(int column)
{
    // The rule and class tables share the manager's single sort state. A click on either header
    // changes the state that the other uses.
    TSortState &sort = m_manager->sortstate();
    sort.click(column);
    // Repainting is turned off while the model sorts and is turned on again afterwards.
    setUpdatesEnabled(false);
    m_manager->rules()->sortby(sort.columnwithin(RuleTableModel::ColumnCount), sort.ascending);
    setUpdatesEnabled(true);
}

void Tidsmanageform::idsclasslistColumnClick(int column)
{
    m_manager->sortstate().click(column);
    setUpdatesEnabled(false);
    m_manager->classes()->sortbystate();
    setUpdatesEnabled(true);
}

void Tidsmanageform::idsclassaddbuttonClick()
{
    const TClassification entry{m_classtypeedit->text(), m_classdescedit->text(),
                                m_classpriorityedit->text()};
    // Any empty field makes Add/Set do nothing, with no message.
    if (entry.name.isEmpty() || entry.description.isEmpty() || entry.priority.isEmpty())
        return;
    ClassTableModel *classes = m_manager->classes();
    if (m_classeditrow < 0) {
        classes->addclass(entry);
        return;
    }
    // replaceclass gives the row the edited entry now occupies, and that row is selected after
    // edit mode ends. The fields keep their text.
    const int row = classes->replaceclass(m_classeditrow, entry);
    m_classeditrow = -1;
    m_idsclassaddbutton->setText(QStringLiteral("Add"));
    m_idsclasslist->setEnabled(true);
    m_idsclassdeletebutton->setEnabled(true);
    m_idsclasslist->selectRow(row);
}

void Tidsmanageform::idsclasseditbuttonClick()
{
    const QList<int> rows = selectedclasses();
    // Only one class can be edited at a time, and a second Edit while one is being edited is
    // ignored.
    if (rows.size() != 1 || m_classeditrow >= 0)
        return;
    m_classeditrow = rows.first();
    const TClassification &entry = m_manager->classes()->classes().at(m_classeditrow);
    // Locking the list and Delete keeps m_classeditrow pointing at the same entry until Set is
    // pressed.
    m_idsclassdeletebutton->setEnabled(false);
    m_idsclasslist->setEnabled(false);
    m_idsclassaddbutton->setText(QStringLiteral("Set"));
    m_classtypeedit->setText(entry.name);
    m_classdescedit->setText(entry.description);
    m_classpriorityedit->setText(entry.priority);
}

void Tidsmanageform::idsclassdeletebuttonClick()
{
    m_manager->classes()->removerows(selectedclasses());
}

void Tidsmanageform::idsclasssavebuttonClick()
{
    const QString notsaved = QStringLiteral(
        "Classification not saved (use absolute path or set main configuration file)");
    switch (m_manager->saveclassifications()) {
    case RulesetManager::SaveResult::saved:
        m_confname->setText(m_manager->classificationfile());
        MessageBox::information(this, QStringLiteral("Classification file successfully saved"));
        break;
    case RulesetManager::SaveResult::failed:
    // A failed save and "nothing" get the same notice, and only a successful save updates the file
    // label.
    case RulesetManager::SaveResult::nothing:
        MessageBox::information(this, notsaved);
        break;
    }
}

void Tidsmanageform::closeEvent(QCloseEvent *event)
{
    RuleTableModel *rules = m_manager->rules();
    if (rules->modified() &&
        MessageBox::question(this, QStringLiteral("Save changes?")) == QMessageBox::Yes)
        idsrulesavebuttonClick();
    // The modified flag is cleared whatever the answer or the save result, so the next close does
    // not ask again.
    rules->setmodified(false);
    if (m_closed)
        m_closed();
    // The close is always accepted, so answering the question cannot cancel it.
    event->accept();
}

} // namespace qv
