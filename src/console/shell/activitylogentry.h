#pragma once

#include <QString>

namespace qv {

// One row of the activity log.
struct ActivityLogEntry
{
    QString time;
    QString event;
    QString details;

    friend bool operator==(const ActivityLogEntry &, const ActivityLogEntry &) = default;
};

} // namespace qv
