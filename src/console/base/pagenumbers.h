#pragma once

namespace qv::pagenumber {

// The numbers by which the navigation tree and showpanel() address the console's pages. This is
// the one list: the window's page table, the navigation tree and the wiring that puts each
// subsystem's page into its panel all name their page from here.
inline constexpr int Configuration = 1;
inline constexpr int SnortOptions = 2;
inline constexpr int Parameters = 3;
inline constexpr int LogRotation = 4;
inline constexpr int AlertDetection = 5;
inline constexpr int AlertNotification = 6;
inline constexpr int AlertMail = 7;
inline constexpr int Overview = 9;
inline constexpr int Variables = 21;
inline constexpr int Preprocessors = 22;
inline constexpr int OutputPlugins = 23;
inline constexpr int RulesWizard = 24;
inline constexpr int OnlineUpdate = 25;
inline constexpr int ActivityLog = 91;
// Explorer entries: no page of their own, they open a folder or address in the viewer.
inline constexpr int LogFolder = 11;
inline constexpr int BackupFolder = 12;
inline constexpr int Explorer = 13;

} // namespace qv::pagenumber
