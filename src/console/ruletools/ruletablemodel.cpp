/*
 * Holds the rows of one rule file for Qt views. Each TRuleRow pairs a parsed entry with the file
 * lines that stood before it, and m_trailer holds the lines after the last rule, so a save can
 * write the file back around edits. m_enabled counts checked rows: setfile recounts it, and every
 * other edit adjusts it by the change. Each edit ends in touch, which marks the table modified and
 * emits countschanged; setfile leaves the modified flag to its caller. Sorting, moving and
 * removing rows keep each rule's lines in the file.
 */
#include "console/ruletools/ruletablemodel.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

namespace qv {

RuleTableModel::RuleTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int RuleTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RuleTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString RuleTableModel::cell(const TRuleEntry &e, int column)
{
    switch (column) {
    case Signature:
        return e.msg;
    case Action:
        return e.action;
    case Protocol:
        return e.protocol;
    case SrcIP:
        return e.srcaddr;
    case SrcPort:
        return e.srcport;
    case Direction:
        return e.direction;
    case DstIP:
        return e.dstaddr;
    case DstPort:
        return e.dstport;
    case Options:
        return e.options;
    default:
        return QString();
    }
}

QVariant RuleTableModel::data(const QModelIndex &index, int role) const
{
    // A row past the end gives an empty value instead of reading out of range.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const TRuleEntry &e = m_rows.at(index.row()).entry;
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cell(e, index.column());
    // Only the Signature column carries a check box, showing whether the rule is enabled.
    if (role == Qt::CheckStateRole && index.column() == Signature)
        return e.enabled ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

bool RuleTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the Signature check state is editable; setting the state a row already has returns true
    // without marking the table modified.
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != Signature)
        return false;
    TRuleEntry &e = m_rows[index.row()].entry;
    // Anything but Qt::Checked, including a partial check, counts as disabled.
    const bool enabled = value.toInt() == Qt::Checked;
    if (e.enabled == enabled)
        return true;
    e.enabled = enabled;
    m_enabled += enabled ? 1 : -1;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    touch();
    return true;
}

Qt::ItemFlags RuleTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Signature)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant RuleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char16_t *const captions[] = {u"Signature", u"Action",   u"Protocol",
                                               u"Src IP",    u"Src port", u"Direction",
                                               u"Dst  IP",   u"Dst port", u"Options"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf16(captions[section])
                                                 : QVariant();
}

const QList<TRuleRow> &RuleTableModel::rows() const
{
    return m_rows;
}

const TRuleEntry &RuleTableModel::entry(int row) const
{
    return m_rows.at(row).entry;
}

const QStringList &RuleTableModel::trailer() const
{
    return m_trailer;
}

int RuleTableModel::enabledcount() const
{
    return m_enabled;
}

// A reset rather than row signals, since every row changes; the modified flag is left for the
// caller.
void RuleTableModel::setfile(TRuleFileText file)
{
    beginResetModel();
    m_rows = std::move(file.rows);
    m_trailer = std::move(file.trailer);
    m_enabled = static_cast<int>(std::count_if(m_rows.cbegin(), m_rows.cend(),
                                               [](const TRuleRow &r) { return r.entry.enabled; }));
    endResetModel();
    emit countschanged();
}

// Goes through setfile, so rows and trailer are emptied and the modified flag stays as it was.
void RuleTableModel::clear()
{
    setfile(TRuleFileText());
}

// An empty list changes nothing, not even the modified flag. Example: with 3 rows, 2 entries are
// announced as rows 3 to 4; new rows have no lines before them.
void RuleTableModel::appendrules(const QList<TRuleEntry> &entries)
{
    if (entries.isEmpty())
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(entries.size()) - 1);
    for (const TRuleEntry &e : entries) {
        m_rows.append(TRuleRow{e, {}});
        m_enabled += e.enabled ? 1 : 0;
    }
    endInsertRows();
    touch();
}

void RuleTableModel::replacerule(int row, const TRuleEntry &e)
{
    // Out-of-range rows are ignored; the row keeps the lines before it. The count moves by the
    // difference: a checked entry replaced by an unchecked one gives -1.
    if (row < 0 || row >= m_rows.size())
        return;
    TRuleEntry &old = m_rows[row].entry;
    m_enabled += (e.enabled ? 1 : 0) - (old.enabled ? 1 : 0);
    old = e;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    touch();
}

void RuleTableModel::removerows(QList<int> rows)
{
    // Sorted and without duplicates, the rows can be removed from the back, so the indices still
    // to remove stay valid.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        return;
    // From the last row to the first; a removed rule hands its lines on to the rule after it.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int row = *it;
        if (row < 0 || row >= m_rows.size())
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        TRuleRow removed = m_rows.takeAt(row);
        m_enabled -= removed.entry.enabled ? 1 : 0;
        // The removed rule's lines go in front of the next row's lines, or of the trailer when the
        // last row goes, so the file's comments keep their order.
        QStringList &heir = row < m_rows.size() ? m_rows[row].before : m_trailer;
        heir = removed.before + heir;
        endRemoveRows();
    }
    touch();
}

bool RuleTableModel::moverow(int row, bool up)
{
    const int target = up ? row - 1 : row + 1;
    if (row < 0 || row >= m_rows.size() || target < 0 || target >= m_rows.size())
        return false;
    // The destination is the row the moved row lands before: row 2 down passes 4, row 2 up passes
    // 1. The swap moves the row's lines with it.
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), up ? target : target + 1);
    m_rows.swapItemsAt(row, target);
    endMoveRows();
    touch();
    return true;
}

void RuleTableModel::invertchecks()
{
    if (m_rows.isEmpty())
        return;
    for (TRuleRow &r : m_rows)
        r.entry.enabled = !r.entry.enabled;
    // Every row flips, so the count becomes rows minus checked: 10 rows with 3 checked give 7.
    m_enabled = static_cast<int>(m_rows.size()) - m_enabled;
    emit dataChanged(index(0, Signature), index(static_cast<int>(m_rows.size()) - 1, Signature),
                     {Qt::CheckStateRole});
    touch();
}

void RuleTableModel::sortby(int column, bool ascending)
{
    // A column the table does not have sorts by Signature.
    const int col = column >= 0 && column < ColumnCount ? column : 0;
    // Each cell is converted once: a number, or the collation key of its text.
    struct Key
    {
        bool isnumber = false;
        qlonglong number = 0;
        QCollatorSortKey text;
    };
    const QCollator collator;
    QList<Key> keys;
    keys.reserve(m_rows.size());
    for (const TRuleRow &r : std::as_const(m_rows)) {
        const QString value = cell(r.entry, col);
        bool isnumber = false;
        const qlonglong number = value.toLongLong(&isnumber);
        // A number gets the key of an empty text, since only its number is compared.
        keys.append(Key{isnumber, number, collator.sortKey(isnumber ? QString() : value)});
    }
    QList<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    const auto less = [&keys](int a, int b) {
        const Key &ka = keys.at(a);
        const Key &kb = keys.at(b);
        // Numbers before texts, as in comparecells; stable_sort keeps equal cells in table order.
        // Descending swaps the arguments, so texts then come before numbers and equal cells still
        // keep table order.
        if (ka.isnumber != kb.isnumber)
            return ka.isnumber;
        if (ka.isnumber)
            return ka.number < kb.number;
        return ka.text.compare(kb.text) < 0;
    };
    if (ascending)
        std::stable_sort(order.begin(), order.end(), less);
    else
        std::stable_sort(order.begin(), order.end(), [&less](int a, int b) { return less(b, a); });

    // newplace maps each old row to its new one, so persistent indexes such as the selection move
    // with their rule.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> newplace(m_rows.size());
    QList<TRuleRow> sorted;
    sorted.reserve(m_rows.size());
    for (int i = 0; i < order.size(); ++i) {
        newplace[order.at(i)] = i;
        sorted.append(std::move(m_rows[order.at(i)]));
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newplace.at(old.row()), old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool RuleTableModel::modified() const
{
    return m_modified;
}

void RuleTableModel::setmodified(bool modified)
{
    // Emits only when the flag actually changes.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedchanged(modified);
}

void RuleTableModel::touch()
{
    setmodified(true);
    emit countschanged();
}

} // namespace qv
