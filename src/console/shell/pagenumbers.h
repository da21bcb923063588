#pragma once

namespace qv::pagenumber {

// The numbers by which the navigation tree and showpanel() address the console's pages.
inline constexpr int Parameters = 3;
inline constexpr int AlertDetection = 5;
inline constexpr int Overview = 9;
inline constexpr int ActivityLog = 91;

} // namespace qv::pagenumber
