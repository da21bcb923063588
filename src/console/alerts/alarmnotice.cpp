/*
 * Builds the notice from the alert's message, with a "from" line added when a source is known.
 */
#include "console/alerts/alarmnotice.h"

namespace qv {

AlarmNotice alarmnotice(const std::optional<AlertSummary> &alert)
{
    AlarmNotice notice{QStringLiteral("Snort alert"), QStringLiteral("Snort logged an alert.")};
    if (!alert || alert->message.isEmpty())
        return notice;
    notice.text = alert->message;
    if (!alert->source.isEmpty())
        notice.text += QStringLiteral("\nfrom ") + alert->source;
    return notice;
}

} // namespace qv
