#include "console/viewer/ui/viewerbrowser.h"

namespace qv {

namespace {

std::function<ViewerBrowser *()> &factory()
{
    static std::function<ViewerBrowser *()> chosen;
    return chosen;
}

} // namespace

void setviewerbrowserfactory(std::function<ViewerBrowser *()> chosen)
{
    factory() = std::move(chosen);
}

ViewerBrowser *makeviewerbrowser()
{
    return factory() ? factory()() : nullptr;
}

} // namespace qv
