#include "console/viewer/ui/viewerprinting.h"

namespace qv {

namespace {

std::function<std::unique_ptr<ViewerPrinting>()> &factory()
{
    static std::function<std::unique_ptr<ViewerPrinting>()> chosen;
    return chosen;
}

} // namespace

void setviewerprintingfactory(std::function<std::unique_ptr<ViewerPrinting>()> chosen)
{
    factory() = std::move(chosen);
}

std::unique_ptr<ViewerPrinting> makeviewerprinting()
{
    return factory() ? factory()() : nullptr;
}

} // namespace qv
