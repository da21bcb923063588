#pragma once

#include <functional>

namespace qv {

class RuleBrowser;

// The program that shows the rule wizard chooses its web view (the console: Qt WebEngine);
// without a choice the Explorer page has none.
void setrulebrowserfactory(std::function<RuleBrowser *()> factory);
RuleBrowser *makerulebrowser();

} // namespace qv
