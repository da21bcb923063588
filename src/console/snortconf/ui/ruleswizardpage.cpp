/*
 * Builds the rules wizard page: a checkable list of the model's rule files with buttons to add,
 * edit the path of, remove, reorder and open an entry, a path entry row, and a classification-file
 * box. The page keeps no copy of the list. Each handler calls a TSnortConfig operation, and
 * showrulefiles then rebuilds the tree from the model and reapplies the lock state. Editing a path
 * sets the model's rulefiles lock, and while that lock holds, the add button writes the entry back
 * at m_editrow instead of adding a file. The ruleset window is reached only through the Seams
 * callbacks.
 */
#include "console/snortconf/ui/ruleswizardpage.h"

#include "console/base/consolesettings.h"
#include "console/base/ui/filedialog.h"
#include "console/base/ui/namedbutton.h"
#include "console/base/ui/selectedrows.h"
#include "console/base/ui/updownspin.h"
#include "console/snortconf/snortconfig.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

namespace qv {

namespace {

// The add button shows addCaption normally and setCaption while a path is being edited;
// idsruleaddbuttonClick restores addCaption after any non-empty entry, in either branch.
const QString addCaption = QStringLiteral("Add");
const QString setCaption = QStringLiteral("Set");

} // namespace

RulesWizardPage::RulesWizardPage(TSnortConfig *config, QWidget *parent)
    : QWidget(parent), m_config(config)
{
    setObjectName(QStringLiteral("idsrulewizardpage"));
    auto *layout = new QVBoxLayout(this);

    auto *listRow = new QHBoxLayout;
    m_idsrulefilelist = new QTreeWidget(this);
    m_idsrulefilelist->setObjectName(QStringLiteral("idsrulefilelist"));
    m_idsrulefilelist->setHeaderLabels({QStringLiteral("Rule file(s)")});
    m_idsrulefilelist->setRootIsDecorated(false);
    // Extended selection lets Remove act on several rows at once; Edit, the move spin, Ruleset
    // editor and Select require exactly one selected row and do nothing otherwise.
    m_idsrulefilelist->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_idsrulefilelist->header()->setStretchLastSection(true);
    listRow->addWidget(m_idsrulefilelist, 1);

    auto *buttons = new QVBoxLayout;
    m_idsruleaddbutton = newnamedbutton(this, QStringLiteral("idsruleaddbutton"), addCaption);
    m_idsrulenameeditbutton =
        newnamedbutton(this, QStringLiteral("idsrulenameeditbutton"), QStringLiteral("Edit"));
    m_idsruleremovebutton =
        newnamedbutton(this, QStringLiteral("idsruleremovebutton"), QStringLiteral("Remove"));
    m_idsrulelistspin = new UpDownSpin(QStringLiteral("idsrulelistspin"), this);
    m_idsrulemodifybutton = newnamedbutton(this, QStringLiteral("idsrulemodifybutton"),
                                           QStringLiteral("Ruleset editor"));
    buttons->addWidget(m_idsruleaddbutton);
    buttons->addWidget(m_idsrulenameeditbutton);
    buttons->addWidget(m_idsruleremovebutton);
    buttons->addWidget(m_idsrulelistspin, 0, Qt::AlignHCenter);
    buttons->addStretch(1);
    buttons->addWidget(m_idsrulemodifybutton);
    listRow->addLayout(buttons);
    layout->addLayout(listRow, 1);

    auto *entryRow = new QHBoxLayout;
    entryRow->setSpacing(4);
    m_idsrulefileaddtext = new QLineEdit(this);
    m_idsrulefileaddtext->setObjectName(QStringLiteral("idsrulefileaddtext"));
    m_idsruleopenbutton = new QToolButton(this);
    m_idsruleopenbutton->setObjectName(QStringLiteral("idsruleopenbutton"));
    m_idsruleopenbutton->setText(QStringLiteral("..."));
    entryRow->addWidget(m_idsrulefileaddtext, 1);
    entryRow->addWidget(m_idsruleopenbutton);
    layout->addLayout(entryRow);

    auto *classBox = new QGroupBox(QStringLiteral("Classification file"), this);
    classBox->setObjectName(QStringLiteral("idsclassgroup"));
    auto *classRow = new QHBoxLayout(classBox);
    classRow->addWidget(new QLabel(QStringLiteral("Classification file:"), classBox));
    m_ruleclassificationlabel = new QLabel(classBox);
    m_ruleclassificationlabel->setObjectName(QStringLiteral("ruleclassificationlabel"));
    // A long path must not widen the page; the hint shows it whole.
    m_ruleclassificationlabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_ruleclassificationlabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    classRow->addWidget(m_ruleclassificationlabel, 1);
    m_idsruleclassset = new QPushButton(QStringLiteral("Select"), classBox);
    m_idsruleclassset->setObjectName(QStringLiteral("idsruleclassset"));
    m_idsclassfileeditbutton = new QPushButton(QStringLiteral("Edit"), classBox);
    m_idsclassfileeditbutton->setObjectName(QStringLiteral("idsclassfileeditbutton"));
    classRow->addWidget(m_idsruleclassset);
    classRow->addWidget(m_idsclassfileeditbutton);
    layout->addWidget(classBox);

    // A click writes the configuration file through dowriteconf; check-box changes reach the model
    // separately through rulefilechanged on itemChanged.
    connect(m_idsrulefilelist, &QTreeWidget::itemClicked, this,
            &RulesWizardPage::idsrulefilelistClick);
    connect(m_idsrulefilelist, &QTreeWidget::itemChanged, this, &RulesWizardPage::rulefilechanged);
    // Double-clicking a row does the same as the "Ruleset editor" button.
    connect(m_idsrulefilelist, &QTreeWidget::itemDoubleClicked, this,
            &RulesWizardPage::idsrulemodifybuttonClick);
    connect(m_idsruleopenbutton, &QToolButton::clicked, this,
            &RulesWizardPage::idsruleopenbuttonClick);
    connect(m_idsruleaddbutton, &QPushButton::clicked, this,
            &RulesWizardPage::idsruleaddbuttonClick);
    connect(m_idsrulenameeditbutton, &QPushButton::clicked, this,
            &RulesWizardPage::idsrulenameeditbuttonClick);
    connect(m_idsruleremovebutton, &QPushButton::clicked, this,
            &RulesWizardPage::idsruleremovebuttonClick);
    connect(m_idsrulelistspin, &UpDownSpin::upClick, this,
            &RulesWizardPage::idsrulelistspinUpClick);
    connect(m_idsrulelistspin, &UpDownSpin::downClick, this,
            &RulesWizardPage::idsrulelistspinDownClick);
    connect(m_idsrulemodifybutton, &QPushButton::clicked, this,
            &RulesWizardPage::idsrulemodifybuttonClick);
    connect(m_idsruleclassset, &QPushButton::clicked, this, &RulesWizardPage::idsruleclasssetClick);
    connect(m_idsclassfileeditbutton, &QPushButton::clicked, this,
            &RulesWizardPage::idsclassfileeditbuttonClick);

    // The list is filled from the model at construction, so the page shows the current rule files
    // before showSettings is ever called.
    showrulefiles();
}

RulesWizardPage::Seams &RulesWizardPage::seams()
{
    return m_seams;
}

void RulesWizardPage::showSettings(const TConsoleSettings &settings)
{
    // The classification path from the settings is stored in the model, so showrulefiles and
    // collectSettings both read the one value there.
    m_config->ruleclassificationlabel = settings.Classification;
    showrulefiles();
}

void RulesWizardPage::collectSettings(TConsoleSettings &settings) const
{
    settings.Classification = m_config->ruleclassificationlabel;
}

void RulesWizardPage::showrulefiles()
{
    // While m_filling is set, rulefilechanged ignores itemChanged, so clearing and refilling the
    // tree never writes check states back to the model.
    m_filling = true;
    m_idsrulefilelist->clear();
    QList<QTreeWidgetItem *> items;
    // Rows are built in model order, so a tree row index is also the index into idsrulefilelist;
    // every handler that passes a row to the model relies on this.
    for (const TRuleFileEntry &entry : std::as_const(m_config->idsrulefilelist)) {
        auto *item = new QTreeWidgetItem({entry.path});
        // The check box carries the entry's enabled flag; toggling it reaches setrulefileenabled
        // through rulefilechanged.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, entry.enabled ? Qt::Checked : Qt::Unchecked);
        items.append(item);
    }
    m_idsrulefilelist->addTopLevelItems(items);
    m_filling = false;

    m_ruleclassificationlabel->setText(m_config->ruleclassificationlabel);
    m_ruleclassificationlabel->setToolTip(m_config->ruleclassificationlabel);
    // Each rebuild reapplies the model's lock, so the list and its edit controls stay disabled for
    // as long as the rulefiles lock is set.
    showlocked(m_config->islocked(TEditList::rulefiles));
}

QList<int> RulesWizardPage::selectedrows() const
{
    return qv::selectedrows(m_idsrulefilelist);
}

void RulesWizardPage::rulesetwindowclosed()
{
    m_idsrulemodifybutton->setEnabled(true);
    m_idsclassfileeditbutton->setEnabled(true);
}

void RulesWizardPage::idsrulefilelistClick()
{
    m_config->dowriteconf();
}

void RulesWizardPage::idsruleopenbuttonClick()
{
    // The chosen file only fills the entry field; nothing reaches the model until the add button
    // is pressed.
    const QString name = FileDialog::getOpenFileName(
        this, QString(), QString(),
        QStringLiteral("Snort rule, classification or reference file (*.rules *.config *.conf)"));
    // An empty name, as from a cancelled dialog, or a path that is not a regular file leaves the
    // entry unchanged; otherwise the absolute path is shown.
    if (!name.isEmpty() && QFileInfo(name).isFile())
        m_idsrulefileaddtext->setText(QFileInfo(name).absoluteFilePath());
}

void RulesWizardPage::idsruleaddbuttonClick()
{
    const QString path = m_idsrulefileaddtext->text();
    if (path.isEmpty())
        return;
    // The lock is set by idsrulenameeditbuttonClick, so here the entry replaces the path at
    // m_editrow; the row number is kept in a local so it can be reselected after m_editrow is
    // reset to -1.
    if (m_config->islocked(TEditList::rulefiles)) {
        const int row = m_editrow;
        m_config->setrulefilepath(row, path);
        m_editrow = -1;
        showrulefiles();
        selectrow(row);
    } else if (m_config->addrulefile(path)) {
        showrulefiles();
        selectrow(0);
    }
    m_idsruleaddbutton->setText(addCaption);
}

void RulesWizardPage::idsrulenameeditbuttonClick()
{
    const QList<int> rows = selectedrows();
    // With zero or several rows selected the click does nothing, so m_editrow is always a single
    // valid row.
    if (rows.size() != 1)
        return;
    m_editrow = rows.first();
    // Locking before editing disables the list, spin, Edit and Remove, so no reorder or removal
    // can make m_editrow point at a different entry while the path is being changed.
    m_config->setlocked(TEditList::rulefiles, true);
    showlocked(true);
    m_idsrulefileaddtext->setText(m_config->idsrulefilelist.at(m_editrow).path);
    m_idsruleaddbutton->setText(setCaption);
}

void RulesWizardPage::idsruleremovebuttonClick()
{
    const QList<int> rows = selectedrows();
    // Removing with nothing selected is a no-op; otherwise all selected rows, in ascending order,
    // go to the model in one call.
    if (rows.isEmpty())
        return;
    m_config->removerulefiles(rows);
    showrulefiles();
}

void RulesWizardPage::idsrulelistspinUpClick()
{
    moveselected(true);
}

void RulesWizardPage::idsrulelistspinDownClick()
{
    moveselected(false);
}

void RulesWizardPage::idsrulemodifybuttonClick()
{
    const QList<int> rows = selectedrows();
    // Without a connected openrulefile seam the click does nothing and both buttons stay enabled.
    if (rows.size() != 1 || !m_seams.openrulefile)
        return;
    // Both buttons stay disabled until rulesetwindowclosed re-enables them, so only one ruleset
    // window is started from this page at a time.
    m_idsrulemodifybutton->setEnabled(false);
    m_idsclassfileeditbutton->setEnabled(false);
    // A rule file that cannot be shown leaves the wizard as it is.
    try {
        m_seams.openrulefile(m_config->idsrulefilelist.at(rows.first()).path);
    } catch (const std::exception &) {
    }
    // The configuration is written whether or not the window could be opened.
    m_config->dowriteconf();
}

void RulesWizardPage::idsruleclasssetClick()
{
    const QList<int> rows = selectedrows();
    if (rows.size() != 1)
        return;
    // The selected rule-file row is handed to the model to become the classification file; the
    // rebuild then shows the new path in the label and its tooltip.
    m_config->setclassificationfromrow(rows.first());
    showrulefiles();
}

void RulesWizardPage::idsclassfileeditbuttonClick()
{
    // Without the readclassifications seam the click does nothing.
    if (m_seams.readclassifications)
        m_seams.readclassifications();
}

void RulesWizardPage::rulefilechanged(QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    // The tree index equals the model index because showrulefiles builds rows in model order.
    m_config->setrulefileenabled(m_idsrulefilelist->indexOfTopLevelItem(item),
                                 item->checkState(0) == Qt::Checked);
}

void RulesWizardPage::showlocked(bool locked)
{
    m_idsrulefilelist->setEnabled(!locked);
    m_idsrulelistspin->setEnabled(!locked);
    m_idsrulenameeditbutton->setEnabled(!locked);
    m_idsruleremovebutton->setEnabled(!locked);
}

void RulesWizardPage::moveselected(bool up)
{
    const QList<int> rows = selectedrows();
    if (rows.size() != 1)
        return;
    // moverulefile returns the entry's new index, which is selected after the rebuild; a return of
    // 1 after moving row 2 up selects row 1.
    const int row = m_config->moverulefile(rows.first(), up);
    showrulefiles();
    selectrow(row);
}

void RulesWizardPage::selectrow(int row)
{
    // topLevelItem returns null for an index out of range, such as -1, so then nothing is
    // selected.
    if (QTreeWidgetItem *item = m_idsrulefilelist->topLevelItem(row)) {
        m_idsrulefilelist->setCurrentItem(item);
        item->setSelected(true);
    }
}

} // namespace qv
