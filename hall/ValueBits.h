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

// The same over `count` slots of a ring of mask + 1 from slot `first` on,
// across its end: every slot where there are as many.
inline uint32_t bitsOfSlots(const float* ring, uint32_t mask, uint32_t first, int count) {
    if (static_cast<uint32_t>(count) > mask) return bitsOf(ring, static_cast<int>(mask + 1));
    const uint32_t head = first & mask;
    const uint32_t room = mask + 1 - head;
    const int before = static_cast<uint32_t>(count) < room ? count : static_cast<int>(room);
    return bitsOf(ring + head, before) | bitsOf(ring, count - before);
}

}  // namespace hall
