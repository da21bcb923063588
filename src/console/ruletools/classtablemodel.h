#pragma once

#include "console/ruletools/ruleentry.h"
#include "console/ruletools/rulesort.h"

#include <QAbstractTableModel>
#include <QList>

namespace qv {

// The class table of the ruleset management window. It stays sorted by the shared sort state:
// a class added is placed where the order puts it.
class ClassTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Name,
        Description,
        Priority,
        ColumnCount
    };

    explicit ClassTableModel(const TSortState *sort, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const QList<TClassification> &classes() const;
    void setclasses(QList<TClassification> classes);
    // Returns the row the class was placed in.
    int addclass(const TClassification &entry);
    int replaceclass(int row, const TClassification &entry);
    void removerows(QList<int> rows);
    // Sorts by the shared sort state.
    void sortbystate();

private:
    bool before(const TClassification &a, const TClassification &b) const;
    static QString cell(const TClassification &entry, int column);

    const TSortState *m_sort;
    QList<TClassification> m_classes;
};

} // namespace qv
