/*
 * Hides rule table rows whose message and options both lack the trimmed filter text, compared
 * ignoring case; settext stores the text and re-runs the row filter, and an empty text accepts
 * every row.
 */
#include "console/ruletools/ui/rulefilterproxy.h"

#include "console/ruletools/ruletablemodel.h"

namespace qv {

RuleFilterProxy::RuleFilterProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(false);
}

void RuleFilterProxy::settext(const QString &text)
{
    m_text = text.trimmed();
    invalidateRowsFilter();
}

bool RuleFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_text.isEmpty())
        return true;
    // The source model must be a RuleTableModel, since the cast is static.
    const auto *rules = static_cast<const RuleTableModel *>(sourceModel());
    const TRuleEntry &e = rules->entry(sourceRow);
    return e.msg.contains(m_text, Qt::CaseInsensitive) ||
           e.options.contains(m_text, Qt::CaseInsensitive);
}

} // namespace qv
