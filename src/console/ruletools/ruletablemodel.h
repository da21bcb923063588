#pragma once

#include "console/ruletools/rulefile.h"
#include "console/ruletools/rulesort.h"

#include <QAbstractTableModel>
#include <QList>

namespace qv {

// The rule table of the ruleset management window: the rules of one rule file in table order,
// which is the order a save writes. A check mark per row enables or disables the rule.
class RuleTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Signature,
        Action,
        Protocol,
        SrcIP,
        SrcPort,
        Direction,
        DstIP,
        DstPort,
        Options,
        ColumnCount
    };

    explicit RuleTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static QString cell(const TRuleEntry &entry, int column);

    const QList<TRuleRow> &rows() const;
    const TRuleEntry &entry(int row) const;
    const QStringList &trailer() const;
    int enabledcount() const;

    // The whole table from a file as read; the lines around the rules come along.
    void setfile(TRuleFileText file);
    void clear();
    // Rows added by the operator (wizard, import): no lines of a file of their own.
    void appendrules(const QList<TRuleEntry> &entries);
    void replacerule(int row, const TRuleEntry &entry);
    // Removes the rows; the lines that stood before a removed rule stay in the file, before the
    // next rule.
    void removerows(QList<int> rows);
    // Moves a row one place; false when it cannot move.
    bool moverow(int row, bool up);
    void invertchecks();
    void sortby(int column, bool ascending);

    bool modified() const;
    void setmodified(bool modified);

signals:
    void modifiedchanged(bool modified);
    void countschanged();

private:
    void touch();

    QList<TRuleRow> m_rows;
    QStringList m_trailer;
    int m_enabled = 0;
    bool m_modified = false;
};

} // namespace qv
