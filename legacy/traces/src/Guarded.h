#pragma once
// No exception leaves an exported routine: a failure inside one (an
// allocation that cannot be met) ends it with its outputs as far as written.
#include <utility>

namespace TraceMath {

template <typename R, typename F>
R guarded(R fallback, F&& body) noexcept
{
    try {
        return std::forward<F>(body)();
    } catch (...) {
        return fallback;
    }
}

template <typename F>
void guarded(F&& body) noexcept
{
    try {
        std::forward<F>(body)();
    } catch (...) {
    }
}

}  // namespace TraceMath
