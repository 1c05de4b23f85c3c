#pragma once

#include <cstdint>

#include "hall/HallKernels.h"
#include "hall/LineLengths.h"

namespace hall {

// The slow modulation of the network's delays: one sine per line, each at
// its own rate (0.6 to 1.7 Hz) and starting phase. Its phase is a function
// of the frame counted from activate, never a recurrence, so no block split
// and no skipped stretch of silence can move it.
class LineModulation {
public:
    void prepare(int sampleRate);
    // Each line's value at `frame`, in [-1, 1], in `kernels`' instruction
    // set, or the plain code without them.
    void at(const HallKernels* kernels, uint64_t frame, double (&values)[kLines]) const;

private:
    uint32_t increments[kLines] = {};  // turns per frame, times 2^32
};

}  // namespace hall
