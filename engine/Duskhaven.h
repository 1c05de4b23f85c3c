#pragma once

#include <cmath>
#include <cstdint>

#include "engine/CombTable.h"
#include "engine/dsp.h"
#include "simd/Kernel.h"

// Stereo reverb: per channel, five feedback combs in parallel, a DC blocker and
// a clip. The channels share only the smoothed controls and the write position.
//
//            +--> comb --+
//            +--> comb --+
//   in ×g ---+--> comb --+--> sum --> DC blocker --> clip [-1, 1] --> out
//   (left)   +--> comb --+
//            +--> comb --+
//
//   comb L:  y = ring[t - d] × feedback + x;  ring[t] = y
//            d = trunc(L × delayScale) + 1,   delayScale in [0.2, 10]
//
// The right channel is the same with its own five combs; their base lengths
// L, rings and sums are in engine/CombTable.h.
// Every delay is at least 31 samples and below its ring size, so a comb never
// reads the slot it writes in the same sample. Delays and coefficients are
// counted in samples: the sample rate changes nothing but the time scale.
//
// Every value is a 32-bit float and every operation a separate 32-bit operation
// in the order processPlain shows; the output is reproducible to the bit.
// process computes the same bits several samples at a time: the combs in
// vector lanes, only the smoothing and the DC blockers sample by sample
// (engine/ChunkKernel.h).
class Duskhaven final : public dsp {
public:
    static constexpr float kDecayDefault = 0.81f;
    static constexpr float kRoomSizeDefault = 0.8f;
    static constexpr float kTailLevelDefault = 0.81f;

    // Decay and Roomsize glide through a one-pole low-pass, once per sample:
    // smoothed = smoothed[-1] × kSmoothingPole + control × kSmoothingInput.
    static constexpr float kSmoothingPole = 0.999f;
    static constexpr float kSmoothingInput = 0.001f;
    // Each channel's DC blocker: y = (y[-1] × kDcPole - sum[-1]) + sum.
    static constexpr float kDcPole = 0.995f;

    // The clamps. The smoothed Decay gives the feedback gain and Tail level
    // the input gain, both held within the gain limits. The smoothed Roomsize
    // is held within the room limits; the delay scale is the sum of its
    // clamped values of this sample and the last. The output is clipped.
    static constexpr float kGainClampLow = 0.0f;
    static constexpr float kGainClampHigh = 1.0f;
    static constexpr float kRoomClampLow = 0.1f;
    static constexpr float kRoomClampHigh = 5.0f;
    static constexpr float kOutputClampLow = -1.0f;
    static constexpr float kOutputClampHigh = 1.0f;

    // The input sample that enters the combs: a non-finite sample, or one so
    // large that the comb sum overflows, would stay in the feedback loops
    // until the next prepare and pin the output at full scale; it enters as
    // silence instead. Audio lives far below the bound, 2^16.
    static constexpr float kInputBound = 65536.0f;
    static float admittedInput(float x) { return std::fabs(x) <= kInputBound ? x : 0.0f; }

    // Every comb passes its input on in the same sample, so an input sample
    // reaches the comb sum this many times over before any echo follows.
    static constexpr int kCombsPerChannel = ::kCombsPerChannel;

    int inputChannels() override;
    int outputChannels() override;
    void describeControls(UI* builder) override;
    void prepare(int sampleRate) override;
    void process(int count, const float* const* inputs, float* const* outputs) override;
    int inputChannelRate(int channel) override;
    int outputChannelRate(int channel) override;
    void resetState(int sampleRate) override;

    // process runs the block loop built for simd::widestKernel(): SSE2 or
    // AVX2 on x86-64, NEON on AArch64; Plain elsewhere, where process is
    // processPlain. processWith runs simd::runnableKernel(kernel); Duskhaven
    // Mix's diffusion follows the same choice. Every kernel gives the bits of
    // processPlain.
    using Kernel = simd::Kernel;
    void processWith(Kernel kernel, int count, const float* const* inputs, float* const* outputs);

    // The reference form of process: one sample at a time, in the order of
    // operations written out in Duskhaven.cpp. Any faster form must match it
    // to the bit.
    void processPlain(int count, const float* const* inputs, float* const* outputs);
    // processPlain's samples without the count of quiet frames; returns
    // whether any comb sum had a bit set.
    bool processSamples(int count, const float* const* inputs, float* const* outputs);

    // Silence costs nothing. Once every ring holds +0, both DC blockers sit
    // at +0 and the smoothing at its fixed point, a block whose input samples
    // are all +0 or -0 gives +0 on both outputs and writes +0 into every ring
    // again: the clamps keep the feedback and input gains within [+0, 1], so
    // each comb computes +0 × feedback + (±0 × gain) = +0, and the blocker
    // (+0 × pole - +0) + +0 = +0. process then only moves the write position
    // on; processPlain always computes.
    bool idleOnSilence() const;
    // What process does for `count` samples of silent input while
    // idleOnSilence() holds, but for writing the +0 outputs: the write
    // position moves on.
    void passSilence(int count) {
        writeIndex += static_cast<uint32_t>(count);
        idleFrames += static_cast<uint64_t>(count);
    }
    // After a block of `frames` samples that began at write position `from`
    // and gave a comb sum with a bit set or not.
    void countQuietFrames(uint32_t from, int frames, bool summedNonZero);

    // The ten rings, each as long as the comb table says; ring(comb) is the
    // one place that maps a comb to its ring.
    float ringL1723[kCombTable[L1723].ringSize] = {};
    float ringL2913[kCombTable[L2913].ringSize] = {};
    float ringL2600[kCombTable[L2600].ringSize] = {};
    float ringR2317[kCombTable[R2317].ringSize] = {};
    float ringR3137[kCombTable[R3137].ringSize] = {};
    float ringL1025[kCombTable[L1025].ringSize] = {};
    float ringR1317[kCombTable[R1317].ringSize] = {};
    float ringR461[kCombTable[R461].ringSize] = {};
    float ringR506[kCombTable[R506].ringSize] = {};
    float ringL301[kCombTable[L301].ringSize] = {};
    float* ring(Comb comb);
    const float* ring(Comb comb) const;

    // [0] the current sample, [1] the previous one.
    float smoothDecay[2] = {};
    float smoothRoom[2] = {};
    float clampedRoom[2] = {};
    float sumLeft[2] = {};
    float dcLeft[2] = {};
    float sumRight[2] = {};
    float dcRight[2] = {};

    // Written by the plug-in through the registry's zones, read once per block.
    float decay = 0;
    float roomSize = 0;
    float tailLevel = 0;

    uint32_t writeIndex = 0;  // wraps modulo 2^32; every ring size divides 2^32
    int32_t sampleRate = 0;

    // Samples since a ring was last written a value with any bit set, counted
    // by whole blocks up to kLongestRing: from there every slot of every ring
    // holds +0. The bits tell, as -0 would stay in a ring as long as any value.
    uint32_t quietFrames = 0;
    // Samples process has skipped since the engine was made, for those who
    // watch it.
    uint64_t idleFrames = 0;
};

static_assert(ringsHoldEveryDelay(Duskhaven::kRoomClampHigh + Duskhaven::kRoomClampHigh),
              "every ring a power of two longer than the longest delay of its comb");

inline float* Duskhaven::ring(Comb comb) {
    switch (comb) {
        case L301: return ringL301;
        case L1025: return ringL1025;
        case L1723: return ringL1723;
        case L2913: return ringL2913;
        case L2600: return ringL2600;
        case R461: return ringR461;
        case R1317: return ringR1317;
        case R2317: return ringR2317;
        case R506: return ringR506;
        case R3137: return ringR3137;
        case kCombs: break;
    }
    return nullptr;
}

inline const float* Duskhaven::ring(Comb comb) const { return const_cast<Duskhaven*>(this)->ring(comb); }
