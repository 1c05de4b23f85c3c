#include "mix/PreDelay.h"

#include <algorithm>
#include <cstring>

void PreDelay::reset(uint32_t delay, int crossfadeFrames) {
    std::memset(ringLeft, 0, sizeof ringLeft);
    std::memset(ringRight, 0, sizeof ringRight);
    position = 0;
    quietFrames = 0;
    fadeFrames = crossfadeFrames;
    jumpTo(delay);
}

void PreDelay::jumpTo(uint32_t delay) {
    request(delay);
    current = next = requested;
    fade.jumpTo(0);
}

// The block just written at `position` into one ring: what went past the
// end belongs at the start, and what went into the start is repeated after
// the end.
// The slots the next block is written into were last written a whole ring
// ago and have long left the caches: asked for now, they arrive while the
// rest of this block is computed, and the next block's writes do not wait
// for them.
void PreDelay::fetchAhead(int count) const {
    constexpr int kSlotsPerLine = kCacheLine / sizeof(float);
    const uint32_t next = (position + static_cast<uint32_t>(count)) & (kRingSize - 1);
    for (int slot = 0; slot < kMaxBlock; slot += kSlotsPerLine) {
        __builtin_prefetch(ringLeft + next + slot, 1);
        __builtin_prefetch(ringRight + next + slot, 1);
    }
}

void PreDelay::repeatEnds(float* ring, int count) const {
    const uint32_t start = position & (kRingSize - 1), end = start + static_cast<uint32_t>(count);
    if (end > kRingSize) std::memcpy(ring, ring + kRingSize, (end - kRingSize) * sizeof(float));
    if (start < static_cast<uint32_t>(kMaxBlock)) {
        const uint32_t repeated = std::min(end, static_cast<uint32_t>(kMaxBlock)) - start;
        std::memcpy(ring + kRingSize + start, ring + start, repeated * sizeof(float));
    }
}

void PreDelay::process(int count, float* left, float* right, const float** delayedLeft,
                       const float** delayedRight) {
    repeatEnds(ringLeft, count);
    repeatEnds(ringRight, count);
    fetchAhead(count);
    if (!fade.moving() && requested == current) {
        // The whole block in, then the whole block out, which gives what
        // sample after sample gives, as no delay reaches round onto the block.
        const uint32_t start = (position - current) & (kRingSize - 1);
        *delayedLeft = ringLeft + start;
        *delayedRight = ringRight + start;
        position += static_cast<uint32_t>(count);
        return;
    }
    for (int i = 0; i < count; ++i, ++position) {
        if (!fade.moving() && requested != current) {
            next = requested;
            fade.jumpTo(0);
            fade.glideTo(1, fadeFrames);
        }
        if (fade.moving()) {
            const float in = fade.next();
            if (fade.moving()) {
                const float out = 1 - in;
                left[i] = read(ringLeft, position, current) * out + read(ringLeft, position, next) * in;
                right[i] = read(ringRight, position, current) * out + read(ringRight, position, next) * in;
                continue;
            }
            current = next;  // the last step of a crossfade hears the new tap alone
        }
        left[i] = read(ringLeft, position, current);
        right[i] = read(ringRight, position, current);
    }
    *delayedLeft = left;
    *delayedRight = right;
}

void PreDelay::passSilence(int count) {
    if (quietFrames < kRingSize) {
        std::fill_n(input(0), count, 0.0f);
        std::fill_n(input(1), count, 0.0f);
        repeatEnds(ringLeft, count);
        repeatEnds(ringRight, count);
        countQuiet(count, true);
    }
    position += static_cast<uint32_t>(count);
}
