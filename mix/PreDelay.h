#pragma once

#include <cstdint>

#include "mix/CacheLine.h"
#include "mix/LinearGlide.h"

// The delay in front of the reverb, one ring per channel inside the object,
// so that no rate a host can ask for makes it allocate: 2^18 samples hold
// the whole 200 ms up to 1309 kHz, and a longer delay is clamped. A new delay does not jump: the output crossfades from the old
// tap to the new one, and a delay asked for during a crossfade follows once
// it has finished.
//
// A block is written straight into the rings and, while the delay holds
// still, read straight out of them: each ring repeats its first kMaxBlock
// slots after its end, so that a block's slots and its delayed ones are
// each one run.
class PreDelay {
public:
    static constexpr uint32_t kRingSize = 1u << 18;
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

    // Where the next block's samples go, kMaxBlock slots of each channel.
    float* input(int channel) { return (channel == 0 ? ringLeft : ringRight) + (position & (kRingSize - 1)); }
    // Takes in the `count` (at most kMaxBlock) samples written at input()
    // and gives where the delayed ones are: in the rings themselves while the
    // delay holds still, else in `left` and `right`. They stay valid until
    // the next block is written. At a delay of 0 the samples come back as
    // they went in.
    void process(int count, float* left, float* right, const float** delayedLeft, const float** delayedRight);

    // After process: whether the block written at input() was all zeros.
    void countQuiet(int count, bool silent) {
        quietFrames = !silent ? 0 : quietFrames + static_cast<uint32_t>(count) >= kRingSize ? kRingSize
                                                                                           : quietFrames + count;
    }
    // Every slot the tap reads has held zero since it was written and no
    // crossfade runs or waits: what comes out is zero, and passSilence
    // stands for a block of zeros in and out.
    bool givesSilence() const { return quietFrames >= current && !fade.moving() && requested == current; }
    // Zeros into the rings until every slot holds zero; from then on the
    // rings are left as they are.
    void passSilence(int count);

private:
    static constexpr uint32_t kSlots = kRingSize + kMaxBlock;
    void repeatEnds(float* ring, int count) const;
    void fetchAhead(int count) const;
    float read(const float* ring, uint32_t at, uint32_t delay) const {
        return ring[(at - delay) & (kRingSize - 1)];
    }

    alignas(kCacheLine) float ringLeft[kSlots] = {};
    alignas(kCacheLine) float ringRight[kSlots] = {};
    uint32_t position = 0;
    uint32_t current = 0;    // the tap heard when no crossfade runs
    uint32_t next = 0;       // the tap faded in while one runs
    uint32_t requested = 0;
    uint32_t quietFrames = 0;  // samples since a block with any non-zero sample was written
    int fadeFrames = 1;
    LinearGlide fade;        // 0: current alone, 1: next alone
};
