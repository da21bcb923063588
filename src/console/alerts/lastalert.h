#pragma once

#include <QString>
#include <optional>

namespace qv {

// What the desktop notice of an alarm names: the newest alert's message text and its source.
struct AlertSummary
{
    QString message;
    QString source; // the address (with its port, if any); empty when the alert names none

    bool operator==(const AlertSummary &) const = default;
};

// The newest alert of a fast or full alert log, read from the log's end only, so a large log
// costs no more than a small one. Nothing when the file cannot be read or holds no alert.
std::optional<AlertSummary> lastalert(const QString &alertLog);

// The same for the text of a log (or of its end).
std::optional<AlertSummary> lastalertin(const QByteArray &text);

} // namespace qv
