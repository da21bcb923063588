#include "console/shell/consolepages.h"

namespace qv {

namespace {

constexpr TConsolePage pages[] = {
    {1, "configpan", "General", "General - Configuration"},
    {2, "idsrulepan", "Snort options", "General - Snort options"},
    {3, "parameterpan", "Parameters", "Logs - Parameters"},
    {4, "logrotatepan", "Log rotation", "Logs - Log rotation"},
    {5, "alertdetectionpan", "Alert detection", "Alerts - Alert detection"},
    {6, "alertnotifypan", "Alert notification", "Alerts - Alert notification"},
    {7, "emailpan", "AlertMail configuration", "Alerts - AlertMail configuration"},
    {9, "overviewpan", "Overview", "Overview - Configuration errors"},
    {21, "idsnetvarpan", "Variable configuration wizard",
     "Wizards - Variable configuration wizard"},
    {22, "idspreprocpan", "Preprocessor configuration wizard",
     "Wizards - Preprocessor configuration wizard"},
    {23, "idsoutputpanel", "Output plugins configuration wizard",
     "Wizards - Output plugins configuration wizard"},
    {24, "idsrulewizardpanel", "Rules configuration wizard",
     "Wizards - Rules configuration wizard"},
    {25, "updatepanel", "Online update", "Wizards - Online update"},
    {91, "activitypan", "Activity log", "General - Activity log"},
};

} // namespace

std::span<const TConsolePage> consolepages()
{
    return pages;
}

const TConsolePage *consolepage(int page)
{
    for (const TConsolePage &info : pages) {
        if (info.page == page)
            return &info;
    }
    return nullptr;
}

} // namespace qv
