#pragma once

#include <QSortFilterProxyModel>

namespace qv {

// The order the activity log is shown in. A click on the "Time" header sorts by it as
// case-insensitive text, ascending first and reversed on every further click; a click on any
// other header turns sorting off, showing the rows in the order they were added. New rows go to
// the end without re-sorting.
class ActivityLogSortModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ActivityLogSortModel(QObject *parent = nullptr);

    void headerClick(int column);
};

} // namespace qv
