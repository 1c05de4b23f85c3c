#include "mix/DirectResponse.h"

#include <algorithm>
#include <functional>

#include "engine/Clamp.h"
#include "engine/CombTable.h"
#include "engine/Duskhaven.h"

void DirectResponse::reset() { sum[0] = sum[1] = dc[0] = dc[1] = 0; }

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
// piece, which vectorise. The difference of two values within the clip can
// reach twice it, so it is clipped again.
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
        const float xL = Duskhaven::admittedInput(inLeft[i]) * inputGain;
        const float xR = Duskhaven::admittedInput(inRight[i]) * inputGain;
        const float directL[kCombsPerChannel] = {xL, xL, xL, xL, xL};
        const float directR[kCombsPerChannel] = {xR, xR, xR, xR, xR};
        blockedLeft[i] = combSum(directL, std::plus<float>());
        blockedRight[i] = combSum(directR, std::plus<float>());
    }
    float sumLeft = sum[0], sumRight = sum[1], dcLeft = dc[0], dcRight = dc[1];
    for (int i = 0; i < count; ++i) {
        const float sL = blockedLeft[i], sR = blockedRight[i];
        dcLeft = (dcLeft * Duskhaven::kDcPole - sumLeft) + sL;
        dcRight = (dcRight * Duskhaven::kDcPole - sumRight) + sR;
        sumLeft = sL;
        sumRight = sR;
        blockedLeft[i] = dcLeft;
        blockedRight[i] = dcRight;
    }
    sum[0] = sumLeft;
    sum[1] = sumRight;
    dc[0] = dcLeft;
    dc[1] = dcRight;
    const float lo = loopBound(Duskhaven::kOutputClampLow), hi = loopBound(Duskhaven::kOutputClampHigh);
    for (int i = 0; i < count; ++i) {
        const float echoesL = left[i] - clampInLoop(blockedLeft[i], lo, hi);
        const float echoesR = right[i] - clampInLoop(blockedRight[i], lo, hi);
        left[i] = clampInLoop(echoesL, lo, hi) * gains[i];
        right[i] = clampInLoop(echoesR, lo, hi) * gains[i];
    }
}
