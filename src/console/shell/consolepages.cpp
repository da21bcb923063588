/*
 * Holds a fixed table of the window's pages, each with its panel name, status bar text and title,
 * and finds a page by its number with a linear scan. The table's order is the order consolepages()
 * hands out.
 */
#include "console/shell/consolepages.h"

#include "console/base/pagenumbers.h"

namespace qv {

namespace {

// Each page number should appear once, since consolepage returns the first entry that carries it.
// Any number that no entry carries gets null. There are 14 entries.
constexpr TConsolePage pages[] = {
    {pagenumber::Configuration, "configpan", "General", "General - Configuration"},
    {pagenumber::SnortOptions, "idsrulepan", "Snort options", "General - Snort options"},
    {pagenumber::Parameters, "parameterpan", "Parameters", "Logs - Parameters"},
    {pagenumber::LogRotation, "logrotatepan", "Log rotation", "Logs - Log rotation"},
    {pagenumber::AlertDetection, "alertdetectionpan", "Alert detection",
     "Alerts - Alert detection"},
    {pagenumber::AlertNotification, "alertnotifypan", "Alert notification",
     "Alerts - Alert notification"},
    {pagenumber::AlertMail, "emailpan", "AlertMail configuration",
     "Alerts - AlertMail configuration"},
    {pagenumber::Overview, "overviewpan", "Overview", "Overview - Configuration errors"},
    {pagenumber::Variables, "idsnetvarpan", "Variable configuration wizard",
     "Wizards - Variable configuration wizard"},
    {pagenumber::Preprocessors, "idspreprocpan", "Preprocessor configuration wizard",
     "Wizards - Preprocessor configuration wizard"},
    {pagenumber::OutputPlugins, "idsoutputpanel", "Output plugins configuration wizard",
     "Wizards - Output plugins configuration wizard"},
    {pagenumber::RulesWizard, "idsrulewizardpanel", "Rules configuration wizard",
     "Wizards - Rules configuration wizard"},
    {pagenumber::OnlineUpdate, "updatepanel", "Online update", "Wizards - Online update"},
    {pagenumber::ActivityLog, "activitypan", "Activity log", "General - Activity log"},
};

} // namespace

std::span<const TConsolePage> consolepages()
{
    // The span views the array at namespace scope, which has static storage, so it stays valid for
    // the whole run of the program.
    return pages;
}

const TConsolePage *consolepage(int page)
{
    // The pointer returned points into the static table, so it is never freed and stays valid.
    for (const TConsolePage &info : pages) {
        if (info.page == page)
            return &info;
    }
    return nullptr;
}

} // namespace qv
