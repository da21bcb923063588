#pragma once

#include <QSortFilterProxyModel>

namespace qv {

// The filter box of the rule table: rows whose message or option text (sid included) holds the
// text, ignoring case. It never reorders: the table's order is the file's.
class RuleFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit RuleFilterProxy(QObject *parent = nullptr);
    void settext(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_text;
};

} // namespace qv
