#pragma once

#include <cstdint>
#include <vector>

#include "hall/HallKernels.h"
#include "hall/LineLengths.h"
#include "hall/RingQuiet.h"
#include "mix/LinearGlide.h"

namespace hall {

// The early reflections: per output side a sparse pattern of taps on the
// pre-delayed input, each from one input channel with its own gain, at
// times that scale with the room's size. Each side's gains have unit power,
// so for independent inputs of equal power each side carries that power.
//
// The same reflections feed the network, read at the same places from a
// second pair of rings that hold the diffused input the network is given
// (after the tone correction and the input diffusion). Each line takes one
// reflection of its own, of the input whose diffused form it does not
// carry, so that nothing else that enters the line correlates with it and
// the powers add at every frequency, whatever the signs. A tap lies a few
// milliseconds from its neighbours in a small room, so taps summed into a
// line's input comb it in the lowest octaves, and every line alike: the
// sides' sums beside the diffused input took up to 2.8 dB off the tail's
// 125 Hz octave at 5 and 10 m. Taken from the diffused input, each enters
// as a burst, as the diffused input does, not as a click that one line
// carries on alone: plain taps left the largest rooms' tails sparser than
// no feed at all. The tail still grows out of the reflections, all but the
// four weakest.
//
// A tap's position glides with the size on the engine's grid; between two
// grid points it moves in a straight line, sample by sample, and is read
// by linear interpolation. At rest every tap sits on a whole sample and
// the read is exact.
class EarlyReflections {
public:
    struct Stereo {
        const float* left;
        const float* right;
    };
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
    // interval: the pre-delayed input in, each side's reflections out; and
    // the network's input in, each line's reflection out into `lines`, kLines
    // rows of kMaxCount, a line's frames in a row. Each line's has on
    // average the power of a side's reflections. In `kernels`' instruction set, or the plain code
    // without them.
    void process(const HallKernels* kernels, int count, int phase, const Stereo& in, const Stereo& fed,
                 float* outLeft, float* outRight, float* lines);

    // For the idle path: what the rings hold, by the bits of every sample
    // stored, and whether every tap rests on its place for the interval.
    // While the rings hold only +0 or -0 the reflections are +0: each side's
    // sum starts at +0 and a ±0 term leaves a sum that is not -0 unchanged.
    bool holdsOnlyPlusZero() const { return stored.onlyPlusZero() && fedStored.onlyPlusZero(); }
    bool holdsOnlyZeros() const { return stored.onlyZeros() && fedStored.onlyZeros(); }
    bool atRest() const;
    // process for input of +0 or -0 (at most kMaxCount frames) while the
    // rings hold only +0 or -0, and
    // the network's input of +0, which the input diffusion gives for
    // silence while its rings hold +0; but for its output, +0 from the sides
    // and ±0 from the lines: the input is stored, nothing is read.
    void pass(int count, const Stereo& in);
    // The same for +0 into rings that hold only +0: the position moves on.
    void skip(int count) { written += static_cast<uint32_t>(count); }
    // Those of every slot of the rings, ORed: for inspection.
    uint32_t storedBits() const;

private:
    // Each ring repeats its first kMirror slots after its end, so that a
    // resting tap reads a stretch as one run across the wrap.
    static constexpr uint32_t kMirror = kMaxCount;

    float tapPosition(int side, int tap, double sizeMetres) const;
    static float* source(std::vector<float>& ringPair, uint32_t ringSize, int channel) {
        return ringPair.data() + channel * (ringSize + kMirror);
    }
    void store(std::vector<float>& ringPair, RingQuiet& quiet, int count, const Stereo& in);
    void feedLines(int count, int phase, float* lines);

    int rate = 1;
    LinearGlide position[2][kTaps];
    float start[2][kTaps] = {};  // the interval's first position, in samples
    float step[2][kTaps] = {};   // and its change per frame
    std::vector<float> rings;    // left input, then right input, each with its mirror
    std::vector<float> fedRings;  // the same for the network's input
    uint32_t ringSize = 1;
    uint32_t written = 0;
    RingQuiet stored, fedStored;
};

}  // namespace hall
