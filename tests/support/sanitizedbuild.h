#pragma once

namespace qv::test {

// True in a build with AddressSanitizer. Its allocator maps and unmaps every large block, which
// libcurl allocates and frees per chunk it sends: tests that push hundreds of megabytes through
// such a path take a tenth of the size there, the same code running.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool addressSanitized = true;
#else
inline constexpr bool addressSanitized = false;
#endif
#else
inline constexpr bool addressSanitized = false;
#endif

} // namespace qv::test
