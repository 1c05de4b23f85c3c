#include "mix/DirectResponse.h"

#include <functional>

#include "engine/Clamp.h"
#include "engine/CombTable.h"
#include "engine/Duskhaven.h"

void DirectResponse::reset() { sum[0] = sum[1] = dc[0] = dc[1] = 0; }

// The DC blocker is a recurrence, so it goes sample by sample; both channels
// share the loop so that their chains overlap, and the clip and the gain ride
// beside them. The difference of two values within the clip can reach twice
// it, so it is clipped again.
void DirectResponse::removeFrom(int count, float* const* samples, const float* const* inputs, float inputGain,
                                const float* gains) {
    float* __restrict left = samples[0];
    float* __restrict right = samples[1];
    const float* __restrict inLeft = inputs[0];
    const float* __restrict inRight = inputs[1];
    float sumLeft = sum[0], sumRight = sum[1], dcLeft = dc[0], dcRight = dc[1];
    for (int i = 0; i < count; ++i) {
        const float xL = Duskhaven::admittedInput(inLeft[i]) * inputGain;
        const float xR = Duskhaven::admittedInput(inRight[i]) * inputGain;
        const float directL[kCombsPerChannel] = {xL, xL, xL, xL, xL};
        const float directR[kCombsPerChannel] = {xR, xR, xR, xR, xR};
        const float sL = combSum(directL, std::plus<float>());
        const float sR = combSum(directR, std::plus<float>());
        dcLeft = (dcLeft * Duskhaven::kDcPole - sumLeft) + sL;
        dcRight = (dcRight * Duskhaven::kDcPole - sumRight) + sR;
        sumLeft = sL;
        sumRight = sR;
        const float echoesL = left[i] - clampTo(dcLeft, Duskhaven::kOutputClampLow, Duskhaven::kOutputClampHigh);
        const float echoesR = right[i] - clampTo(dcRight, Duskhaven::kOutputClampLow, Duskhaven::kOutputClampHigh);
        left[i] = clampTo(echoesL, Duskhaven::kOutputClampLow, Duskhaven::kOutputClampHigh) * gains[i];
        right[i] = clampTo(echoesR, Duskhaven::kOutputClampLow, Duskhaven::kOutputClampHigh) * gains[i];
    }
    sum[0] = sumLeft;
    sum[1] = sumRight;
    dc[0] = dcLeft;
    dc[1] = dcRight;
}
