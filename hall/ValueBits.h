#pragma once

#include <cstdint>

namespace hall {

// The bits of `count` values, ORed: 0 where every one is +0, nothing but the
// sign bit where each is +0 or -0. What the idle path learns of a stretch.
inline uint32_t bitsOf(const float* values, int count) {
    uint32_t bits = 0;
    for (int i = 0; i < count; ++i) bits |= __builtin_bit_cast(uint32_t, values[i]);
    return bits;
}

}  // namespace hall
