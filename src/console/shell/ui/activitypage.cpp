/*
 * Shows the activity log in a list and edits the activity logging settings around it. The list
 * views the log through an ActivityLogSortModel owned by the page: header clicks are passed to
 * that model, which keeps the sort state, and each row the log appends is selected and scrolled
 * to. showSettings and collectSettings copy the check boxes and purge limit to and from
 * TConsoleSettings, and the logging check box governs whether the event tabs, purge box and clear
 * button are enabled. Every user edit reaches the owner as changed; clearing writes the emptied
 * log at once.
 */
#include "activitypage.h"

#include "console/base/consolesettings.h"
#include "console/shell/activitylog.h"
#include "console/shell/activitylogsortmodel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <limits>

namespace qv {

namespace {

// Draws a horizontal grid line under every row of the list.
class RowLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the normal item first and the line over it, inside save and restore so the pen does
    // not carry over into later painting.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

// Starting widths of the list's columns, indexed by column; the constructor reads one entry per
// ActivityLog::ColumnCount, so that count must not exceed the three entries here.
constexpr int kColumnWidths[] = {150, 130, 220};

} // namespace

ActivityPage::ActivityPage(ActivityLog *log, QWidget *parent)
    : QWidget(parent), m_log(log), m_sortModel(new ActivityLogSortModel(this))
{
    setObjectName(QStringLiteral("activitypage"));
    m_sortModel->setSourceModel(m_log);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    m_activitylog = new QTreeView(this);
    m_activitylog->setObjectName(QStringLiteral("activitylog"));
    m_activitylog->setModel(m_sortModel);
    m_activitylog->setRootIsDecorated(false);
    m_activitylog->setItemsExpandable(false);
    m_activitylog->setUniformRowHeights(true);
    m_activitylog->setAllColumnsShowFocus(true);
    m_activitylog->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_activitylog->setSelectionMode(QAbstractItemView::SingleSelection);
    m_activitylog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_activitylog->setItemDelegate(new RowLineDelegate(m_activitylog));
    QHeaderView *header = m_activitylog->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // The view's own sorting is never enabled: sorting happens only through headerClick, which
    // shows the indicator once the model sorts.
    header->setSortIndicatorShown(false);
    for (int column = 0; column < ActivityLog::ColumnCount; ++column)
        header->resizeSection(column, kColumnWidths[column]);
    connect(header, &QHeaderView::sectionClicked, this, &ActivityPage::headerClick);
    // Each appended row becomes current, so new activity is brought into view as it arrives, even
    // while the list is sorted.
    connect(m_log, &ActivityLog::rowAppended, this, &ActivityPage::focusRow);
    layout->addWidget(m_activitylog, 1);

    m_activitycheck =
        addCheck(QStringLiteral("activitycheck"), QStringLiteral("Enable activity logging"));
    connect(m_activitycheck, &QCheckBox::toggled, this, &ActivityPage::activitycheckClick);
    layout->addWidget(m_activitycheck);
    layout->addWidget(buildEventTabs());

    m_actpurgebox =
        addCheck(QStringLiteral("actpurgebox"), QStringLiteral("Purge activity log when reaching"));
    connect(m_actpurgebox, &QCheckBox::toggled, this, &ActivityPage::actpurgeboxClick);
    m_actpurgespin = new QSpinBox(this);
    m_actpurgespin->setObjectName(QStringLiteral("actpurgespin"));
    // The purge limit cannot go below 2, so collectSettings never stores a smaller ActPurgeLimit.
    m_actpurgespin->setRange(2, std::numeric_limits<int>::max());
    m_actpurgespin->setValue(2);
    m_actpurgespin->setMinimumWidth(80);
    connect(m_actpurgespin, &QSpinBox::valueChanged, this, &ActivityPage::changed);
    m_actclear = new QPushButton(QStringLiteral("Clear log"), this);
    m_actclear->setObjectName(QStringLiteral("actclear"));
    connect(m_actclear, &QPushButton::clicked, this, &ActivityPage::actclearClick);

    auto *purgeRow = new QHBoxLayout;
    purgeRow->setSpacing(4);
    purgeRow->addWidget(m_actpurgebox);
    purgeRow->addWidget(m_actpurgespin);
    purgeRow->addWidget(new QLabel(QStringLiteral("events"), this));
    purgeRow->addStretch(1);
    purgeRow->addWidget(m_actclear);
    layout->addLayout(purgeRow);

    // Sets the enabled states for the initial unchecked boxes; showSettings repeats this for
    // loaded values.
    updateEnabling();
}

QWidget *ActivityPage::buildEventTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("activitytabs"));
    // A Maximum vertical policy keeps the tabs at their content height, leaving extra height to
    // the list, which has stretch 1.
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    const auto addTab = [this](const QString &title, const QList<QCheckBox *> &checks) {
        auto *tab = new QWidget(m_tabs);
        auto *grid = new QGridLayout(tab);
        grid->setContentsMargins(6, 4, 6, 4);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(2);
        // Two columns keep the longest tab at three rows.
        const int rows = int(checks.size() + 1) / 2;
        for (int i = 0; i < checks.size(); ++i) {
            grid->addWidget(checks.at(i), i % rows, i / rows);
            // Event checks only report changed; none of them alters the enabling.
            connect(checks.at(i), &QCheckBox::toggled, this, &ActivityPage::changed);
        }
        // The empty row and column after the grid take the stretch, keeping the checks at the top
        // left.
        grid->setRowStretch(rows, 1);
        grid->setColumnStretch(2, 1);
        m_tabs->addTab(tab, title);
    };

    // The order of creation fixes each check's place in its tab's grid.
    m_actscript = addCheck(QStringLiteral("actscript"), QStringLiteral("Configuration applied"));
    m_actstartup =
        addCheck(QStringLiteral("actstartup"), QStringLiteral("Quorvane started / stopped"));
    m_actsnort = addCheck(QStringLiteral("actsnort"), QStringLiteral("Snort started / stopped"));
    addTab(QStringLiteral("General events"), {m_actscript, m_actstartup, m_actsnort});

    m_actfile = addCheck(QStringLiteral("actfile"), QStringLiteral("File monitoring alert"));
    m_actsql = addCheck(QStringLiteral("actsql"), QStringLiteral("SQL monitoring alert"));
    addTab(QStringLiteral("Alert events"), {m_actfile, m_actsql});

    m_actalertmail =
        addCheck(QStringLiteral("actalertmail"), QStringLiteral("AlertMail event logging"));
    m_actlogrotate =
        addCheck(QStringLiteral("actlogrotate"), QStringLiteral("Log rotation event logging"));
    m_actautoblock =
        addCheck(QStringLiteral("actautoblock"), QStringLiteral("Autoblock event logging"));
    m_actonline = addCheck(QStringLiteral("actonline"), QStringLiteral("Online update event"));
    m_actexternal =
        addCheck(QStringLiteral("actexternal"), QStringLiteral("External program start event"));
    addTab(QStringLiteral("Quorvane service events"),
           {m_actalertmail, m_actlogrotate, m_actautoblock, m_actonline, m_actexternal});
    return m_tabs;
}

QCheckBox *ActivityPage::addCheck(const QString &name, const QString &caption)
{
    // Parented to the page at first; adding it to a layout reparents it to that layout's widget.
    auto *check = new QCheckBox(caption, this);
    check->setObjectName(name);
    return check;
}

void ActivityPage::showSettings(const TConsoleSettings &settings)
{
    // setChecked emits toggled only when the state changes, so loading can emit changed and run
    // activitycheckClick or actpurgeboxClick; updateEnabling below covers the case where nothing
    // changed.
    m_activitycheck->setChecked(settings.ActivityLog);
    m_actstartup->setChecked(settings.ActLogStart);
    m_actsnort->setChecked(settings.ActLogSnort);
    m_actscript->setChecked(settings.ActLogScript);
    m_actfile->setChecked(settings.ActLogFile);
    m_actsql->setChecked(settings.ActLogSQL);
    m_actalertmail->setChecked(settings.ActLogAlertMail);
    m_actautoblock->setChecked(settings.ActLogAutoBlock);
    m_actlogrotate->setChecked(settings.ActLogRotation);
    m_actonline->setChecked(settings.ActLogOnlineupdate);
    m_actexternal->setChecked(settings.ActLogExternal);
    m_actpurgebox->setChecked(settings.ActPurgeLog);
    m_actpurgespin->setValue(settings.ActPurgeLimit);
    updateEnabling();
}

void ActivityPage::collectSettings(TConsoleSettings &settings) const
{
    settings.ActivityLog = m_activitycheck->isChecked();
    settings.ActLogStart = m_actstartup->isChecked();
    settings.ActLogSnort = m_actsnort->isChecked();
    settings.ActLogScript = m_actscript->isChecked();
    settings.ActLogFile = m_actfile->isChecked();
    settings.ActLogSQL = m_actsql->isChecked();
    settings.ActLogAlertMail = m_actalertmail->isChecked();
    settings.ActLogAutoBlock = m_actautoblock->isChecked();
    settings.ActLogRotation = m_actlogrotate->isChecked();
    settings.ActLogOnlineupdate = m_actonline->isChecked();
    settings.ActLogExternal = m_actexternal->isChecked();
    settings.ActPurgeLog = m_actpurgebox->isChecked();
    // Read straight from the controls with no further check.
    settings.ActPurgeLimit = m_actpurgespin->value();
}

QTreeView *ActivityPage::view() const
{
    return m_activitylog;
}

ActivityLogSortModel *ActivityPage::sortModel() const
{
    return m_sortModel;
}

void ActivityPage::activitycheckClick()
{
    updateEnabling();
    emit changed();
}

void ActivityPage::actpurgeboxClick()
{
    updateEnabling();
    emit changed();
}

void ActivityPage::actclearClick()
{
    // The log is emptied before saving, so the saved log holds no rows.
    m_log->clear();
    // A log that cannot be written stays cleared on the page; the next entry saves it again.
    m_log->save();
    emit changed();
}

void ActivityPage::updateEnabling()
{
    const bool logging = m_activitycheck->isChecked();
    m_tabs->setEnabled(logging);
    m_actpurgebox->setEnabled(logging);
    m_actclear->setEnabled(logging);
    // The spin box follows only the purge box's check state, not whether logging is on.
    m_actpurgespin->setEnabled(m_actpurgebox->isChecked());
}

void ActivityPage::focusRow(int sourceRow)
{
    // The log's row is mapped through the sort model because the view shows sorted rows; a row the
    // model does not map gives an invalid index.
    const QModelIndex index = m_sortModel->mapFromSource(m_log->index(sourceRow, 0));
    m_activitylog->setCurrentIndex(index);
    m_activitylog->scrollTo(index);
}

void ActivityPage::headerClick(int column)
{
    m_sortModel->headerClick(column);
    QHeaderView *header = m_activitylog->header();
    const int sortColumn = m_sortModel->sortColumn();
    // A negative sort column from the model hides the indicator; otherwise the indicator mirrors
    // the model's column and order.
    header->setSortIndicatorShown(sortColumn >= 0);
    header->setSortIndicator(sortColumn, m_sortModel->sortOrder());
}

} // namespace qv
