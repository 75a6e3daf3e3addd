#pragma once
// Sums of stored counters stop at the ends of the int range instead of wrapping.
#include <climits>

namespace engine {

constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

}   // namespace engine
