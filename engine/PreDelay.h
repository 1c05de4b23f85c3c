#pragma once

#include <cstdint>

#include "engine/LinearGlide.h"

// The delay in front of the reverb, one ring per channel inside the object:
// 2^17 samples hold 200 ms at 384 kHz, so no rate a host can ask for makes
// it allocate. A new delay does not jump: the output crossfades from the old
// tap to the new one, and a delay asked for during a crossfade follows once
// it has finished.
class PreDelay {
public:
    static constexpr uint32_t kRingSize = 1u << 17;
    static constexpr int kMaxBlock = 256;
    // A block is written before it is read, so it must not reach round the
    // ring onto the samples it still reads.
    static constexpr uint32_t kMaxDelay = kRingSize - kMaxBlock;

    // Silent rings, the delay at `delay` samples at once.
    void reset(uint32_t delay, int crossfadeFrames);
    // The delay to move to, in samples (at most kMaxDelay).
    void request(uint32_t delay) { requested = delay < kMaxDelay ? delay : kMaxDelay; }
    // The delay taken at once, without a crossfade.
    void jumpTo(uint32_t delay);

    // Writes `count` (at most kMaxBlock) stereo samples and gives where the
    // delayed ones are: in the ring itself while the delay holds still and
    // they lie there in one run, else read into `left` and `right` in place
    // of the input. They stay valid until the next call. At a delay of 0 the
    // samples come back as they went in.
    void process(int count, float* left, float* right, const float** delayedLeft, const float** delayedRight);

private:
    void processSample(float& left, float& right);
    void copyIn(float* ring, const float* samples, int count) const;
    void copyOut(const float* ring, float* samples, int count) const;
    float read(const float* ring, uint32_t delay) const { return ring[(position - delay) & (kRingSize - 1)]; }

    float ringLeft[kRingSize] = {};
    float ringRight[kRingSize] = {};
    uint32_t position = 0;
    uint32_t current = 0;    // the tap heard when no crossfade runs
    uint32_t next = 0;       // the tap faded in while one runs
    uint32_t requested = 0;
    int fadeFrames = 1;
    LinearGlide fade;        // 0: current alone, 1: next alone
};
