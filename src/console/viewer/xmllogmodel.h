#pragma once

#include "console/viewer/xmllogtable.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace qv {

// The XML log's rows for the read-only grid.
class XmlLogModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void settable(XmlLogTable table);
    const XmlLogTable &table() const { return m_table; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    XmlLogTable m_table;
};

// The field filter: rows whose value in one column begins with the search text, without regard
// to case. The text is compared as text, never put into an expression, so quotes, asterisks and
// brackets in it are just characters.
class XmlLogFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Switches the filter on for the column with that name; an unknown column shows no row.
    void setfilter(const QString &column, const QString &prefix);
    void clearfilter();
    bool filtered() const { return m_on; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_on = false;
    int m_column = -1;
    QString m_prefix;
};

} // namespace qv
