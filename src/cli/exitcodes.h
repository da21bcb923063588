#pragma once

namespace qv::cli::exitcode {

inline constexpr int Success = 0;
inline constexpr int Usage = 1;
// A file named on the command line cannot be read.
inline constexpr int Unreadable = 2;

} // namespace qv::cli::exitcode
