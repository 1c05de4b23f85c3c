#pragma once
// Sums of taps in vectors of frames, each frame's sum in the plain order.
//
// Internal linkage, as for every kernel header.
#include "hall/HallKernels.h"

namespace {

template <class L>
void runTapSums(const hall::TapRun& run) {
    using F = typename L::F;
    int i = 0;
    for (; i + L::kLanes <= run.count; i += L::kLanes) {
        F sum = L::broadcast(0.0f);
        for (int tap = 0; tap < run.taps; ++tap) {
            sum = L::add(sum, L::mul(L::broadcast(run.gains[tap]), L::load(run.sources[tap] + i)));
        }
        L::store(run.out + i, sum);
    }
    for (; i < run.count; ++i) {
        float sum = 0;
        for (int tap = 0; tap < run.taps; ++tap) sum = sum + run.gains[tap] * run.sources[tap][i];
        run.out[i] = sum;
    }
}

}  // namespace
