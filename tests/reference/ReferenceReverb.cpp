// Built with -ffp-contract=off (tests/reference/CMakeLists.txt): each helper
// below is one rounded 32-bit operation, and a product and a sum must never
// fuse into one.
#include "tests/reference/ReferenceReverb.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr uint64_t kHistory = 65536;  // above the longest delay, 10 × 3137 + 1

// Per channel: the comb lengths in samples, and the order in which the five
// comb outputs are added, as indices into that list: the sum is
// ((c0 + c1) + (c2 + c3)) + c4. Left: ((2913 + 1723) + (1025 + 301)) + 2600;
// right: ((2317 + 506) + (461 + 1317)) + 3137.
struct ChannelTable {
    float baseLengths[5];
    int sumOrder[5];
};
constexpr ChannelTable kLeftTable = {{301, 1025, 1723, 2913, 2600}, {3, 2, 1, 0, 4}};
constexpr ChannelTable kRightTable = {{461, 1317, 2317, 506, 3137}, {2, 3, 0, 1, 4}};

// Two comparisons: below hi, then above lo; a NaN ends up at hi.
float clamp(float x, float lo, float hi) {
    const float belowHigh = x < hi ? x : hi;
    return belowHigh > lo ? belowHigh : lo;
}

// Any audio the plug-in should see is far below this; beyond it, and for a
// NaN or an infinity, the sample enters the combs as silence.
float admitted(float x) { return std::fabs(x) <= 65536.0f ? x : 0.0f; }

constexpr double kSmallestNormal = 0x1p-126;
constexpr double kBelowSmallestNormal = 0x1p-126 - 0x1p-150;

}  // namespace

ReferenceReverb::ReferenceReverb(Subnormals subnormals) : subnormals_(subnormals) {
    const ChannelTable* tables[] = {&kLeftTable, &kRightTable};
    Channel* channels[] = {&left_, &right_};
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < 5; ++k) {
            channels[c]->combs[k] = Comb{tables[c]->baseLengths[k], std::vector<float>(kHistory)};
            channels[c]->sumOrder[k] = tables[c]->sumOrder[k];
        }
    }
}

void ReferenceReverb::setControls(float decay, float roomSize, float tailLevel) {
    decay_ = decay;
    roomSize_ = roomSize;
    tailLevel_ = tailLevel;
}

float ReferenceReverb::flushed(float x) const {
    if (subnormals_ == Subnormals::Flush && std::fabs(x) < FLT_MIN) return std::copysign(0.0f, x);
    return x;
}

// A product of two floats is exact in double, so the double tells how small
// the true result is, before any rounding or flushing of the float one.
float ReferenceReverb::mul(float a, float b) {
    const double exact = std::fabs(static_cast<double>(a) * static_cast<double>(b));
    if (exact != 0 && exact < kSmallestNormal) ++subnormalResults_;
    if (exact >= kBelowSmallestNormal && exact < kSmallestNormal) ++boundaryProducts_;
    return flushed(a * b);
}

// A sum whose exact value is below the smallest normal float is a multiple of
// the smallest subnormal, so it is exact in float and in double alike: no sum
// can round up across the boundary.
float ReferenceReverb::add(float a, float b) {
    const double exact = std::fabs(static_cast<double>(a) + static_cast<double>(b));
    if (exact != 0 && exact < kSmallestNormal) ++subnormalResults_;
    return flushed(a + b);
}

float ReferenceReverb::sub(float a, float b) { return add(a, -b); }

float ReferenceReverb::channelSample(Channel& channel, float in, float gain, float feedback, float delayScale) {
    const float x = mul(flushed(admitted(in)), gain);
    float y[5];
    for (int k = 0; k < 5; ++k) {
        Comb& comb = channel.combs[k];
        const uint64_t delay = static_cast<uint64_t>(static_cast<int32_t>(mul(comb.baseLength, delayScale)) + 1);
        const float past = sample_ >= delay ? comb.outputs[(sample_ - delay) % kHistory] : 0.0f;
        y[k] = add(mul(past, feedback), x);
        comb.outputs[sample_ % kHistory] = y[k];
    }
    const int* order = channel.sumOrder;
    const float sum = add(add(add(y[order[0]], y[order[1]]), add(y[order[2]], y[order[3]])), y[order[4]]);
    // DC blocker: y[n] = (0.995 y[n-1] - x[n-1]) + x[n], clipped on the way out only.
    const float blocked = add(sub(mul(channel.previousBlocked, 0.995f), channel.previousSum), sum);
    channel.previousSum = sum;
    channel.previousBlocked = blocked;
    return clamp(blocked, -1.0f, 1.0f);
}

void ReferenceReverb::run(int count, const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    if (count <= 0) return;
    // The controls count once per block.
    const float decayStep = mul(flushed(decay_), 0.001f);
    const float roomStep = mul(flushed(roomSize_), 0.001f);
    const float gain = clamp(flushed(tailLevel_), 0.0f, 1.0f);
    for (int i = 0; i < count; ++i, ++sample_) {
        // One-pole glides toward the controls, clamped after smoothing.
        smoothedDecay_ = add(mul(smoothedDecay_, 0.999f), decayStep);
        smoothedRoom_ = add(mul(smoothedRoom_, 0.999f), roomStep);
        const float feedback = clamp(smoothedDecay_, 0.0f, 1.0f);
        const float room = clamp(smoothedRoom_, 0.1f, 5.0f);
        const float delayScale = add(room, previousRoom_);
        previousRoom_ = room;
        outLeft[i] = channelSample(left_, inLeft[i], gain, feedback, delayScale);
        outRight[i] = channelSample(right_, inRight[i], gain, feedback, delayScale);
    }
}
