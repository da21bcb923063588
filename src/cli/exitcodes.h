#pragma once

namespace qv::cli::exitcode {

inline constexpr int Success = 0;
inline constexpr int Usage = 1;
// A file named on the command line cannot be read.
inline constexpr int Unreadable = 2;
// The AutoBlock plugin does not load or lacks the export.
inline constexpr int PluginUnusable = 3;

} // namespace qv::cli::exitcode
