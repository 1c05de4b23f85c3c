#pragma once
// Whether the engine's smoothing sits at its fixed point: one more sample with
// the present controls would leave the smoothed Decay, the smoothed Roomsize
// and its clamped value exactly as they are. Judged by their bits, so a
// smoothed NaN counts as settled too. The chunk kernels take the settled
// block loop on it; Duskhaven Mix primes its engine until it holds.
// Internal linkage, so that a copy compiled with wider instructions never
// stands in for another translation unit's at link time.
#include <cstdint>

#include "engine/Clamp.h"
#include "engine/Duskhaven.h"

namespace {

inline bool controlsSettled(const Duskhaven& e) {
    const auto bitsOf = [](float x) { return __builtin_bit_cast(uint32_t, x); };
    return bitsOf(e.smoothDecay[1] * Duskhaven::kSmoothingPole + e.decay * Duskhaven::kSmoothingInput) ==
               bitsOf(e.smoothDecay[1]) &&
           bitsOf(e.smoothRoom[1] * Duskhaven::kSmoothingPole + e.roomSize * Duskhaven::kSmoothingInput) ==
               bitsOf(e.smoothRoom[1]) &&
           bitsOf(clampTo(e.smoothRoom[1], Duskhaven::kRoomClampLow, Duskhaven::kRoomClampHigh)) ==
               bitsOf(e.clampedRoom[1]);
}

}  // namespace
