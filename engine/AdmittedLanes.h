#pragma once
// Internal linkage, as for every kernel header: no copy built with wider
// instructions can stand in for the baseline one at link time.
#include <cstdint>

#include "engine/Duskhaven.h"

namespace {

// Duskhaven::admittedInput lane by lane, on the bits: a lane whose magnitude
// lies beyond the bound, non-finite ones included, becomes +0; the others
// keep their bits. Magnitudes and the bound are non-negative, so their bits
// order as their values do.
template <class V>
inline typename V::F admittedLanes(typename V::F x) {
    constexpr uint32_t kMagnitude = 0x7fffffff;
    constexpr uint32_t kBound = __builtin_bit_cast(uint32_t, Duskhaven::kInputBound);
    const typename V::I bits = V::bitsOf(x);
    const typename V::I beyond =
        V::greaterIndex(V::andIndex(bits, V::broadcastIndex(kMagnitude)), V::broadcastIndex(kBound));
    return V::floatOf(V::andNotIndex(beyond, bits));
}

}  // namespace
