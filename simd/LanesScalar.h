#pragma once
// One float lane: the plain build of a kernel written for vector lanes.
#include <cstdint>

struct LanesScalar {
    using F = float;
    using I = uint32_t;
    static constexpr int kLanes = 1;

    static F broadcast(float x) { return x; }
    static F load(const float* p) { return *p; }
    static void store(float* p, F v) { *p = v; }
    static F mul(F a, F b) { return a * b; }
    static F add(F a, F b) { return a + b; }
    static F sub(F a, F b) { return a - b; }

    // clampTo's two selects lane by lane: a < b ? a : b, and a > b ? a : b
    // (a NaN in a gives b).
    static F min(F a, F b) { return a < b ? a : b; }
    static F max(F a, F b) { return a > b ? a : b; }

    static I bitsOf(F v) { return __builtin_bit_cast(uint32_t, v); }
    static F floatOf(I v) { return __builtin_bit_cast(float, v); }
    static I broadcastIndex(uint32_t x) { return x; }
    static I andIndex(I a, I b) { return a & b; }
    // All ones where a > b, else 0.
    static I greaterIndex(I a, I b) { return a > b ? ~0u : 0u; }
    // b where mask is 0, else 0.
    static I andNotIndex(I mask, I b) { return ~mask & b; }
    static I orIndex(I a, I b) { return a | b; }
    // Whether any bit is set.
    static bool anyBitSet(I v) { return v != 0; }
};
