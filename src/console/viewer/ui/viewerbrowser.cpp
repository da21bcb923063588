/*
 * Keeps one process-wide browser factory; makeviewerbrowser returns null until
 * setviewerbrowserfactory has chosen one.
 */
#include "console/viewer/ui/viewerbrowser.h"

namespace qv {

namespace {

std::function<ViewerBrowser *()> &browserFactory()
{
    static std::function<ViewerBrowser *()> chosen;
    return chosen;
}

} // namespace

void setviewerbrowserfactory(std::function<ViewerBrowser *()> chosen)
{
    browserFactory() = std::move(chosen);
}

ViewerBrowser *makeviewerbrowser()
{
    return browserFactory() ? browserFactory()() : nullptr;
}

} // namespace qv
