#pragma once

namespace qv::pagenumber {

// The numbers by which the navigation tree and showpanel() address the console's pages.
inline constexpr int Configuration = 1;
inline constexpr int Parameters = 3;
inline constexpr int LogRotation = 4;
inline constexpr int AlertDetection = 5;
inline constexpr int Overview = 9;
inline constexpr int Variables = 21;
inline constexpr int ActivityLog = 91;
// Explorer entries: no page of their own, they open a folder or address in the viewer.
inline constexpr int LogFolder = 11;
inline constexpr int BackupFolder = 12;
inline constexpr int Explorer = 13;

} // namespace qv::pagenumber
