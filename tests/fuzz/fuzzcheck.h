#pragma once

#include <cstdio>
#include <cstdlib>

namespace qv::fuzz {

// A broken promise of the code under test: reported and turned into a crash, so that the
// fuzzer keeps the input and the replay test fails on it.
inline void require(bool kept, const char *promise)
{
    if (kept)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

} // namespace qv::fuzz
