/*
 * Keeps one process-wide printing factory; makeviewerprinting gives an empty pointer until
 * setviewerprintingfactory sets one, and after that each call returns a new object from it.
 */
#include "console/viewer/ui/viewerprinting.h"

namespace qv {

namespace {

std::function<std::unique_ptr<ViewerPrinting>()> &printingFactory()
{
    static std::function<std::unique_ptr<ViewerPrinting>()> chosen;
    return chosen;
}

} // namespace

void setviewerprintingfactory(std::function<std::unique_ptr<ViewerPrinting>()> chosen)
{
    printingFactory() = std::move(chosen);
}

std::unique_ptr<ViewerPrinting> makeviewerprinting()
{
    return printingFactory() ? printingFactory()() : nullptr;
}

} // namespace qv
