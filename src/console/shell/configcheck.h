#pragma once

#include "console/base/consolesettings.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

class TSnortConfig;

// The Oinkmaster options that live only in Oinkmaster's configuration file and its page.
struct TOnlineUpdateFields
{
    QString oinkurledit;          // "URL of ruleset (.tar.gz file required):"
    QString oinkpathedit;         // "Environment path for Oinkmaster:"
    QString oinktempedit;         // "Temporary folder for downloading and extracting rules:"
    QString oinkupdateregexpedit; // "Check files matching this regexp:"
};

// What Apply checks: the edited state of every page, as the pages collect it, and the model.
struct TApplyState
{
    using PathTest = std::function<bool(const QString &path)>;
    using Report = std::function<void(const QString &message)>;

    TConsoleSettings settings;
    TSnortConfig *config = nullptr;
    TOnlineUpdateFields update;
    // The "regsuffix" field of page 1.
    QString registrysuffix;
    // An existing regular file / directory; the file system unless replaced.
    PathTest fileExists;
    PathTest dirExists;
    // The AlertMail address check (server, sender, recipients). It reports its own messages and
    // may tidy the recipients (trailing ";" removed). Without it nothing is checked there.
    std::function<void(TConsoleSettings &settings, const Report &report)> checkalertmailsettings;
};

// Runs every check in its fixed order on the state and returns the messages of the failed ones
// in that order. Only the AlertMail address check may change the state (the recipients).
QStringList checkconfiguration(TApplyState &state);

// The values Apply takes from the pages before it checks anything; a failed Apply still leaves
// them in the applied settings.
void takecheckedvalues(const TConsoleSettings &edited, TConsoleSettings &applied);

// The folder part of a log path without its trailing separator.
QString logfolderwithoutseparator(const QString &logfolder);

} // namespace qv
