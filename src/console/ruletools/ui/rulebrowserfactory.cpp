/*
 * Keeps one process-wide web-view factory in a function-local static; setrulebrowserfactory
 * replaces it, and makerulebrowser calls it or returns null while it is empty.
 */
#include "console/ruletools/ui/rulebrowserfactory.h"

#include "console/ruletools/ui/rulebrowser.h"

namespace qv {

namespace {

std::function<RuleBrowser *()> &ruleBrowserFactory()
{
    static std::function<RuleBrowser *()> chosen;
    return chosen;
}

} // namespace

void setrulebrowserfactory(std::function<RuleBrowser *()> chosen)
{
    ruleBrowserFactory() = std::move(chosen);
}

RuleBrowser *makerulebrowser()
{
    return ruleBrowserFactory() ? ruleBrowserFactory()() : nullptr;
}

} // namespace qv
