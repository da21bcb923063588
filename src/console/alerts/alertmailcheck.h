#pragma once

#include "console/base/consolesettings.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// One mail address as AlertMail accepts it: a local part and a domain with a dot, both of
// letters, digits, "-", "." and "_" only.
bool isvalidemail(const QString &address);

// Whether a value may go into a mail header or an SMTP command: no line break or other control
// character, which would start a header or command of its own.
bool issafeheadervalue(const QString &value);

// The AlertMail part of Apply's checks: server, sender and recipients. Reports each problem and
// removes trailing ";" from the recipients.
void checkalertmailsettings(TConsoleSettings &settings,
                            const std::function<void(const QString &)> &report);

// The recipients of a mail as the sender takes them from the setting.
QStringList mailrecipients(const QString &recipients);

} // namespace qv
