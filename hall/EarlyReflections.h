#pragma once

#include <cstdint>
#include <vector>

#include "hall/HallKernels.h"
#include "hall/RingQuiet.h"
#include "mix/LinearGlide.h"

namespace hall {

// The early reflections: per output side a sparse pattern of taps on the
// pre-delayed input, each from one input channel with its own gain, at
// times that scale with the room's size. Each side's gains have unit power,
// so for independent inputs of equal power each side carries that power.
//
// A tap's position glides with the size on the engine's grid; between two
// grid points it moves in a straight line, sample by sample, and is read
// by linear interpolation. At rest every tap sits on a whole sample and
// the read is exact.
class EarlyReflections {
public:
    static constexpr int kTaps = 10;
    static constexpr double kReferenceSize = 25.0;  // m, where the pattern's times are as written
    static constexpr int kMaxCount = 32;

    // Rings that hold the pattern at the largest size; silent, taps placed
    // for `sizeMetres` at once.
    void prepare(int sampleRate, int rateCap, double largestSize, double sizeMetres);
    void clear();

    // Taps placed for a new size, gliding there over `steps` grid steps
    // (at once for 0).
    void moveTo(double sizeMetres, int steps);
    // At a grid point: where each tap goes over the coming `interval` frames.
    void advance(int interval);

    // `count` frames (at most kMaxCount) from `phase` frames into the grid
    // interval: the pre-delayed input in, each side's reflections out.
    // In `kernels`' instruction set, or the plain code without them.
    void process(const HallKernels* kernels, int count, int phase, const float* inLeft, const float* inRight,
                 float* outLeft, float* outRight);

    // For the idle path: what the rings hold, by the bits of every sample
    // stored, and whether every tap rests on its place for the interval.
    // While the rings hold only +0 or -0 the reflections are +0: each side's
    // sum starts at +0 and a ±0 term leaves a sum that is not -0 unchanged.
    bool holdsOnlyPlusZero() const { return stored.onlyPlusZero(); }
    bool holdsOnlyZeros() const { return stored.onlyZeros(); }
    bool atRest() const;
    // process for input of +0 or -0 while the rings hold only +0 or -0, but
    // for its +0 output: the input is stored, nothing is read.
    void pass(int count, const float* inLeft, const float* inRight);
    // The same for +0 into rings that hold only +0: the position moves on.
    void skip(int count) { written += static_cast<uint32_t>(count); }
    // Those of every slot of the rings, ORed: for inspection.
    uint32_t storedBits() const;

private:
    // Each ring repeats its first kMirror slots after its end, so that a
    // resting tap reads a stretch as one run across the wrap.
    static constexpr uint32_t kMirror = kMaxCount;

    float tapPosition(int side, int tap, double sizeMetres) const;
    float* source(int channel) { return rings.data() + channel * (ringSize + kMirror); }
    void store(int count, const float* inLeft, const float* inRight);

    int rate = 1;
    LinearGlide position[2][kTaps];
    float start[2][kTaps] = {};  // the interval's first position, in samples
    float step[2][kTaps] = {};   // and its change per frame
    std::vector<float> rings;    // left input, then right input, each with its mirror
    uint32_t ringSize = 1;
    uint32_t written = 0;
    RingQuiet stored;
};

}  // namespace hall
