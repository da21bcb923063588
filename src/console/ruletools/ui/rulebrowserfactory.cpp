#include "console/ruletools/ui/rulebrowserfactory.h"

#include "console/ruletools/ui/rulebrowser.h"

namespace qv {

namespace {

std::function<RuleBrowser *()> &factory()
{
    static std::function<RuleBrowser *()> chosen;
    return chosen;
}

} // namespace

void setrulebrowserfactory(std::function<RuleBrowser *()> chosen)
{
    factory() = std::move(chosen);
}

RuleBrowser *makerulebrowser()
{
    return factory() ? factory()() : nullptr;
}

} // namespace qv
