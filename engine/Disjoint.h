#pragma once
#include <cstdint>

// Whether `count` floats from `a` and `count` floats from `b` share no byte.
inline bool disjoint(const float* a, const float* b, int count) {
    const auto first = reinterpret_cast<uintptr_t>(a);
    const auto second = reinterpret_cast<uintptr_t>(b);
    const uintptr_t bytes = static_cast<uintptr_t>(count) * sizeof(float);
    return first + bytes <= second || second + bytes <= first;
}
