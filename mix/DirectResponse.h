#pragma once

#include <cstdint>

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
class DirectResponse {
public:
    void reset();
    // samples = (samples - the bank's response to `inputs` at feedback 0)
    // within the bank's clip, times gains[i]; per channel, the bank taking
    // its input at `inputGain`.
    void removeFrom(int count, float* const* samples, const float* const* inputs, float inputGain,
                    const float* gains);

    // Both channels' histories are +0: on input of zero it gives +0 and
    // stays so.
    bool atRest() const {
        return (__builtin_bit_cast(uint32_t, sum[0]) | __builtin_bit_cast(uint32_t, sum[1]) |
                __builtin_bit_cast(uint32_t, dc[0]) | __builtin_bit_cast(uint32_t, dc[1])) == 0;
    }

private:
    // The length of the pieces a call is taken in: the Mix's segment.
    static constexpr int kPiece = 256;
    void removeFromPiece(int count, float* const* samples, const float* const* inputs, float inputGain,
                         const float* gains);

    float sum[2] = {};  // the previous sample's comb sum, per channel
    float dc[2] = {};   // the previous sample's DC blocker output, per channel
};
