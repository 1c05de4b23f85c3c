#pragma once

#include <cstdint>
#include <vector>

#include "hall/RingQuiet.h"
#include "mix/LinearGlide.h"

namespace hall {

// The delay before the early reflections and the tail, one ring per
// channel sized for the longest delay at the rate. A new delay does not
// jump: the output crossfades from the old tap to the new one, sample by
// sample, and a delay asked for during a crossfade follows once it ends.
class PreDelay {
public:
    void prepare(int sampleRate, int rateCap, double longestMs, int crossfadeFrames);
    void clear();
    // Whole samples, at most what the rings hold.
    uint32_t samplesFor(double ms) const;

    void request(uint32_t delay) { requested = delay; }
    void jumpTo(uint32_t delay);

    // In place: each channel's `count` samples go in and come out delayed.
    void process(int count, float* left, float* right);

    // For the idle path: what the rings hold, by the bits of every sample
    // stored, and whether a crossfade runs or waits.
    bool holdsOnlyPlusZero() const { return stored.onlyPlusZero(); }
    bool holdsOnlyZeros() const { return stored.onlyZeros(); }
    bool atRest() const { return !fade.moving() && requested == current; }
    // process for `count` samples of +0 while the rings hold only +0 and
    // nothing fades: the rings stay as they are, the position moves on.
    void skip(int count) { written += static_cast<uint32_t>(count); }
    // Those of every slot of the rings, ORed: for inspection.
    uint32_t storedBits() const;

private:
    void delayAtRest(int count, float* left, float* right);

    std::vector<float> rings;  // left, then right
    uint32_t ringSize = 1;
    uint32_t longest = 0;
    int rate = 1;
    int fadeFrames = 1;
    uint32_t written = 0;
    uint32_t current = 0, next = 0, requested = 0;
    LinearGlide fade;  // 0: current alone, 1: next alone
    RingQuiet stored;
};

}  // namespace hall
