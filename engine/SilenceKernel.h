#pragma once
// The idle path's one pass over a block, written once over a lane type and
// compiled into each chunk kernel's build (ChunkKernelSse2.cpp,
// ChunkKernelAvx2.cpp, ChunkKernelNeon.cpp).
// Internal linkage, as for every kernel header: no copy built with wider
// instructions can stand in for the baseline one at link time.
#include <cstdint>

namespace {

// For outputs that share no byte with the inputs or with each other: +0 into
// both outputs while gathering the bits of both inputs; whether every input
// sample was +0 or -0. The outputs are written either way, so a block that is
// not silent must then be computed into them.
template <class V>
inline bool silenceApart(int count, const float* const* inputs, float* const* outputs) {
    const float* inLeft = inputs[0];
    const float* inRight = inputs[1];
    float* outLeft = outputs[0];
    float* outRight = outputs[1];
    const typename V::F zero = V::broadcast(0.0f);
    typename V::I bits = V::broadcastIndex(0);
    int i = 0;
    for (; i + V::kLanes <= count; i += V::kLanes) {
        bits = V::orIndex(bits, V::orIndex(V::bitsOf(V::load(inLeft + i)), V::bitsOf(V::load(inRight + i))));
        V::store(outLeft + i, zero);
        V::store(outRight + i, zero);
    }
    uint32_t rest = 0;
    for (; i < count; ++i) {
        rest |= __builtin_bit_cast(uint32_t, inLeft[i]) | __builtin_bit_cast(uint32_t, inRight[i]);
        outLeft[i] = 0.0f;
        outRight[i] = 0.0f;
    }
    constexpr uint32_t kMagnitude = 0x7fffffff;
    return !V::anyBitSet(V::andIndex(bits, V::broadcastIndex(kMagnitude))) && (rest & kMagnitude) == 0;
}

}  // namespace
