#include "hall/EarlyReflections.h"

#include <algorithm>
#include <cmath>

#include "engine/IdlePath.h"

namespace hall {
namespace {

struct Tap {
    double ms;    // at the reference size
    int source;   // 0 left input, 1 right input
    float gain;
};

// Falling gains of mixed sign, a few taps from the other side; each side's
// squares sum to 1.
constexpr Tap kPattern[2][EarlyReflections::kTaps] = {
    {{3.1, 0, 0.4571217f},
     {6.7, 0, -0.4022671f},
     {9.8, 1, 0.3291276f},
     {13.9, 0, 0.3748398f},
     {17.6, 0, -0.3017003f},
     {22.3, 1, -0.2742730f},
     {27.5, 0, 0.2834154f},
     {33.2, 1, -0.2285608f},
     {39.8, 0, 0.2194184f},
     {47.1, 0, -0.1828487f}},
    {{3.9, 1, 0.4490494f},
     {7.6, 1, 0.4022734f},
     {11.2, 0, -0.3554974f},
     {15.1, 1, -0.3742078f},
     {19.9, 1, 0.2993663f},
     {24.6, 0, 0.2806559f},
     {30.1, 1, -0.2619455f},
     {36.4, 0, 0.2432351f},
     {43.0, 1, -0.2058143f},
     {50.8, 1, 0.1777487f}},
};

}  // namespace

float EarlyReflections::tapPosition(int side, int tap, double sizeMetres) const {
    const double samples = std::floor(kPattern[side][tap].ms * sizeMetres / kReferenceSize * rate / 1000 + 0.5);
    return static_cast<float>(std::min(std::max(samples, 1.0), static_cast<double>(ringSize - 2)));
}

void EarlyReflections::prepare(int sampleRate, int rateCap, double largestSize, double sizeMetres) {
    rate = std::min(sampleRate, rateCap);
    const double longest = kPattern[1][kTaps - 1].ms * largestSize / kReferenceSize * rate / 1000 + 2;
    ringSize = 1;
    while (ringSize < longest) ringSize <<= 1;
    if (rings.size() < 2 * ringSize) rings.resize(2 * ringSize);
    clear();
    moveTo(sizeMetres, 0);
}

void EarlyReflections::clear() {
    std::fill(rings.begin(), rings.end(), 0.0f);
    written = 0;
    stored.reset(ringSize);
}

void EarlyReflections::moveTo(double sizeMetres, int steps) {
    for (int side = 0; side < 2; ++side) {
        for (int tap = 0; tap < kTaps; ++tap) {
            const float to = tapPosition(side, tap, sizeMetres);
            if (steps == 0) {
                position[side][tap].jumpTo(to);
                start[side][tap] = to;
                step[side][tap] = 0;
            } else {
                position[side][tap].glideTo(to, steps);
            }
        }
    }
}

void EarlyReflections::advance(int interval) {
    for (int side = 0; side < 2; ++side) {
        for (int tap = 0; tap < kTaps; ++tap) {
            LinearGlide& glide = position[side][tap];
            start[side][tap] = glide.value();
            step[side][tap] = glide.moving() ? (glide.next() - start[side][tap]) / static_cast<float>(interval) : 0.0f;
        }
    }
}

bool EarlyReflections::atRest() const {
    for (int side = 0; side < 2; ++side) {
        for (int tap = 0; tap < kTaps; ++tap) {
            if (position[side][tap].moving() || step[side][tap] != 0) return false;
        }
    }
    return true;
}

// The input at the write position, ahead of the reads of the same frames.
void EarlyReflections::store(int count, const float* inLeft, const float* inRight) {
    const uint32_t mask = ringSize - 1;
    float* const source[2] = {rings.data(), rings.data() + ringSize};
    uint32_t bits = 0;
    for (int i = 0; i < count; ++i) {
        source[0][(written + i) & mask] = inLeft[i];
        source[1][(written + i) & mask] = inRight[i];
        bits |= __builtin_bit_cast(uint32_t, inLeft[i]) | __builtin_bit_cast(uint32_t, inRight[i]);
    }
    if constexpr (kIdlePath) stored.record(count, bits);
}

void EarlyReflections::pass(int count, const float* inLeft, const float* inRight) {
    store(count, inLeft, inRight);
    written += static_cast<uint32_t>(count);
}

uint32_t EarlyReflections::storedBits() const {
    uint32_t bits = 0;
    for (float v : rings) bits |= __builtin_bit_cast(uint32_t, v);
    return bits;
}

void EarlyReflections::process(int count, int phase, const float* inLeft, const float* inRight, float* outLeft,
                               float* outRight) {
    store(count, inLeft, inRight);
    const uint32_t mask = ringSize - 1;
    const float* const source[2] = {rings.data(), rings.data() + ringSize};
    float* const out[2] = {outLeft, outRight};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < count; ++i) out[side][i] = 0;
        for (int tap = 0; tap < kTaps; ++tap) {
            const float* const ring = source[kPattern[side][tap].source];
            const float gain = kPattern[side][tap].gain;
            if (step[side][tap] == 0) {
                // At rest, on a whole sample.
                const uint32_t back = static_cast<uint32_t>(start[side][tap]);
                for (int i = 0; i < count; ++i) {
                    out[side][i] = out[side][i] + gain * ring[(written + static_cast<uint32_t>(i) - back) & mask];
                }
                continue;
            }
            for (int i = 0; i < count; ++i) {
                const float at = start[side][tap] + step[side][tap] * static_cast<float>(phase + i);
                const uint32_t whole = static_cast<uint32_t>(at);
                const float fraction = at - static_cast<float>(whole);
                const uint32_t t = written + static_cast<uint32_t>(i);
                const float nearer = ring[(t - whole) & mask];
                const float farther = ring[(t - whole - 1) & mask];
                out[side][i] = out[side][i] + gain * (nearer + (farther - nearer) * fraction);
            }
        }
    }
    written += static_cast<uint32_t>(count);
}

}  // namespace hall
