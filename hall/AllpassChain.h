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

    // For the idle path. The bits of every value process stores, ORed,
    // until the engine takes them and sets it to 0.
    uint32_t writtenBits = 0;
    // The slots of the rings before the last one's mirror, more than any
    // ring holds: as many samples write every slot of every ring, and with
    // them the mirrors, which repeat a ring's first slots.
    uint32_t ringSpan() const {
        return stageCount == 0 ? 0 : stages[stageCount - 1].offset + stages[stageCount - 1].mask + 1;
    }
    // Those of every slot: for inspection.
    uint32_t storedBits() const;
    // process for rings of +0, which would store +0 again for input of +0
    // or -0 at a gain of +0 or more: the position moves on.
    void skip(int count) { position += static_cast<uint32_t>(count); }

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
