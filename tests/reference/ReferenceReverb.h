#pragma once

#include <cstdint>
#include <vector>

// A second, independent account of the reverb, for tests only: written from
// the processing steps rather than from engine/Duskhaven.cpp, with its own
// loop, its own comb table and its own constants. It deliberately repeats
// those facts instead of sharing them, so that a slip in the engine (a
// regrouped sum, a moved clamp) cannot slip into the model with it.
//
// Its comb histories are not the engine's rings: each comb keeps its last
// 65536 outputs and reads the one from d samples back, the silence before the
// start counting as zero.
class ReferenceReverb {
public:
    // Keep: IEEE arithmetic as the thread's floating-point mode gives it.
    // Flush: every result below the smallest normal float, and every such input
    // sample and control, becomes a zero of the same sign, whatever the mode;
    // the magnitude test is made on the rounded result, as x86-64 makes it
    // with flush-to-zero and denormals-are-zero on.
    enum class Subnormals { Keep, Flush };

    explicit ReferenceReverb(Subnormals subnormals);

    // The control values for the blocks that follow, as a host would leave them
    // in the control ports.
    void setControls(float decay, float roomSize, float tailLevel);

    // One block. An output may be the input of its own channel.
    void run(int count, const float* inLeft, const float* inRight, float* outLeft, float* outRight);

    // Products whose exact magnitude lies in [2^-126 - 2^-150, 2^-126): they
    // round to the smallest normal float, yet are tiny before rounding. Where
    // flush-to-zero judges tininess before rounding (ARM), such a product
    // flushes to zero; where it judges after rounding (x86-64), it may survive.
    uint64_t productsAtTheNormalBoundary() const { return boundaryProducts_; }
    // Results whose exact value is non-zero and below the smallest normal float
    // in magnitude, counted whatever the floating-point mode does with them.
    uint64_t subnormalResults() const { return subnormalResults_; }

private:
    struct Comb {
        float baseLength;
        std::vector<float> outputs;  // by sample number, modulo its size
    };
    struct Channel {
        Comb combs[5];
        int sumOrder[5];  // the sum is ((c0 + c1) + (c2 + c3)) + c4 over these combs
        float previousSum = 0;
        float previousBlocked = 0;
    };

    float flushed(float x) const;
    float mul(float a, float b);
    float add(float a, float b);
    float sub(float a, float b);
    float channelSample(Channel& channel, float in, float gain, float feedback, float delayScale);

    Subnormals subnormals_;
    float decay_ = 0.81f;
    float roomSize_ = 0.8f;
    float tailLevel_ = 0.81f;
    float smoothedDecay_ = 0;
    float smoothedRoom_ = 0;
    float previousRoom_ = 0;  // the clamped room size of the previous sample
    uint32_t sample_ = 0;     // samples since the start
    Channel left_;
    Channel right_;
    uint64_t boundaryProducts_ = 0;
    uint64_t subnormalResults_ = 0;
};
