#include "console/shell/activitylogsortmodel.h"

#include "console/shell/activitylog.h"

namespace qv {

ActivityLogSortModel::ActivityLogSortModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Without dynamic sorting rows added to the log are appended, not sorted into place.
    setDynamicSortFilter(false);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void ActivityLogSortModel::headerClick(int column)
{
    if (column != ActivityLog::TimeColumn) {
        sort(-1);
        return;
    }
    const bool reverse = sortColumn() == column && sortOrder() == Qt::AscendingOrder;
    sort(column, reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
}

} // namespace qv
