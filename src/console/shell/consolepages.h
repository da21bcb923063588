#pragma once

#include <span>

namespace qv {

// A page of the main window: the name of its panel and the status bar and title texts shown
// with it.
struct TConsolePage
{
    int page;
    const char *panel;
    const char *status;
    const char *title;
};

// The pages the window holds, in the order of their panels.
std::span<const TConsolePage> consolepages();
// Null for a number that names no page of the window (the explorer entries, for one).
const TConsolePage *consolepage(int page);

} // namespace qv
