/*
 * XmlLogModel shows one XmlLogTable, with column names across and 1-based row numbers down;
 * XmlLogFilter keeps the rows whose cell in one column starts with a prefix, ignoring case.
 */
#include "console/viewer/xmllogmodel.h"

namespace qv {

void XmlLogModel::settable(XmlLogTable table)
{
    beginResetModel();
    m_table = std::move(table);
    endResetModel();
}

int XmlLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int XmlLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant XmlLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Relies on every row having one field per column, which appendrows ensures by resizing.
    return m_table.rows.at(index.row()).at(index.column());
}

QVariant XmlLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < m_table.columns.size() ? QVariant(m_table.columns.at(section))
                                                : QVariant();
    return section + 1;
}

void XmlLogFilter::setfilter(const QString &column, const QString &prefix)
{
    const auto *model = qobject_cast<const XmlLogModel *>(sourceModel());
    // The column is found once, by name; it is -1 for an unknown name or a source that is not an
    // XmlLogModel, and then no row passes.
    m_column = model ? int(model->table().columns.indexOf(column)) : -1;
    m_prefix = prefix;
    m_on = true;
    invalidateFilter();
}

void XmlLogFilter::clearfilter()
{
    m_on = false;
    m_column = -1;
    m_prefix.clear();
    invalidateFilter();
}

bool XmlLogFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!m_on)
        return true;
    const auto *model = static_cast<const XmlLogModel *>(sourceModel());
    if (m_column < 0)
        return false;
    // An empty prefix lets every row pass.
    return model->table().rows.at(sourceRow).at(m_column).startsWith(m_prefix, Qt::CaseInsensitive);
}

} // namespace qv
