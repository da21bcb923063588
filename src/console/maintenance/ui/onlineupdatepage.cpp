/*
 * Builds the settings page for online ruleset updates through Oinkmaster, with its fields split
 * over three tabs under one activation check box. load copies a TConsoleSettings into the program
 * fields while the page's signals are blocked. It also reads the Oinkmaster configuration file
 * named there into the option fields. store writes only the program fields back, and options()
 * collects URL, path, temp folder, regexp and the three lists as a TOinkmasterOptions. m_controls
 * and the two click handlers keep the enabled states in step with the check boxes. Edits emit
 * changed, and the test button emits testrequested.
 */
#include "console/maintenance/ui/onlineupdatepage.h"

#include "console/base/ui/filedialog.h"
#include "console/base/ui/messagebox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// Sets the object name and returns the same pointer, so a widget is created, named and stored in
// one expression; findChild lookups by name, such as MaintenanceTour's, rely on these names.
template <typename W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A button captioned "..." is a browse button and gets a fixed 32-pixel width; other captions keep
// their natural size.
QPushButton *button(const char *name, const QString &caption)
{
    auto *push = named(new QPushButton(caption), name);
    if (caption == QLatin1String("..."))
        push->setFixedWidth(32);
    return push;
}

} // namespace

OnlineUpdatePage::OnlineUpdatePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("updatepanel"));
    m_oinkcheck =
        named(new QCheckBox(QStringLiteral("Activate online ruleset updates")), "Oinkcheck");
    m_oinkperlexeedit = named(new QLineEdit, "oinkperlexeedit");
    m_oinkperledit = named(new QLineEdit, "oinkperledit");
    m_oinkconfedit = named(new QLineEdit, "oinkconfedit");
    m_oinkinterval = named(new QSpinBox, "oinkinterval");
    // The lower bound of 15 matches the caption's stated minimum.
    m_oinkinterval->setRange(15, 35791);
    m_oinksnortedit = named(new QLineEdit, "oinksnortedit");
    m_oinkbackupcheck = named(new QCheckBox(QStringLiteral("Backup rules to")), "oinkbackupcheck");
    m_oinkbackupedit = named(new QLineEdit, "oinkbackupedit");
    m_oinkbackupselect = button("oinkbackupselect", QStringLiteral("..."));
    m_oinkreenablecheck = named(
        new QCheckBox(QStringLiteral("Re-enable all rules that are disabled by default in your "
                                     "ruleset (not recommended)")),
        "oinkreenablecheck");
    m_oinkselftestcheck = named(
        new QCheckBox(QStringLiteral("Test new rules with Snort first; keep the previous rules "
                                     "when the test fails")),
        "oinkselftestcheck");
    // On by default: a settings tree without the value keeps what the page shows.
    m_oinkselftestcheck->setChecked(TConsoleSettings().OinkSelfTest);
    m_oinkurledit = named(new QLineEdit, "oinkurledit");
    m_oinkpathedit = named(new QLineEdit, "oinkpathedit");
    m_oinkupdateregexpedit = named(new QLineEdit, "oinkupdateregexpedit");
    m_oinktempedit = named(new QLineEdit, "oinktempedit");
    // Read-only, so the temp folder changes only through oinktempselectClick (which adds a
    // trailing slash) or loadoptions.
    m_oinktempedit->setReadOnly(true);
    m_oinkskiplist = named(new QListWidget, "oinkskiplist");
    // With sorting on, the list is alphabetical rather than in the order entries were added or
    // loaded, and options() returns them in that sorted order.
    m_oinkskiplist->setSortingEnabled(true);
    m_oinkskipedit = named(new QLineEdit, "oinkskipedit");
    m_oinkmodifylist = named(new QTreeWidget, "oinkmodifylist");
    m_oinkmodifylist->setHeaderLabels(
        {QStringLiteral("SID"), QStringLiteral("Replace"), QStringLiteral("Replace string")});
    m_oinkmodifylist->setRootIsDecorated(false);
    m_oinksid = named(new QLineEdit, "oinksid");
    m_oinksid->setMaxLength(10);
    m_oinkreplaceedit = named(new QLineEdit, "oinkreplaceedit");
    m_oinkreplacebyedit = named(new QLineEdit, "oinkreplacebyedit");
    m_oinknosidlist = named(new QListWidget, "oinknosidlist");
    // Only the disable list allows several selected items, which oinknosidremoveClick deletes
    // together; removing from the skip list needs exactly one selected item.
    m_oinknosidlist->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_oinknosidedit = named(new QLineEdit, "oinknosidedit");

    auto *perlbutton = button("oinkperlexebutton", QStringLiteral("..."));
    auto *scriptbutton = button("oinkperlbutton", QStringLiteral("..."));
    auto *confbutton = button("oinkconfbutton", QStringLiteral("..."));
    auto *snortbutton = button("oinksnortbutton", QStringLiteral("..."));
    auto *tempbutton = button("oinktempselect", QStringLiteral("..."));
    auto *skipadd = button("oinkskipadd", QStringLiteral("Add"));
    auto *skipremove = button("oinkskipremove", QStringLiteral("Remove"));
    auto *modadd = button("oinkmodadd", QStringLiteral("Add"));
    auto *modremove = button("oinkmodremove", QStringLiteral("Remove"));
    auto *nosidadd = button("oinknosidadd", QStringLiteral("Add"));
    auto *nosidremove = button("oinknosidremove", QStringLiteral("Remove"));
    auto *testbutton = button("oinktestbutton", QStringLiteral("Test online update"));

    // The edit gets stretch 1 so it takes the spare width; a null push gives a row with the edit
    // alone.
    const auto row = [](QLineEdit *edit, QPushButton *push) {
        auto *box = new QHBoxLayout;
        box->addWidget(edit, 1);
        if (push)
            box->addWidget(push);
        return box;
    };
    auto *programs = new QFormLayout;
    programs->addRow(QStringLiteral("Cygwin Perl interpreter:"),
                     row(m_oinkperlexeedit, perlbutton));
    programs->addRow(new QLabel(QStringLiteral(
        "(On this system any Perl interpreter will do; paths are written as they are.)")));
    programs->addRow(QStringLiteral("Oinkmaster perl script: "), row(m_oinkperledit, scriptbutton));
    programs->addRow(QStringLiteral("Oinkmaster configuration: "), row(m_oinkconfedit, confbutton));
    programs->addRow(QStringLiteral("Update check interval (min. 15min):"), m_oinkinterval);
    programs->addRow(QStringLiteral("Snort rules folder:"), row(m_oinksnortedit, snortbutton));
    auto *backup = new QHBoxLayout;
    backup->addWidget(m_oinkbackupcheck);
    backup->addWidget(m_oinkbackupedit, 1);
    backup->addWidget(m_oinkbackupselect);
    programs->addRow(backup);
    programs->addRow(m_oinkreenablecheck);
    programs->addRow(m_oinkselftestcheck);

    auto *options = new QFormLayout;
    // Long captions above their fields, so that addresses and expressions show whole.
    options->setRowWrapPolicy(QFormLayout::WrapAllRows);
    options->addRow(QStringLiteral("URL of ruleset (.tar.gz file required):"), m_oinkurledit);
    options->addRow(QStringLiteral("Environment path for Oinkmaster:"), m_oinkpathedit);
    options->addRow(QStringLiteral("Check files matching this regexp:"), m_oinkupdateregexpedit);
    options->addRow(QStringLiteral("Temporary folder for downloading and extracting rules:"),
                    row(m_oinktempedit, tempbutton));

    // Skip and disable lists side by side, the modify list below them at full width.
    const auto editrow = [](std::initializer_list<QWidget *> widgets) {
        auto *box = new QHBoxLayout;
        for (QWidget *widget : widgets)
            box->addWidget(widget, qobject_cast<QLineEdit *>(widget) ? 1 : 0);
        return box;
    };
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Skip rulesets:")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Disable SID's:")), 0, 1);
    lists->addWidget(m_oinkskiplist, 1, 0);
    lists->addWidget(m_oinknosidlist, 1, 1);
    lists->addLayout(editrow({m_oinkskipedit, skipadd, skipremove}), 2, 0);
    lists->addLayout(editrow({m_oinknosidedit, nosidadd, nosidremove}), 2, 1);
    lists->addWidget(new QLabel(QStringLiteral("Modify rules:")), 3, 0, 1, 2);
    lists->addWidget(m_oinkmodifylist, 4, 0, 1, 2);
    m_oinksid->setMaximumWidth(90);
    lists->addLayout(
        editrow({m_oinksid, m_oinkreplaceedit, m_oinkreplacebyedit, modadd, modremove}), 5, 0, 1,
        2);
    // Only the two list rows stretch, so extra height goes to the lists and not to labels or edit
    // rows.
    lists->setRowStretch(1, 1);
    lists->setRowStretch(4, 1);

    // Three tabs, so that every field keeps its full height at the window's size.
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("updatetabs"));
    auto *programpage = new QWidget;
    auto *programlayout = new QVBoxLayout(programpage);
    programlayout->addLayout(programs);
    programlayout->addStretch();
    tabs->addTab(programpage, QStringLiteral("Oinkmaster"));
    auto *optionpage = new QWidget;
    auto *optionlayout = new QVBoxLayout(optionpage);
    optionlayout->addLayout(options);
    optionlayout->addStretch();
    tabs->addTab(optionpage, QStringLiteral("Oinkmaster configuration"));
    auto *listpage = new QWidget;
    listpage->setLayout(lists);
    tabs->addTab(listpage, QStringLiteral("Rule changes"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_oinkcheck);
    layout->addWidget(tabs, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(testbutton);
    layout->addLayout(bottom);

    // m_oinkcheck stays out so updates can be switched back on, and so does testbutton, which
    // stays usable. The backup edit and select button also stay out because oinkbackupcheckClick
    // sets them from both check boxes.
    m_controls = {m_oinkperlexeedit,
                  perlbutton,
                  m_oinkperledit,
                  scriptbutton,
                  m_oinkconfedit,
                  confbutton,
                  m_oinkinterval,
                  m_oinksnortedit,
                  snortbutton,
                  m_oinkbackupcheck,
                  m_oinkreenablecheck,
                  m_oinkselftestcheck,
                  m_oinkurledit,
                  m_oinkpathedit,
                  m_oinkupdateregexpedit,
                  m_oinktempedit,
                  tempbutton,
                  m_oinkskiplist,
                  m_oinkskipedit,
                  skipadd,
                  skipremove,
                  m_oinkmodifylist,
                  m_oinksid,
                  m_oinkreplaceedit,
                  m_oinkreplacebyedit,
                  modadd,
                  modremove,
                  m_oinknosidlist,
                  m_oinknosidedit,
                  nosidadd,
                  nosidremove};

    connect(m_oinkcheck, &QCheckBox::clicked, this, &OnlineUpdatePage::OinkcheckClick);
    connect(m_oinkbackupcheck, &QCheckBox::clicked, this, &OnlineUpdatePage::oinkbackupcheckClick);
    connect(confbutton, &QPushButton::clicked, this, &OnlineUpdatePage::oinkconfbuttonClick);
    // The browse handlers start in the current file's folder and leave the field as it is when the
    // dialog is cancelled, but they emit changed either way.
    connect(perlbutton, &QPushButton::clicked, this, [this] {
        const QString file =
            FileDialog::getOpenFileName(this, QStringLiteral("Perl executable"),
                                        QFileInfo(m_oinkperlexeedit->text()).absolutePath());
        if (!file.isEmpty())
            m_oinkperlexeedit->setText(file);
        emit changed();
    });
    connect(scriptbutton, &QPushButton::clicked, this, [this] {
        const QString file =
            FileDialog::getOpenFileName(this, QStringLiteral("Oinkmaster perl script"),
                                        QFileInfo(m_oinkperledit->text()).absolutePath(),
                                        QStringLiteral("Oinkmaster.pl (oinkmaster.pl)"));
        if (!file.isEmpty())
            m_oinkperledit->setText(file);
        emit changed();
    });
    connect(snortbutton, &QPushButton::clicked, this, [this] {
        // This dialog starts at the folder given by setsnortfolder, not at the field's current
        // text.
        const QString folder = FileDialog::getExistingDirectory(
            this, QStringLiteral("Snort rules folder"), m_snortfolder);
        if (!folder.isEmpty())
            m_oinksnortedit->setText(folder);
        emit changed();
    });
    connect(m_oinkbackupselect, &QPushButton::clicked, this, [this] {
        const QString folder = FileDialog::getExistingDirectory(
            this, QStringLiteral("Backup folder"), m_oinkbackupedit->text());
        if (!folder.isEmpty())
            m_oinkbackupedit->setText(folder);
        emit changed();
    });
    connect(tempbutton, &QPushButton::clicked, this, &OnlineUpdatePage::oinktempselectClick);
    connect(testbutton, &QPushButton::clicked, this, &OnlineUpdatePage::oinktestbuttonClick);
    connect(skipadd, &QPushButton::clicked, this, &OnlineUpdatePage::oinkskipaddClick);
    connect(skipremove, &QPushButton::clicked, this, &OnlineUpdatePage::oinkskipremoveClick);
    // Clicking a single skip entry copies it into the edit.
    connect(m_oinkskiplist, &QListWidget::itemClicked, this, [this] {
        if (m_oinkskiplist->selectedItems().size() == 1)
            m_oinkskipedit->setText(m_oinkskiplist->selectedItems().first()->text());
    });
    connect(modadd, &QPushButton::clicked, this, &OnlineUpdatePage::oinkmodaddClick);
    connect(modremove, &QPushButton::clicked, this, &OnlineUpdatePage::oinkmodremoveClick);
    // Clicking a modify row loads its three columns into the SID, replace and replace-by edits.
    connect(m_oinkmodifylist, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        m_oinksid->setText(item->text(0));
        m_oinkreplaceedit->setText(item->text(1));
        m_oinkreplacebyedit->setText(item->text(2));
    });
    connect(nosidadd, &QPushButton::clicked, this, &OnlineUpdatePage::oinknosidaddClick);
    connect(nosidremove, &QPushButton::clicked, this, &OnlineUpdatePage::oinknosidremoveClick);
    // textEdited fires only on user typing, so setText in load or loadoptions does not mark the
    // page changed.
    for (QLineEdit *edit :
         {m_oinkperlexeedit, m_oinkperledit, m_oinkconfedit, m_oinksnortedit, m_oinkbackupedit,
          m_oinkurledit, m_oinkpathedit, m_oinkupdateregexpedit})
        connect(edit, &QLineEdit::textEdited, this, &OnlineUpdatePage::changed);
    for (QCheckBox *box : {m_oinkreenablecheck, m_oinkselftestcheck})
        connect(box, &QCheckBox::clicked, this, &OnlineUpdatePage::changed);
    // valueChanged also fires on setValue, but load stops the resulting changed through its
    // QSignalBlocker on the page.
    connect(m_oinkinterval, &QSpinBox::valueChanged, this, &OnlineUpdatePage::changed);
    // Applies the starting enabled state: the activation box is unchecked at construction, so
    // every listed control and both backup fields start disabled.
    OinkcheckClick();
}

// Only stored here; it sets the starting folder of the Snort rules dialog.
void OnlineUpdatePage::setsnortfolder(const QString &folder)
{
    m_snortfolder = folder;
}

// Sets every control in m_controls in one pass, then passes the backup pair to
// oinkbackupcheckClick because their state depends on two boxes; that call also emits changed.
void OnlineUpdatePage::OinkcheckClick()
{
    const bool on = m_oinkcheck->isChecked();
    for (QWidget *control : std::as_const(m_controls))
        control->setEnabled(on);
    oinkbackupcheckClick();
}

void OnlineUpdatePage::oinkbackupcheckClick()
{
    // Both boxes must be checked; e.g. with updates on but backup off, the backup edit and button
    // are disabled.
    const bool on = m_oinkcheck->isChecked() && m_oinkbackupcheck->isChecked();
    m_oinkbackupedit->setEnabled(on);
    m_oinkbackupselect->setEnabled(on);
    emit changed();
}

void OnlineUpdatePage::oinkconfbuttonClick()
{
    const QString current = m_oinkconfedit->text();
    // Opens in the current file's folder only when that file exists; otherwise the start folder is
    // left empty.
    const QString file = FileDialog::getOpenFileName(
        this, QStringLiteral("Oinkmaster configuration"),
        QFileInfo(current).exists() ? QFileInfo(current).absolutePath() : QString(),
        QStringLiteral("Oinkmaster.conf (oinkmaster.conf)"));
    if (file.isEmpty())
        return;
    m_oinkconfedit->setText(file);
    TOinkmasterOptions read;
    QString error;
    // A chosen configuration replaces the option tabs and lists with its contents. A read failure
    // that sets no error text shows no message.
    if (loadoinkmasterconf(file, &read, &error))
        loadoptions(read);
    else if (!error.isEmpty())
        MessageBox::information(this, error);
    emit changed();
}

void OnlineUpdatePage::oinktempselectClick()
{
    // Always starts at the application's folder, not at the current value.
    QString folder = FileDialog::getExistingDirectory(this, QStringLiteral("Temporary folder"),
                                                      QCoreApplication::applicationDirPath());
    if (folder.isEmpty())
        return;
    // The stored folder always ends in a slash; e.g. /var/tmp becomes /var/tmp/.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_oinktempedit->setText(folder);
    emit changed();
}

void OnlineUpdatePage::oinktestbuttonClick()
{
    // Checks only that the interpreter path names an existing file before asking for a test; the
    // script, configuration and rules folder are not checked here.
    if (!QFileInfo(m_oinkperlexeedit->text()).isFile()) {
        MessageBox::information(this, QStringLiteral("Perl interpreter not found"));
        return;
    }
    emit testrequested();
}

void OnlineUpdatePage::oinkskipaddClick()
{
    // Empty text adds nothing but changed is still emitted; duplicate entries are accepted.
    if (!m_oinkskipedit->text().isEmpty())
        m_oinkskiplist->addItem(m_oinkskipedit->text());
    emit changed();
}

void OnlineUpdatePage::oinkskipremoveClick()
{
    const QList<QListWidgetItem *> selected = m_oinkskiplist->selectedItems();
    // With no item or several items selected, nothing is removed and no change is signalled.
    if (selected.size() != 1)
        return;
    delete selected.first();
    emit changed();
}

void OnlineUpdatePage::oinkmodaddClick()
{
    // All three fields are required, and a missing one returns without signalling; the SID is not
    // checked for digits or duplicates.
    if (m_oinksid->text().isEmpty() || m_oinkreplaceedit->text().isEmpty() ||
        m_oinkreplacebyedit->text().isEmpty())
        return;
    new QTreeWidgetItem(m_oinkmodifylist, {m_oinksid->text(), m_oinkreplaceedit->text(),
                                           m_oinkreplacebyedit->text()});
    emit changed();
}

void OnlineUpdatePage::oinkmodremoveClick()
{
    const QList<QTreeWidgetItem *> selected = m_oinkmodifylist->selectedItems();
    // Unlike the skip list, changed is emitted here even when nothing was removed.
    if (selected.size() == 1)
        delete selected.first();
    emit changed();
}

void OnlineUpdatePage::oinknosidaddClick()
{
    if (!m_oinknosidedit->text().isEmpty())
        m_oinknosidlist->addItem(m_oinknosidedit->text());
    emit changed();
}

void OnlineUpdatePage::oinknosidremoveClick()
{
    // Deleting an item takes it out of the list, so every selected SID goes in one click.
    qDeleteAll(m_oinknosidlist->selectedItems());
    emit changed();
}

// Replaces only the option-tab contents; each list is cleared first, so old entries never mix with
// new ones. The program fields and the activation box are untouched, and no changed signal is
// emitted.
void OnlineUpdatePage::loadoptions(const TOinkmasterOptions &options)
{
    m_oinkurledit->setText(options.url);
    m_oinkpathedit->setText(options.path);
    m_oinktempedit->setText(options.tmpdir);
    m_oinkupdateregexpedit->setText(options.updatefiles);
    m_oinkskiplist->clear();
    m_oinkskiplist->addItems(options.skipfiles);
    m_oinkmodifylist->clear();
    for (const TOinkmasterOptions::Modify &row : options.modifysids)
        new QTreeWidgetItem(m_oinkmodifylist, {row.sid, row.replace, row.replaceby});
    m_oinknosidlist->clear();
    m_oinknosidlist->addItems(options.disablesids);
}

// Reads back what loadoptions fills, with the skip list in sorted order and the other two in
// display order.
TOinkmasterOptions OnlineUpdatePage::options() const
{
    TOinkmasterOptions options;
    options.url = m_oinkurledit->text();
    options.path = m_oinkpathedit->text();
    options.tmpdir = m_oinktempedit->text();
    options.updatefiles = m_oinkupdateregexpedit->text();
    for (int i = 0; i < m_oinkskiplist->count(); ++i)
        options.skipfiles << m_oinkskiplist->item(i)->text();
    for (int i = 0; i < m_oinkmodifylist->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_oinkmodifylist->topLevelItem(i);
        options.modifysids << TOinkmasterOptions::Modify{item->text(0), item->text(1),
                                                         item->text(2)};
    }
    for (int i = 0; i < m_oinknosidlist->count(); ++i)
        options.disablesids << m_oinknosidlist->item(i)->text();
    return options;
}

void OnlineUpdatePage::load(const TConsoleSettings &settings)
{
    // Blocks the page's own signals so that loading emits no changed; child widget signals still
    // reach their slots.
    const QSignalBlocker blocker(this);
    m_oinkcheck->setChecked(settings.OinkActive);
    m_oinkperlexeedit->setText(settings.OinkPerl);
    m_oinkperledit->setText(settings.Oinkscript);
    m_oinkconfedit->setText(settings.Oinkconf);
    m_oinkinterval->setValue(settings.OinkInterval);
    m_oinksnortedit->setText(settings.Oinkrules);
    m_oinkbackupcheck->setChecked(settings.OinkDoBackup);
    m_oinkbackupedit->setText(settings.OinkBackup);
    m_oinkreenablecheck->setChecked(settings.OinkReEnable);
    m_oinkselftestcheck->setChecked(settings.OinkSelfTest);
    TOinkmasterOptions read;
    QString error;
    // If the configuration cannot be read, the option fields keep their previous contents and the
    // error is discarded without a message.
    if (loadoinkmasterconf(settings.Oinkconf, &read, &error))
        loadoptions(read);
    // setChecked does not emit clicked, so the enabled states are set here to match the loaded
    // boxes.
    OinkcheckClick();
}

// Only the activation box and the program-tab fields go into settings; the option fields are read
// through options().
void OnlineUpdatePage::store(TConsoleSettings &settings) const
{
    settings.OinkActive = m_oinkcheck->isChecked();
    settings.OinkPerl = m_oinkperlexeedit->text();
    settings.Oinkscript = m_oinkperledit->text();
    settings.Oinkconf = m_oinkconfedit->text();
    settings.OinkInterval = m_oinkinterval->value();
    settings.Oinkrules = m_oinksnortedit->text();
    settings.OinkDoBackup = m_oinkbackupcheck->isChecked();
    settings.OinkBackup = m_oinkbackupedit->text();
    settings.OinkReEnable = m_oinkreenablecheck->isChecked();
    settings.OinkSelfTest = m_oinkselftestcheck->isChecked();
}

} // namespace qv
