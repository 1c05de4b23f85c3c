#pragma once

#include <cstdint>
#include <vector>

#include "hall/HallKernels.h"

namespace hall {

// A chain of Schroeder all-passes, each
//
//   h = x + g × ring[t - D];   y = ring[t - D] - g × h;   ring[t] = h
//
// which passes every frequency at unit gain for any |g| < 1, also while g
// moves; at g = 0 a stage is a plain delay of D samples. The delays are
// given in milliseconds, so the chain sounds alike at every rate.
class AllpassChain {
public:
    static constexpr int kMaxStages = AllpassRun::kMaxStages;

    // Delays rounded to whole samples at `sampleRate` (at least one), rings
    // sized to hold them; allocates only when they need more room than they
    // have. Leaves the rings silent.
    void prepare(const double* delaysMs, int stages, int sampleRate, int rateCap);
    void clear();

    // In place, one stage after the other over the `count` samples, in
    // `kernels`' instruction set, or the plain code without them.
    void process(const HallKernels* kernels, float* samples, int count, float gain);

private:
    // Each ring holds this much beyond its delay, so that a stretch of it
    // can be read and written in one piece.
    static constexpr uint32_t kPiece = 32;
    struct Stage {
        uint32_t offset, mask, delay;
    };
    Stage stages[kMaxStages] = {};
    int stageCount = 0;
    std::vector<float> memory;
    uint32_t position = 0;
};

}  // namespace hall
