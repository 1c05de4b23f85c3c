/*
 * Stores two stereo signals in rings and reads delayed copies of them at a fixed pattern of times.
 * The first pair of rings gives each output side a sum of ten taps; the second gives each network
 * line one tap of its own. prepare sizes and clears the rings, moveTo sets where the taps are
 * heading, and advance turns that into a start and a slope per tap for one grid interval. process
 * and pass both store at the shared write position and move it on last, because the reads are
 * counted back from it.
 */
#include "hall/EarlyReflections.h"

#include <algorithm>
#include <cmath>

#include "engine/IdlePath.h"
#include "hall/ValueBits.h"

namespace hall {
namespace {

// The row a tap stands in is the side it is heard on, which need not be the side it is taken from:
// {9.8, 1, ...} in the first row puts the right input into the left output.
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

// The reflection each line takes: one of the right input's on the even
// lines, which take the left input's diffused form, and one of the left
// input's on the odd lines, in the order of their times. The four weakest
// feed no line.
struct LineTap {
    // An index into kPattern, so that a line's time, source and relative gain stay those of the
    // side's own tap.
    int side, tap;
};
constexpr LineTap kLineTaps[kLines] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {1, 3}, {0, 3},
                                       {1, 4}, {0, 4}, {0, 5}, {1, 5}, {1, 6}, {0, 6}, {0, 7}, {1, 7}};

// Runs at compile time. Even lines must find source 1 and odd lines source 0, and each entry is
// compared with all those before it, so that a tap given to two lines stops the build.
constexpr bool eachLineTakesTheOtherInputOnce() {
    for (int line = 0; line < kLines; ++line) {
        const LineTap a = kLineTaps[line];
        if (kPattern[a.side][a.tap].source != 1 - (line & 1)) return false;
        for (int other = 0; other < line; ++other) {
            if (kLineTaps[other].side == a.side && kLineTaps[other].tap == a.tap) return false;
        }
    }
    return true;
}
static_assert(eachLineTakesTheOtherInputOnce());

// The lines' gains: the reflections' own, scaled so that their squares sum
// to kLines, each line's power on average that of a side's reflections.
struct LineGains {
    float gain[kLines];
};
constexpr LineGains lineGains() {
    double power = 0;
    for (const LineTap& t : kLineTaps) {
        const double gain = kPattern[t.side][t.tap].gain;
        power += gain * gain;
    }
    const double target = kLines / power;
    double scale = 1;  // its square root, by Newton's iteration
    // std::sqrt can't be relied on in a constant expression. From 1 the iteration passes 4.84,
    // 3.31 and 2.97 and settles long before the 64 rounds end.
    for (int i = 0; i < 64; ++i) scale = (scale + target / scale) / 2;
    LineGains gains{};
    for (int line = 0; line < kLines; ++line) {
        const LineTap t = kLineTaps[line];
        gains.gain[line] = static_cast<float>(scale * kPattern[t.side][t.tap].gain);
    }
    return gains;
}
constexpr LineGains kLineGains = lineGains();

}  // namespace

float EarlyReflections::tapPosition(int side, int tap, double sizeMetres) const {
    // Adding 0.5 before the floor rounds to the nearest whole sample: 3.1 ms at 25 m and 48000 Hz
    // is 148.8 samples, so 149.
    const double samples = std::floor(kPattern[side][tap].ms * sizeMetres / kReferenceSize * rate / 1000 + 0.5);
    return static_cast<float>(std::min(std::max(samples, 1.0), static_cast<double>(ringSize - 2)));
}

void EarlyReflections::prepare(int sampleRate, int rateCap, double largestSize, double sizeMetres) {
    rate = std::min(sampleRate, rateCap);
    const double longest = kPattern[1][kTaps - 1].ms * largestSize / kReferenceSize * rate / 1000 + 2;
    // A power of two, so that masking a position with ringSize - 1 wraps it, even where a
    // subtraction has gone below zero.
    ringSize = 1;
    while (ringSize < longest) ringSize <<= 1;
    // The vectors only grow. With a smaller ring the second channel starts earlier in the same
    // storage, so old contents no longer line up and have to be cleared.
    for (std::vector<float>* pair : {&rings, &fedRings}) {
        if (pair->size() < 2 * (ringSize + kMirror)) pair->resize(2 * (ringSize + kMirror));
    }
    clear();
    // Comes after the rate and the ring size are set, as tapPosition uses both.
    moveTo(sizeMetres, 0);
}

void EarlyReflections::clear() {
    std::fill(rings.begin(), rings.end(), 0.0f);
    std::fill(fedRings.begin(), fedRings.end(), 0.0f);
    written = 0;
    stored.reset(ringSize);
    fedStored.reset(ringSize);
}

// A jump also sets the start and the slope, so it holds without a call to advance. A glide leaves
// them alone, and the current interval runs out on its old line.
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
            // The start is taken before next() moves the glide on; the slope is the difference
            // between the two, spread over the interval.
            start[side][tap] = glide.value();
            step[side][tap] = glide.moving() ? (glide.next() - start[side][tap]) / static_cast<float>(interval) : 0.0f;
        }
    }
}

bool EarlyReflections::atRest() const {
    for (int side = 0; side < 2; ++side) {
        for (int tap = 0; tap < kTaps; ++tap) {
            // Both tests are needed: on its last step the glide may have ended while the slope
            // still carries the tap there.
            if (position[side][tap].moving() || step[side][tap] != 0) return false;
        }
    }
    return true;
}

// The input at the write position, ahead of the reads of the same frames.
void EarlyReflections::store(std::vector<float>& ringPair, RingQuiet& quiet, int count, const Stereo& input) {
    const uint32_t head = written & (ringSize - 1);
    // The frames that fit before the ring's end. With 4096 slots, head 4080 and 32 frames, 16 go
    // to the end and 16 to slots 0 to 15, which are then repeated at 4096 to 4111.
    const int before = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(count), ringSize - head));
    for (int c = 0; c < 2; ++c) {
        const float* const in = c == 0 ? input.left : input.right;
        float* const ring = source(ringPair, ringSize, c);
        std::copy(in, in + before, ring + head);
        std::copy(in + before, in + count, ring);
        // The ring's start again after its end.
        if (head < kMirror) std::copy(ring + head, ring + std::min<uint32_t>(head + count, kMirror), ring + ringSize + head);
        if (before < count) std::copy(ring, ring + (count - before), ring + ringSize);
    }
    // Works on bits, not values, so that a stored -0 can be told from +0.
    if constexpr (kIdlePath) quiet.record(count, bitsOf(input.left, count) | bitsOf(input.right, count));
}

void EarlyReflections::pass(int count, const Stereo& in) {
    static constexpr float kSilence[kMaxCount] = {};
    store(rings, stored, count, in);
    // The second pair is written too, so that both stay in step with the one write position they
    // share.
    store(fedRings, fedStored, count, {kSilence, kSilence});
    written += static_cast<uint32_t>(count);
}

uint32_t EarlyReflections::storedBits() const {
    return bitsOf(rings.data(), static_cast<int>(rings.size())) |
           bitsOf(fedRings.data(), static_cast<int>(fedRings.size()));
}

// Each line's reflection from the network's input, as the sides' are read.
void EarlyReflections::feedLines(int count, int phase, float* lines) {
    const uint32_t mask = ringSize - 1;
    for (int line = 0; line < kLines; ++line) {
        const LineTap t = kLineTaps[line];
        const float* const ring = source(fedRings, ringSize, kPattern[t.side][t.tap].source);
        const float gain = kLineGains.gain[line];
        const float first = start[t.side][t.tap], slope = step[t.side][t.tap];
        float* __restrict const out = lines + line * kMaxCount;
        // A line with no slope but a fractional place still takes the interpolating loop below.
        if (slope == 0 && static_cast<float>(static_cast<uint32_t>(first)) == first) {
            // The run may pass the ring's end: from slot 4090 of 4096, 32 frames reach slot 4121,
            // inside the mirror.
            const float* __restrict const from = ring + ((written - static_cast<uint32_t>(first)) & mask);
            for (int i = 0; i < count; ++i) out[i] = gain * from[i];
            continue;
        }
        for (int i = 0; i < count; ++i) {
            // Computed from the interval's start rather than summed up frame by frame, so that
            // splitting an interval into several calls gives the same positions.
            const float at = first + slope * static_cast<float>(phase + i);
            const uint32_t whole = static_cast<uint32_t>(at);
            const float fraction = at - static_cast<float>(whole);
            const uint32_t time = written + static_cast<uint32_t>(i);
            const float nearer = ring[(time - whole) & mask];
            const float farther = ring[(time - whole - 1) & mask];
            out[i] = gain * (nearer + (farther - nearer) * fraction);
        }
    }
}

void EarlyReflections::process(const HallKernels* kernels, int count, int phase, const Stereo& in,
                               const Stereo& fed, float* outLeft, float* outRight, float* lines) {
    store(rings, stored, count, in);
    store(fedRings, fedStored, count, fed);
    // Has to stand between the stores and the step of the write position: it reads frames just
    // stored, counted from the old position.
    feedLines(count, phase, lines);
    const uint32_t mask = ringSize - 1;
    float* const out[2] = {outLeft, outRight};
    for (int side = 0; side < 2; ++side) {
        float* __restrict const sum = out[side];
        // Decided for each side by itself; one moving tap sends all ten of that side through
        // interpolation.
        bool resting = true;
        for (int tap = 0; tap < kTaps; ++tap) resting = resting && step[side][tap] == 0;
        if (resting) {
            // Every tap on a whole sample, its stretch one run.
            const float* reflected[kTaps];
            float gains[kTaps];
            for (int tap = 0; tap < kTaps; ++tap) {
                const uint32_t back = static_cast<uint32_t>(start[side][tap]);
                reflected[tap] = source(rings, ringSize, kPattern[side][tap].source) + ((written - back) & mask);
                gains[tap] = kPattern[side][tap].gain;
            }
            // Only a resting side's sum uses the kernels; moving taps and the lines' feed run the
            // plain code either way.
            if (kernels) {
                kernels->tapSums({count, kTaps, reflected, gains, sum});
                continue;
            }
            for (int i = 0; i < count; ++i) sum[i] = 0;
            for (int tap = 0; tap < kTaps; ++tap) {
                const float* __restrict const from = reflected[tap];
                for (int i = 0; i < count; ++i) sum[i] = sum[i] + gains[tap] * from[i];
            }
            continue;
        }
        for (int i = 0; i < count; ++i) sum[i] = 0;
        for (int tap = 0; tap < kTaps; ++tap) {
            const float* const ring = source(rings, ringSize, kPattern[side][tap].source);
            const float gain = kPattern[side][tap].gain;
            for (int i = 0; i < count; ++i) {
                const float at = start[side][tap] + step[side][tap] * static_cast<float>(phase + i);
                const uint32_t whole = static_cast<uint32_t>(at);
                // At 100.25 samples back, the sample 100 back counts three quarters and the one
                // 101 back a quarter.
                const float fraction = at - static_cast<float>(whole);
                const uint32_t t = written + static_cast<uint32_t>(i);
                const float nearer = ring[(t - whole) & mask];
                const float farther = ring[(t - whole - 1) & mask];
                sum[i] = sum[i] + gain * (nearer + (farther - nearer) * fraction);
            }
        }
    }
    // The counter is never masked here. It wraps at 2^32, a multiple of the ring size, so the
    // slots follow on without a break.
    written += static_cast<uint32_t>(count);
}

}  // namespace hall
