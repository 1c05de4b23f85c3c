#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/support/Stereo.h"

// Numerical Recipes' linear congruential generator; each draw is the new
// state as a signed 32-bit number, scaled into [-level, level). A power of two
// for `level` scales exactly, so the tests' quieter streams are the same
// stream at another level.
class WhiteNoise {
public:
    explicit WhiteNoise(uint32_t seed, float level = 1.0f) : state_(seed), level_(level) {}

    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(state_)) * 0x1p-31f * level_;
    }

private:
    uint32_t state_;
    float level_;
};

// Noise in [-1, 1) on both channels, left and right drawn in turn, so that
// the channels are unrelated.
Stereo noise(size_t frames, uint32_t seed);
