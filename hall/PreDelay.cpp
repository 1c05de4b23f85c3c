#include "hall/PreDelay.h"

#include <algorithm>
#include <cmath>

#include "engine/IdlePath.h"
#include "hall/ValueBits.h"

namespace hall {

void PreDelay::prepare(int sampleRate, int rateCap, double longestMs, int crossfadeFrames) {
    rate = std::min(sampleRate, rateCap);
    longest = static_cast<uint32_t>(std::floor(longestMs * rate / 1000 + 0.5));
    ringSize = 1;
    while (ringSize <= longest) ringSize <<= 1;
    if (rings.size() < 2 * ringSize) rings.resize(2 * ringSize);
    fadeFrames = std::max(crossfadeFrames, 1);
    clear();
}

void PreDelay::clear() {
    std::fill(rings.begin(), rings.end(), 0.0f);
    written = 0;
    stored.reset(ringSize);
}

uint32_t PreDelay::storedBits() const { return bitsOf(rings.data(), static_cast<int>(rings.size())); }

uint32_t PreDelay::samplesFor(double ms) const {
    const double samples = std::floor(ms * rate / 1000 + 0.5);
    return samples > 0 ? static_cast<uint32_t>(std::min(samples, static_cast<double>(longest))) : 0;
}

void PreDelay::jumpTo(uint32_t delay) {
    current = next = requested = delay;
    fade.jumpTo(0);
}

void PreDelay::process(int count, float* left, float* right) {
    // What goes into the rings, before the delayed samples take its place.
    if constexpr (kIdlePath) stored.record(count, bitsOf(left, count) | bitsOf(right, count));
    if (!fade.moving() && requested == current) {
        delayAtRest(count, left, right);
        return;
    }
    const uint32_t mask = ringSize - 1;
    float* const ring[2] = {rings.data(), rings.data() + ringSize};
    float* const samples[2] = {left, right};
    for (int i = 0; i < count; ++i) {
        if (!fade.moving() && requested != current) {
            next = requested;
            fade.jumpTo(0);
            fade.glideTo(1, fadeFrames);
        }
        const uint32_t t = written + static_cast<uint32_t>(i);
        const float f = fade.moving() ? fade.next() : 0.0f;
        for (int c = 0; c < 2; ++c) {
            ring[c][t & mask] = samples[c][i];
            const float old = ring[c][(t - current) & mask];
            samples[c][i] = f == 0 ? old : old + (ring[c][(t - next) & mask] - old) * f;
        }
        if (f == 1) {
            current = next;
            fade.jumpTo(0);
        }
    }
    written += static_cast<uint32_t>(count);
}

// As process where no crossfade runs or starts: in pieces that reach no
// ring's end, each written to the ring and then read back from it a delay
// earlier. A piece no longer than the ring less the delay writes nothing it
// still has to read.
void PreDelay::delayAtRest(int count, float* left, float* right) {
    const uint32_t mask = ringSize - 1;
    float* const samples[2] = {left, right};
    for (int c = 0; c < 2; ++c) {
        float* const ring = rings.data() + c * ringSize;
        for (int done = 0; done < count;) {
            const uint32_t t = written + static_cast<uint32_t>(done);
            const uint32_t write = t & mask, read = (t - current) & mask;
            const int n = static_cast<int>(std::min(
                {static_cast<uint32_t>(count - done), ringSize - current, ringSize - write, ringSize - read}));
            std::copy(samples[c] + done, samples[c] + done + n, ring + write);
            std::copy(ring + read, ring + read + n, samples[c] + done);
            done += n;
        }
    }
    written += static_cast<uint32_t>(count);
}

}  // namespace hall
