#pragma once

#include "console/base/consolesettings.h"

namespace qv {

// The viewer's pages, in the order of its page control.
enum class LogPage
{
    File = 0,
    Xml = 1,
    Web = 2
};

// What "View alerts" does with the applied settings: the external viewer wins over the system
// log, which wins over the built-in window; without file or database detection nothing shows.
struct ViewPlan
{
    enum class Action
    {
        NotApplied,
        ExternalViewer,
        SystemLog,
        Window,
        Nothing
    };
    Action action = Action::Nothing;
    LogPage activePage = LogPage::File;
    // The tabs shown: the web page's alone stays hidden when it is the only view.
    bool fileTab = false;
    bool xmlTab = false;
    bool webTab = false;

    bool operator==(const ViewPlan &) const = default;
};

ViewPlan planview(const TConsoleSettings &settings);

// What an update loads after the alarm reset.
enum class UpdateKind
{
    None,    // the external viewer shows the log
    WebPage, // the web page of ExternHTML
    Text,
    Xml
};

UpdateKind planupdate(const TConsoleSettings &settings);

// The address the web page opens for ExternHTML: an existing file as a file URL, anything else
// as written.
QString externhtmladdress(const QString &externHtml);

} // namespace qv
