/*
 * Holds the class table's rows and keeps them ordered by the sort state it reads through m_sort.
 * setclasses and sortbystate stable-sort the whole list inside a model reset. addclass finds the
 * insertion point by binary search, so the order holds without sorting again, and replaceclass
 * removes the row and adds the class anew, so an edited class may move. before reads the sort
 * column and direction at every comparison, so a change to the shared state shows only at the next
 * setclasses or sortbystate.
 */
#include "console/ruletools/classtablemodel.h"

#include <algorithm>

namespace qv {

ClassTableModel::ClassTableModel(const TSortState *sort, QObject *parent)
    : QAbstractTableModel(parent), m_sort(sort)
{}

int ClassTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_classes.size());
}

int ClassTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString ClassTableModel::cell(const TClassification &entry, int column)
{
    switch (column) {
    case Description:
        return entry.description;
    case Priority:
        return entry.priority;
    default:
        return entry.name;
    }
}

QVariant ClassTableModel::data(const QModelIndex &index, int role) const
{
    // Display and tooltip both show the cell's text; any other role gets an empty variant.
    if (!index.isValid() || index.row() >= m_classes.size() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    return cell(m_classes.at(index.row()), index.column());
}

QVariant ClassTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Name:
        return QStringLiteral("Class name");
    case Description:
        return QStringLiteral("Class description");
    case Priority:
        return QStringLiteral("Priority");
    default:
        return QVariant();
    }
}

const QList<TClassification> &ClassTableModel::classes() const
{
    return m_classes;
}

bool ClassTableModel::before(const TClassification &a, const TClassification &b) const
{
    const int column = m_sort->columnwithin(ColumnCount);
    const int order = comparecells(cell(a, column), cell(b, column));
    // Equal cells order as neither before the other, so stable_sort keeps their given order and
    // upper_bound puts a new class after its equals.
    return m_sort->ascending ? order < 0 : order > 0;
}

void ClassTableModel::setclasses(QList<TClassification> classes)
{
    beginResetModel();
    m_classes = std::move(classes);
    std::stable_sort(
        m_classes.begin(), m_classes.end(),
        [this](const TClassification &a, const TClassification &b) { return before(a, b); });
    endResetModel();
}

int ClassTableModel::addclass(const TClassification &entry)
{
    // The binary search relies on the list being sorted under the current state, which holds after
    // setclasses or sortbystate.
    const auto at = std::upper_bound(
        m_classes.begin(), m_classes.end(), entry,
        [this](const TClassification &a, const TClassification &b) { return before(a, b); });
    const int row = static_cast<int>(at - m_classes.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_classes.insert(row, entry);
    endInsertRows();
    return row;
}

int ClassTableModel::replaceclass(int row, const TClassification &entry)
{
    if (row < 0 || row >= m_classes.size())
        return -1;
    // After this the old row number means nothing; the returned row is where the class now stands,
    // which differs when the edit moved it in the order.
    removerows({row});
    return addclass(entry);
}

void ClassTableModel::removerows(QList<int> rows)
{
    // Sorted, with duplicates dropped, then removed from the highest row down, so each removal
    // leaves the lower rows' numbers valid: rows {3, 1, 3} remove row 3, then row 1.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it < 0 || *it >= m_classes.size())
            continue;
        beginRemoveRows(QModelIndex(), *it, *it);
        m_classes.removeAt(*it);
        endRemoveRows();
    }
}

void ClassTableModel::sortbystate()
{
    // setclasses takes its own copy of the list and sorts it by the current state inside a reset.
    setclasses(m_classes);
}

} // namespace qv
