#include "mix/DirectResponse.h"

#include <algorithm>
#include <functional>

#include "engine/Clamp.h"
#include "simd/LanesScalar.h"

void DirectResponse::reset() { history[0] = history[1] = History{0, 0}; }

void DirectResponse::removeFrom(int count, float* const* samples, const float* const* inputs, float inputGain,
                                const float* gains) {
    for (int done = 0; done < count; done += kPiece) {
        const int n = std::min(count - done, kPiece);
        float* const pieceSamples[2] = {samples[0] + done, samples[1] + done};
        const float* const pieceInputs[2] = {inputs[0] + done, inputs[1] + done};
        removeFromPiece(n, pieceSamples, pieceInputs, inputGain, gains + done);
    }
}

// The DC blocker is a recurrence, so it alone goes sample by sample, both
// channels' chains side by side in one loop so that they overlap; the comb
// sums before it and the clips and the gain after it run as passes over the
// piece, which vectorise.
void DirectResponse::removeFromPiece(int count, float* const* samples, const float* const* inputs,
                                     float inputGain, const float* __restrict gains) {
    float* __restrict left = samples[0];
    float* __restrict right = samples[1];
    const float* __restrict inLeft = inputs[0];
    const float* __restrict inRight = inputs[1];
    // The comb sums, then in their place the DC blocker's outputs.
    alignas(16) float blockedLeft[kPiece];
    alignas(16) float blockedRight[kPiece];
    for (int i = 0; i < count; ++i) {
        blockedLeft[i] = directSum(Duskhaven::admittedInput(inLeft[i]) * inputGain, std::plus<float>());
        blockedRight[i] = directSum(Duskhaven::admittedInput(inRight[i]) * inputGain, std::plus<float>());
    }
    History l = history[0], r = history[1];
    for (int i = 0; i < count; ++i) {
        blockedLeft[i] = blockDirect(l, blockedLeft[i]);
        blockedRight[i] = blockDirect(r, blockedRight[i]);
    }
    history[0] = l;
    history[1] = r;
    const float lo = loopBound(Duskhaven::kOutputClampLow), hi = loopBound(Duskhaven::kOutputClampHigh);
    for (int i = 0; i < count; ++i) {
        left[i] = echoesOf<LanesScalar>(left[i], blockedLeft[i], gains[i], lo, hi);
        right[i] = echoesOf<LanesScalar>(right[i], blockedRight[i], gains[i], lo, hi);
    }
}
