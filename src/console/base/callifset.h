#pragma once

#include <utility>

namespace qv {

// Calls an optional callback (a std::function seam that the wiring may leave empty).
template <typename F, typename... Args> void callifset(const F &callback, Args &&...args)
{
    if (callback)
        callback(std::forward<Args>(args)...);
}

} // namespace qv
