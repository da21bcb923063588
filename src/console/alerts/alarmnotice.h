#pragma once

#include "console/alerts/lastalert.h"

#include <QString>
#include <optional>

namespace qv {

// The desktop notice shown once at the start of an alarm.
struct AlarmNotice
{
    QString title;
    QString text;
};

// Names the alert's message text and source when the alert log gave them; a general notice
// otherwise (an alert seen in the database only, a log that could not be read).
AlarmNotice alarmnotice(const std::optional<AlertSummary> &alert);

} // namespace qv
