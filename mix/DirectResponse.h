#pragma once

#include <cstdint>

#include "engine/CombTable.h"
#include "engine/Duskhaven.h"

// What the comb bank gives for its input alone. At feedback 0 every comb
// passes its input sample on unchanged, so the bank's output is its DC
// blocker and clip acting on five times the scaled input, with the bank's
// own grouping and rounding. Taken from the bank's output it leaves the
// echoes: the Mix's wet carries no copy of the dry sound, which would be
// heard as a slapback after the pre-delay and comb-filter the dry.
//
// Taking the raw direct term instead would leave the DC blocker's response
// to it in the wet: an inverted, five times louder copy of the dry below
// about 40 Hz at 48 kHz.
//
// The diffusion kernel runs the same steps (the functions below) a piece
// ahead of its chains, so that the blocker's serial chain overlaps them.
class DirectResponse {
public:
    // One channel's memory: the previous sample's comb sum and DC blocker
    // output.
    struct History {
        float sum, dc;
    };

    void reset();
    // samples = (samples - the bank's response to `inputs` at feedback 0)
    // within the bank's clip, times gains[i]; per channel, the bank taking
    // its input at `inputGain`.
    void removeFrom(int count, float* const* samples, const float* const* inputs, float inputGain,
                    const float* gains);

    // Both channels' histories are +0: on input of zero it gives +0 and
    // stays so.
    bool atRest() const {
        return (__builtin_bit_cast(uint32_t, history[0].sum) | __builtin_bit_cast(uint32_t, history[1].sum) |
                __builtin_bit_cast(uint32_t, history[0].dc) | __builtin_bit_cast(uint32_t, history[1].dc)) == 0;
    }

    // Left, then right, for a kernel that carries them on.
    History* histories() { return history; }

private:
    // The length of the pieces a call is taken in: the Mix's segment.
    static constexpr int kPiece = 256;
    void removeFromPiece(int count, float* const* samples, const float* const* inputs, float inputGain,
                         const float* gains);

    History history[2] = {};
};

// Internal linkage, so that a copy compiled with wider instructions never
// stands in for another translation unit's at link time.
namespace {

// The bank's comb sum of x, already scaled, passed on by all five combs:
// in lanes V, or in a float.
template <class T, class Add>
inline T directSum(T x, Add add) {
    const T direct[kCombsPerChannel] = {x, x, x, x, x};
    return combSum(direct, add);
}

// One sample of a channel's DC blocker, the bank's own recurrence.
inline float blockDirect(DirectResponse::History& h, float sum) {
    h.dc = (h.dc * Duskhaven::kDcPole - h.sum) + sum;
    h.sum = sum;
    return h.dc;
}

// The echoes of one sample in lanes V: the bank's output less its blocked
// direct term, each within the clip [lo, hi], times the gain. The
// difference of two values within the clip can reach twice it, so it is
// clipped again.
template <class V>
inline typename V::F echoesOf(typename V::F output, typename V::F blocked, typename V::F gain, typename V::F lo,
                              typename V::F hi) {
    const typename V::F direct = V::max(V::min(blocked, hi), lo);
    return V::mul(V::max(V::min(V::sub(output, direct), hi), lo), gain);
}

}  // namespace
