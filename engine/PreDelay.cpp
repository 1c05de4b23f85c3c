/*
 * Delays a stereo signal through two rings that share one write index, `position`. The index runs
 * freely and is masked on use; 2^32 is a multiple of the ring size, so its overflow does no harm.
 * process() copies whole blocks while the delay holds still, and goes sample by sample while a
 * crossfade runs or a new delay waits. Both paths write the input before they read the delayed
 * samples, and advance `position` only after that.
 */
#include "engine/PreDelay.h"

#include <algorithm>
#include <cstring>

void PreDelay::reset(uint32_t delay, int crossfadeFrames) {
    std::memset(ringLeft, 0, sizeof ringLeft);
    std::memset(ringRight, 0, sizeof ringRight);
    position = 0;
    fadeFrames = crossfadeFrames;
    jumpTo(delay);
}

void PreDelay::jumpTo(uint32_t delay) {
    request(delay);
    // With all three equal and the fade at 0, the next block takes the steady path.
    current = next = requested;
    fade.jumpTo(0);
}

void PreDelay::process(int count, float* left, float* right, const float** delayedLeft,
                       const float** delayedRight) {
    *delayedLeft = left;
    *delayedRight = right;
    if (fade.moving() || requested != current) {
        for (int i = 0; i < count; ++i) processSample(left[i], right[i]);
        return;
    }
    // Steady: the whole block in, then the whole block out, which gives what
    // sample after sample gives, as no delay reaches round onto the block.
    copyIn(ringLeft, left, count);
    copyIn(ringRight, right, count);
    // Taken before `position` advances, so this is the slot of the block's first delayed sample.
    // At position 100 and delay 300 it is 130872; 256 samples from there pass the end at 131072,
    // so copyOut() reads 200 and then 56 from slot 0.
    const uint32_t start = (position - current) & (kRingSize - 1);
    if (start + static_cast<uint32_t>(count) <= kRingSize) {
        *delayedLeft = ringLeft + start;
        *delayedRight = ringRight + start;
    } else {
        copyOut(ringLeft, left, count);
        copyOut(ringRight, right, count);
    }
    // Must follow the copies, which work out their slots from the old value.
    position += static_cast<uint32_t>(count);
}

// The ring slots from `position`, in at most two runs.
void PreDelay::copyIn(float* ring, const float* samples, int count) const {
    const uint32_t start = position & (kRingSize - 1);
    const uint32_t first = std::min(static_cast<uint32_t>(count), kRingSize - start);
    std::memcpy(ring + start, samples, first * sizeof(float));
    std::memcpy(ring, samples + first, (static_cast<uint32_t>(count) - first) * sizeof(float));
}

void PreDelay::copyOut(const float* ring, float* samples, int count) const {
    const uint32_t start = (position - current) & (kRingSize - 1);
    const uint32_t first = std::min(static_cast<uint32_t>(count), kRingSize - start);
    std::memcpy(samples, ring + start, first * sizeof(float));
    std::memcpy(samples + first, ring, (static_cast<uint32_t>(count) - first) * sizeof(float));
}

void PreDelay::processSample(float& left, float& right) {
    ringLeft[position & (kRingSize - 1)] = left;
    ringRight[position & (kRingSize - 1)] = right;
    // A request is taken up only between crossfades, so `next` never changes under a running one.
    if (!fade.moving() && requested != current) {
        next = requested;
        fade.jumpTo(0);
        fade.glideTo(1, fadeFrames);
    }
    if (fade.moving()) {
        const float in = fade.next();
        if (fade.moving()) {
            // The two gains add up to 1: at `in` 0.25 the old tap counts 0.75.
            const float out = 1 - in;
            left = read(ringLeft, current) * out + read(ringLeft, next) * in;
            right = read(ringRight, current) * out + read(ringRight, next) * in;
            ++position;
            return;
        }
        current = next;  // the last step of a crossfade hears the new tap alone
    }
    left = read(ringLeft, current);
    right = read(ringRight, current);
    ++position;
}
